// The one source file besides the value reader that includes the JSON
// reader's header: it is large, and the rest of the toolkit needs none of it.
#include "toolkit/summary_rules.h"

#include <simdjson.h>

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "toolkit/checksum.h"
#include "toolkit/json_syntax.h"
#include "toolkit/property_table.h"

namespace curvex::toolkit {
namespace {

namespace od = simdjson::ondemand;
using simdjson::error_code;

constexpr std::string_view kFormat = "velmorsim-summary";
constexpr std::int64_t kVersion = 1;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Counted(std::size_t n, std::string_view what) {
  return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

const char* TypeName(od::json_type t) {
  switch (t) {
    case od::json_type::array:
      return "an array";
    case od::json_type::object:
      return "an object";
    case od::json_type::number:
      return "a number";
    case od::json_type::string:
      return "a string";
    case od::json_type::boolean:
      return "true or false";
    case od::json_type::null:
      return "null";
  }
  return "a value";
}

std::string_view Trimmed(std::string_view token) {
  while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' ||
                            token.back() == '\r'))
    token.remove_suffix(1);
  return token;
}

// Whether a number token is of the JSON grammar and so short and small that
// the reader converts it without fault (its magnitude below 1e308, its
// exponent of at most three digits): a number the check need not convert.
bool PlainNumber(std::string_view t) {
  if (t.empty() || t.size() > 32) return false;
  const char* p = t.data();
  const char* const e = p + t.size();
  auto digit = [&](const char* q) { return q < e && static_cast<unsigned char>(*q - '0') <= 9; };
  if (*p == '-') ++p;
  if (!digit(p)) return false;
  int int_digits = 0;  // of a whole part other than 0
  if (*p == '0') {
    ++p;
  } else {
    const char* first = p;
    while (digit(p)) ++p;
    int_digits = static_cast<int>(p - first);
  }
  if (p < e && *p == '.') {
    ++p;
    if (!digit(p)) return false;
    while (digit(p)) ++p;
  }
  int exponent = 0;
  if (p < e && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative = false;
    if (p < e && (*p == '+' || *p == '-')) negative = *p++ == '-';
    const char* first = p;
    while (digit(p) && p - first < 3) exponent = exponent * 10 + (*p++ - '0');
    if (p == first || digit(p)) return false;  // none, or more than three digits
    if (negative) exponent = -exponent;
  }
  return p == e && int_digits + exponent <= 308;
}

// The point arrays of a curve, in the order their lengths are compared: the
// first one present is the reference.
enum PointArray { kTemperature, kPressure, kVfrac, kDuty, kStatus, kPointArrays };
constexpr std::string_view kPointArrayNames[kPointArrays] = {"temperature", "pressure", "vfrac",
                                                             "duty", "status"};

struct ArrayInfo {
  bool present = false;
  bool usable = false;  // every element of the right kind, so the span can be read later
  std::uint64_t at = 0;
  std::size_t count = 0;
  ValueSpan span;
};

// What is known of an object while its members are read. `seen` holds a flag
// per member of the object's handler table.
template <std::size_t N>
struct Draft {
  bool seen[N] = {};
};

void AddRule(std::vector<SummaryProblem>& problems, std::uint64_t where, std::string message) {
  SummaryProblem p;
  p.offset = where;
  p.message = std::move(message);
  problems.push_back(std::move(p));
}

// The members of the file's object that the rules name, in the order of the
// flags of RootMembersSeen.
constexpr std::string_view kRootMemberNames[4] = {"format", "version", "run", "blocks"};

}  // namespace

void NoteRootMember(std::string_view key, std::uint64_t where, RootMembersSeen& seen,
                    std::vector<SummaryProblem>& problems) {
  for (std::size_t i = 0; i < std::size(kRootMemberNames); ++i) {
    if (key != kRootMemberNames[i]) continue;
    if (seen.seen[i]) AddRule(problems, where, Quoted(key) + " appears twice in this object");
    seen.seen[i] = true;
  }
}

void AddMissingRootMembers(const RootMembersSeen& seen, std::uint64_t root_at,
                           std::vector<SummaryProblem>& problems) {
  if (!seen.seen[0]) AddRule(problems, root_at, "the file needs \"format\": " + Quoted(kFormat));
  if (!seen.seen[1]) AddRule(problems, root_at, "the file needs \"version\": 1");
  if (!seen.seen[3]) AddRule(problems, root_at, "the file needs \"blocks\"");
}

class RuleChecker::Walk {
 public:
  // Member functions return false once a syntax fault has been met: it ends
  // the piece.
  void member(std::string_view key, const char* bytes, std::size_t size, std::size_t capacity,
              std::uint64_t origin, const LiftedPiece* lifted, PieceResult& result) {
    start(result);
    RootDraft root;
    bracketed(bytes, size, capacity, origin, lifted, 1,
              [&](od::value& v) { return root_member(key, v, root); });
  }

  void blocks(const char* bytes, std::size_t size, std::size_t capacity, std::uint64_t origin,
              const LiftedPiece* lifted, PieceResult& result) {
    start(result);
    // A group of blocks holds about as many entries per byte as the last one:
    // room for them at once, where growing would copy them and leave room for
    // up to twice as many, in memory new to the process. (At most four times
    // the last group's: a group far larger than the last grows as before.)
    if (last_group_bytes_ > 0) {
      auto like_last = [&](std::size_t count) {
        const std::uint64_t scaled =
            (static_cast<std::uint64_t>(count) * size + last_group_bytes_ - 1) / last_group_bytes_;
        return static_cast<std::size_t>(std::min<std::uint64_t>(scaled, 4 * std::uint64_t{count}));
      };
      result.blocks.reserve(like_last(last_group_.blocks));
      result.block_notes.reserve(like_last(last_group_.blocks));
      result.curves.reserve(like_last(last_group_.curves));
      result.curve_notes.reserve(like_last(last_group_.curves));
      result.profiles.reserve(like_last(last_group_.profiles));
    }
    bracketed(bytes, size, capacity, origin, lifted, 2, [&](od::value& v) { return block(v); });
    last_group_bytes_ = size;
    last_group_ = {result.blocks.size(), result.curves.size(), result.profiles.size()};
  }

  // The whole file as one document: for a file that cannot be cut into
  // pieces, so that the reader meets its fault where it is.
  void document(const char* bytes, std::size_t size, std::size_t capacity, std::uint64_t origin,
                PieceResult& result) {
    start(result);
    slice(bytes, origin, nullptr, 0);
    simdjson::padded_string_view view(bytes, size, capacity);
    if (auto e = parser_.iterate(view).get(doc_)) return (void)syntax(e, origin);
    std::string_view token;
    if (auto e = doc_.raw_json_token().get(token)) return (void)syntax(e, origin);
    std::uint64_t root_at = offset(token.data());
    od::json_type t;
    if (auto e = doc_.type().get(t)) return (void)syntax(e, root_at);
    if (t != od::json_type::object) {
      if (!scalar_or_array_document(t, origin) || !at_end()) return;
      rule(root_at, "a summary file holds one JSON object, not " + std::string(TypeName(t)));
      return;
    }
    od::object object;
    if (auto e = doc_.get_object().get(object)) return (void)syntax(e, root_at);
    RootDraft root;
    if (!members(object, kRootMembers, root)) return;
    RootMembersSeen seen;
    std::copy(std::begin(root.seen), std::end(root.seen), std::begin(seen.seen));
    AddMissingRootMembers(seen, root_at, result.problems);
    at_end();
  }

 private:
  // Objects and their handler tables: a member named in the table is checked
  // by its handler, once it is marked seen (a second one is reported); any
  // other member is read and ignored.
  template <class D>
  struct Handler {
    std::string_view key;
    bool (Walk::*handle)(std::string_view key, od::value& v, D& draft);
  };

  struct RootDraft : Draft<4> {};
  struct RunDraft : Draft<4> {};
  struct BlockDraft : Draft<3> {
    BlockEntry entry;
    bool id_ok = false, model_ok = false;
    std::uint64_t id_at = 0;
  };
  struct ProfileDraft : Draft<4> {
    std::uint64_t at = 0;
    bool keyed = false;  // name and phase are valid texts
    ProfileEntry entry;
    bool name_ok = false, phase_ok = false, basis_ok = true;
    std::uint64_t basis_at = 0;
    ArrayInfo values;
  };
  struct CurveDraft : Draft<5> {
    std::uint64_t at = 0;
    CurveEntry entry;
    bool id_ok = false;
    bool text_ok = false;
    ArrayInfo arrays[kPointArrays];
  };
  struct PointsDraft : Draft<kPointArrays> {
    CurveDraft* curve = nullptr;
  };

  static const Handler<RootDraft> kRootMembers[4];
  static const Handler<RunDraft> kRunMembers[4];
  static const Handler<BlockDraft> kBlockMembers[3];
  static const Handler<CurveDraft> kCurveMembers[5];
  static const Handler<PointsDraft> kPointsMembers[kPointArrays];
  static const Handler<ProfileDraft> kProfileMembers[4];

  template <class D, std::size_t N>
  bool members(od::object& object, const Handler<D> (&table)[N], D& draft) {
    static_assert(sizeof(draft.seen) == N);
    return members(object, [&](std::string_view key, od::value& v) {
      for (std::size_t i = 0; i < N; ++i) {
        if (key != table[i].key) continue;
        once(draft.seen[i], v, key);
        return (this->*table[i].handle)(key, v, draft);
      }
      return walk(v);
    });
  }

  void start(PieceResult& result) { result_ = &result; }

  // Where a byte of the piece being read lies in the file.
  std::uint64_t offset(const char* p) const {
    const auto pos = static_cast<std::size_t>(p - base_);
    return lifted_ ? lifted_->file_offset(pos) : origin_ + pos;
  }
  // The piece about to be read: `base` holds byte `origin` of the file (or
  // `lifted` says where its bytes are), and `depth` objects and arrays of the
  // file enclose its values beyond its own.
  void slice(const char* base, std::uint64_t origin, const LiftedPiece* lifted,
             std::int32_t depth) {
    base_ = base;
    origin_ = origin;
    lifted_ = lifted && !lifted->empty() ? lifted : nullptr;
    depth_ = depth;
    end_ = origin;
  }
  std::uint64_t at(od::value& v) { return offset(v.raw_json_token().data()); }
  std::uint64_t here() {
    auto loc = doc_.current_location();
    return loc.error() ? end_ : offset(loc.value_unsafe());
  }

  void rule(std::uint64_t where, std::string message) {
    AddRule(result_->problems, where, std::move(message));
  }
  bool syntax(error_code e, std::uint64_t where) {
    // The reader's own allocation failed: no fault of the file.
    if (e == simdjson::MEMALLOC) throw std::bad_alloc();
    if (!result_->syntax) {
      result_->syntax = true;
      result_->syntax_at = where;
      result_->syntax_message = simdjson::error_message(e);
    }
    return false;
  }

  // Reads the values of a piece between brackets, calling f for each.
  // `enclosing` is the number of objects and arrays around the values in the
  // file, so that nesting counts as in the whole file; in the piece the added
  // array encloses them.
  template <class F>
  void bracketed(const char* bytes, std::size_t size, std::size_t capacity, std::uint64_t origin,
                 const LiftedPiece* lifted, std::int32_t enclosing, F&& f) {
    slice(bytes + 1, origin, lifted, enclosing - 1);
    end_ = offset(bytes + 1 + (size >= 2 ? size - 2 : 0));
    simdjson::padded_string_view view(bytes, size, capacity);
    if (auto e = parser_.iterate(view).get(doc_)) return (void)syntax(e, origin);
    od::array a;
    if (auto e = doc_.get_array().get(a)) return (void)syntax(e, origin);
    if (!elements(a, f)) return;
    at_end();
  }

  // Anything after the document's end is not JSON.
  bool at_end() {
    auto loc = doc_.current_location();
    if (!loc.error()) return syntax(simdjson::TRAILING_CONTENT, offset(loc.value_unsafe()));
    return true;
  }

  // Calls f(key, value) for every member of an object.
  template <class F>
  bool members(od::object& object, F&& f) {
    for (auto field : object) {
      if (auto e = field.error()) return syntax(e, here());
      std::string_view key;
      if (auto e = field.unescaped_key().get(key)) return syntax(e, here());
      od::value value;
      if (auto e = field.value().get(value)) return syntax(e, here());
      if (!f(key, value)) return false;
    }
    return true;
  }

  template <class F>
  bool elements(od::array& array, F&& f) {
    for (auto element : array) {
      if (auto e = element.error()) return syntax(e, here());
      od::value value = element.value_unsafe();
      if (!f(value)) return false;
    }
    return true;
  }

  bool type_of(od::value& v, od::json_type& t) {
    if (auto e = v.type().get(t)) return syntax(e, at(v));
    return true;
  }

  // A number that the reader refuses: out of range when the grammar allows it.
  bool number_fault(od::value& v, error_code e) {
    std::string_view token = Trimmed(v.raw_json_token());
    if (IsJsonNumber(token)) {
      rule(at(v), "number " + std::string(token) + " is out of range");
      return true;
    }
    return syntax(e, at(v));
  }

  // Reads any value, so that a file is JSON throughout, also where it is ignored.
  bool walk(od::value& v) {
    od::json_type t;
    if (!type_of(v, t)) return false;
    // Deeper nesting is refused before it can exhaust the stack of this walk.
    if ((t == od::json_type::array || t == od::json_type::object) &&
        v.current_depth() + depth_ > static_cast<std::int32_t>(kMaxJsonDepth))
      return syntax(simdjson::DEPTH_ERROR, at(v));
    switch (t) {
      case od::json_type::array: {
        od::array a;
        if (auto e = v.get_array().get(a)) return syntax(e, at(v));
        return elements(a, [&](od::value& x) { return walk(x); });
      }
      case od::json_type::object: {
        od::object o;
        if (auto e = v.get_object().get(o)) return syntax(e, at(v));
        return members(o, [&](std::string_view, od::value& x) { return walk(x); });
      }
      case od::json_type::number:
        return number(v);
      case od::json_type::string: {
        std::string_view s;
        if (auto e = v.get_string().get(s)) return syntax(e, at(v));
        return true;
      }
      case od::json_type::boolean: {
        bool b;
        if (auto e = v.get_bool().get(b)) return syntax(e, at(v));
        return true;
      }
      case od::json_type::null:
        return null(v);
    }
    return true;
  }

  // A number whose value is not needed: known good by its form where it can
  // be, else converted to learn whether it is in range.
  bool number(od::value& v) {
    if (PlainNumber(Trimmed(v.raw_json_token()))) return true;
    double d;
    if (auto e = v.get_double().get(d)) return number_fault(v, e);
    return true;
  }

  bool null(od::value& v) {
    bool is_null = false;
    if (auto e = v.is_null().get(is_null)) return syntax(e, at(v));
    if (!is_null) return syntax(simdjson::N_ATOM_ERROR, at(v));
    return true;
  }

  // A value of the wrong type: the rule is broken, and the value is still read.
  // A member that must be an array, each of whose elements `f` checks.
  template <typename F>
  bool each_element(od::value& v, const char* must_be, F&& f) {
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::array) return wrong_type(v, must_be);
    od::array a;
    if (auto e = v.get_array().get(a)) return syntax(e, at(v));
    return elements(a, std::forward<F>(f));
  }

  bool wrong_type(od::value& v, std::string message) {
    rule(at(v), std::move(message));
    return walk(v);
  }

  template <std::size_t N>
  bool text(od::value& v, std::string_view what, Text<N>& out, bool& ok) {
    ok = false;
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::string) return wrong_type(v, Quoted(what) + " must be a string");
    std::string_view s;
    if (auto e = v.get_string().get(s)) return syntax(e, at(v));
    if (s.size() > N) {
      rule(at(v),
           Quoted(what) + " is longer than " + std::to_string(N) + " characters: " + Quoted(s));
      return true;
    }
    if (std::any_of(s.begin(), s.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
      rule(at(v), Quoted(what) + " holds a control character");
      return true;
    }
    out = s;
    ok = true;
    return true;
  }

  bool integer(od::value& v, std::string_view what, std::int64_t& out, bool& ok) {
    ok = false;
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::number) return wrong_type(v, Quoted(what) + " must be a whole number");
    double d;
    if (auto e = v.get_double().get(d)) return number_fault(v, e);
    if (v.get_int64().get(out)) {
      rule(at(v), Quoted(what) + " must be a whole number, not " +
                      std::string(Trimmed(v.raw_json_token())));
      return true;
    }
    ok = true;
    return true;
  }

  // A repeated member: the later one is read and checked, and reported.
  // (The value's place is worked out only for the report.)
  void once(bool& seen, od::value& v, std::string_view key) {
    if (seen) rule(at(v), Quoted(key) + " appears twice in this object");
    seen = true;
  }

  // The file's object.

  bool root_format(std::string_view, od::value& v, RootDraft&) {
    od::json_type vt;
    if (!type_of(v, vt)) return false;
    if (vt != od::json_type::string) return wrong_type(v, "\"format\" must be " + Quoted(kFormat));
    std::string_view s;
    if (auto e = v.get_string().get(s)) return syntax(e, at(v));
    if (s != kFormat) rule(at(v), "\"format\" must be " + Quoted(kFormat) + ", not " + Quoted(s));
    return true;
  }

  bool root_version(std::string_view key, od::value& v, RootDraft&) {
    std::int64_t version = 0;
    bool version_ok = false;
    if (!integer(v, key, version, version_ok)) return false;
    if (version_ok && version != kVersion)
      rule(at(v), "\"version\" must be 1, not " + std::to_string(version));
    return true;
  }

  bool root_run(std::string_view, od::value& v, RootDraft&) {
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::object) return wrong_type(v, "\"run\" must be an object");
    od::object o;
    if (auto e = v.get_object().get(o)) return syntax(e, at(v));
    RunDraft run;
    return members(o, kRunMembers, run);
  }

  template <std::size_t N, Text<N> PieceResult::*field, int given>
  bool run_text(std::string_view key, od::value& v, RunDraft&) {
    bool ok = false;
    if (!text(v, key, result_->*field, ok)) return false;
    if (ok) result_->run_given[given] = true;
    return true;
  }

  bool root_blocks(std::string_view, od::value& v, RootDraft&) {
    return each_element(v, "\"blocks\" must be an array", [&](od::value& x) { return block(x); });
  }

  bool root_member(std::string_view key, od::value& v, RootDraft& root) {
    for (std::size_t i = 0; i < std::size(kRootMembers); ++i) {
      if (key != kRootMembers[i].key) continue;
      once(root.seen[i], v, key);
      return (this->*kRootMembers[i].handle)(key, v, root);
    }
    return walk(v);
  }

  // Reads a document that is not an object, so that a syntax fault in it wins.
  bool scalar_or_array_document(od::json_type t, std::uint64_t origin) {
    switch (t) {
      case od::json_type::array: {
        od::array a;
        if (auto e = doc_.get_array().get(a)) return syntax(e, origin);
        return elements(a, [&](od::value& x) { return walk(x); });
      }
      case od::json_type::number: {
        double d;
        if (auto e = doc_.get_double().get(d)) return syntax(e, origin);
        return true;
      }
      case od::json_type::string: {
        std::string_view s;
        if (auto e = doc_.get_string().get(s)) return syntax(e, origin);
        return true;
      }
      case od::json_type::boolean: {
        bool b;
        if (auto e = doc_.get_bool().get(b)) return syntax(e, origin);
        return true;
      }
      case od::json_type::null: {
        bool is_null = false;
        if (auto e = doc_.is_null().get(is_null)) return syntax(e, origin);
        if (!is_null) return syntax(simdjson::N_ATOM_ERROR, origin);
        return true;
      }
      case od::json_type::object:
        break;
    }
    return true;
  }

  // Blocks.

  bool block(od::value& v) {
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::object)
      return wrong_type(v, "a block must be an object, not " + std::string(TypeName(t)));
    std::uint64_t block_at = at(v);
    od::object o;
    if (auto e = v.get_object().get(o)) return syntax(e, block_at);
    BlockDraft b;
    b.entry.first_curve = static_cast<std::uint32_t>(result_->curves.size());
    b.id_at = block_at;
    if (!members(o, kBlockMembers, b)) return false;
    if (!b.seen[0]) rule(block_at, "a block needs an \"id\"");
    b.entry.curve_count = static_cast<std::uint32_t>(result_->curves.size() - b.entry.first_curve);
    result_->blocks.push_back(b.entry);
    result_->block_notes.push_back({b.id_ok, b.id_at});
    return true;
  }

  bool block_id(std::string_view key, od::value& x, BlockDraft& b) {
    b.id_at = at(x);
    if (!text(x, key, b.entry.id, b.id_ok)) return false;
    if (b.id_ok && b.entry.id.blank()) {
      rule(b.id_at, "block \"id\" is blank");
      b.id_ok = false;
    }
    return true;
  }

  bool block_model(std::string_view key, od::value& x, BlockDraft& b) {
    return text(x, key, b.entry.model, b.model_ok);
  }

  bool block_curves(std::string_view, od::value& v, BlockDraft&) {
    return each_element(v, "\"hcurves\" must be an array", [&](od::value& x) { return curve(x); });
  }

  // Curves.

  bool curve(od::value& v) {
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::object)
      return wrong_type(v, "a curve must be an object, not " + std::string(TypeName(t)));
    CurveDraft d;
    curve_profiles_.clear();
    d.at = at(v);
    od::object o;
    if (auto e = v.get_object().get(o)) return syntax(e, d.at);
    d.entry.kind = "HCURVE";
    d.entry.first_profile = static_cast<std::uint32_t>(result_->profiles.size());
    if (!members(o, kCurveMembers, d)) return false;
    if (!d.seen[0]) rule(d.at, "a curve needs an \"id\"");
    if (!d.seen[3]) rule(d.at, "a curve needs \"points\"");
    finish_curve(d);
    result_->curves.push_back(d.entry);
    result_->curve_notes.push_back({d.id_ok, d.at});
    return true;
  }

  bool curve_id(std::string_view key, od::value& x, CurveDraft& d) {
    if (!integer(x, key, d.entry.id, d.id_ok)) return false;
    if (d.id_ok && d.entry.id < 1) {
      rule(at(x), "curve \"id\" must be at least 1, not " + std::to_string(d.entry.id));
      d.id_ok = false;
    }
    return true;
  }

  bool curve_kind(std::string_view key, od::value& x, CurveDraft& d) {
    return text(x, key, d.entry.kind, d.text_ok);
  }

  bool curve_column(std::string_view key, od::value& x, CurveDraft& d) {
    return text(x, key, d.entry.column, d.text_ok);
  }

  bool curve_points(std::string_view, od::value& v, CurveDraft& d) {
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::object) return wrong_type(v, "\"points\" must be an object");
    std::uint64_t points_at = at(v);
    od::object o;
    if (auto e = v.get_object().get(o)) return syntax(e, points_at);
    PointsDraft p;
    // An array that an earlier "points" member of the curve gave counts as given twice.
    for (int k = 0; k < kPointArrays; ++k) p.seen[k] = d.arrays[k].present;
    p.curve = &d;
    if (!members(o, kPointsMembers, p)) return false;
    for (int k = 0; k < kStatus; ++k)
      if (!d.arrays[k].present) rule(points_at, "\"points\" needs " + Quoted(kPointArrayNames[k]));
    return true;
  }

  template <int k>
  bool point_array(std::string_view key, od::value& x, PointsDraft& p) {
    return value_array(x, key, k == kStatus, p.curve->arrays[k]);
  }

  bool curve_properties(std::string_view, od::value& v, CurveDraft&) {
    return each_element(v, "\"properties\" must be an array",
                        [&](od::value& x) { return property(x); });
  }

  // The checks that need the whole curve: lengths and repeated profiles.
  void finish_curve(CurveDraft& d) {
    CurveEntry& c = d.entry;
    const ArrayInfo* reference = nullptr;
    std::string_view reference_name;
    for (int k = 0; k < kPointArrays; ++k) {
      const ArrayInfo& a = d.arrays[k];
      if (!a.present) continue;
      if (!reference) {
        reference = &a;
        reference_name = kPointArrayNames[k];
        if (a.count == 0)
          rule(a.at, Quoted(reference_name) + " is empty: a curve has at least one point");
      } else if (a.count != reference->count) {
        rule(a.at, Quoted(reference_name) + " has " + Counted(reference->count, "value") + ", " +
                       Quoted(kPointArrayNames[k]) + " has " + std::to_string(a.count));
      }
    }
    c.points = reference ? static_cast<std::int64_t>(reference->count) : 0;
    c.has_status = d.arrays[kStatus].present;
    c.temperature = d.arrays[kTemperature].span;
    c.pressure = d.arrays[kPressure].span;
    c.vfrac = d.arrays[kVfrac].span;
    c.duty = d.arrays[kDuty].span;
    c.status = d.arrays[kStatus].span;
    c.profile_count = static_cast<std::uint32_t>(result_->profiles.size() - c.first_profile);

    const std::vector<ProfileDraft>& profiles = curve_profiles_;
    mark_repeated_profiles(c.first_profile);
    for (std::size_t i = 0; i < profiles.size(); ++i) {
      const ProfileDraft& p = profiles[i];
      const ProfileEntry& e = result_->profiles[c.first_profile + i];
      if (reference && p.values.present && p.values.count != reference->count)
        rule(p.values.at, "\"values\" of " + std::string(e.name.cut()) + " " +
                              std::string(e.phase.cut()) + " has " +
                              Counted(p.values.count, "value") + ", the curve has " +
                              Counted(reference->count, "point"));
      if (repeated_[i]) {
        std::string what = std::string(e.name.cut()) + " " + std::string(e.phase.cut());
        if (!e.basis.blank()) what += " " + std::string(e.basis.cut());
        rule(p.at, "property " + what + " appears twice in this curve");
      }
    }
  }

  // Marks in repeated_ the keyed profiles of the curve whose name, phase and
  // basis an earlier one has. Sorting keeps this in n log n for curves of
  // many profiles, and the vectors are kept from curve to curve.
  void mark_repeated_profiles(std::uint32_t first) {
    const std::vector<ProfileDraft>& profiles = curve_profiles_;
    repeated_.assign(profiles.size(), 0);
    order_.clear();
    for (std::uint32_t i = 0; i < profiles.size(); ++i)
      if (profiles[i].keyed) order_.push_back(i);
    auto key = [&](std::uint32_t i) {
      const ProfileEntry& e = result_->profiles[first + i];
      return std::make_tuple(e.name.view(), e.phase.view(), e.basis.view());
    };
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
      return std::make_pair(key(a), a) < std::make_pair(key(b), b);
    });
    for (std::size_t k = 1; k < order_.size(); ++k)
      if (key(order_[k]) == key(order_[k - 1])) repeated_[order_[k]] = 1;
  }

  // An array of values (numbers or null) or of point statuses (0 to 3).
  bool value_array(od::value& v, std::string_view what, bool statuses, ArrayInfo& info) {
    info = ArrayInfo();
    info.present = true;
    std::string_view token = v.raw_json_token();
    // A lifted array's "[" is where the lift found it.
    const LiftedArray* l = lifted_ ? lifted_->array_at(token.data() - base_) : nullptr;
    info.at = l ? l->begin : offset(token.data());
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::array) return wrong_type(v, Quoted(what) + " must be an array");
    od::array a;
    if (auto e = v.get_array().get(a)) return syntax(e, info.at);
    if (l) {
      // Checked when it was lifted: every element is what this array may hold.
      info.count = l->count;
      info.usable = true;
      info.span = ValueSpan{l->begin, l->end, l->checksum};
      return elements(a, [](od::value&) { return true; });
    }
    // The array ends one byte after the last element's token and its blanks:
    // that byte is the closing bracket.
    const char* end = token.data() + token.size() + 1;
    bool usable = true;
    std::size_t count = 0;
    bool ok = elements(a, [&](od::value& x) {
      ++count;
      std::string_view element = x.raw_json_token();
      end = element.data() + element.size() + 1;
      // Most elements are numbers that need no conversion.
      if (!statuses && PlainNumber(Trimmed(element))) return true;
      od::json_type et;
      if (!type_of(x, et)) return false;
      if (statuses) {
        if (et != od::json_type::number) {
          usable = false;
          return wrong_type(x, "status " + std::to_string(count) + " is " + TypeName(et) +
                                   "; a status is 0, 1, 2 or 3");
        }
        double d;
        if (auto e = x.get_double().get(d)) {
          usable = false;
          return number_fault(x, e);
        }
        std::int64_t s = -1;
        if (x.get_int64().get(s) || s < 0 || s > 3) {
          usable = false;
          rule(at(x), "status " + std::string(Trimmed(element)) + " is not 0, 1, 2 or 3");
        }
        return true;
      }
      if (et == od::json_type::number) {
        std::size_t before = result_->problems.size();
        if (!number(x)) return false;
        if (result_->problems.size() != before) usable = false;
        return true;
      }
      if (et == od::json_type::null) return null(x);
      usable = false;
      return wrong_type(x, "value " + std::to_string(count) + " of " + Quoted(what) + " is " +
                               TypeName(et) + "; values are numbers or null");
    });
    if (!ok) return false;
    info.count = count;
    info.usable = usable && end[-1] == ']';
    if (info.usable) {
      const char* first = token.data();
      info.span =
          ValueSpan{info.at, offset(end), Checksum(first, static_cast<std::size_t>(end - first))};
    }
    return true;
  }

  // Property profiles.

  bool property(od::value& v) {
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::object)
      return wrong_type(v, "a property must be an object, not " + std::string(TypeName(t)));
    ProfileDraft p;
    p.at = at(v);
    p.basis_at = p.at;
    od::object o;
    if (auto e = v.get_object().get(o)) return syntax(e, p.at);
    if (!members(o, kProfileMembers, p)) return false;
    ProfileEntry& entry = p.entry;
    if (!p.seen[0]) rule(p.at, "a property needs a \"name\"");
    if (!p.seen[1]) rule(p.at, "a property needs a \"phase\"");
    if (!p.seen[3]) rule(p.at, "a property needs \"values\"");
    if (p.name_ok && p.basis_ok && BasisCounts(entry.name.view()) && !(entry.basis == "MASS") &&
        !(entry.basis == "MOLE")) {
      std::string message = std::string(entry.name.cut()) + " needs basis \"MASS\" or \"MOLE\"";
      if (p.seen[2])
        message +=
            entry.basis.blank() ? ", not a blank basis" : ", not " + Quoted(entry.basis.cut());
      rule(p.basis_at, message);
    }
    p.keyed = p.name_ok && p.phase_ok && p.basis_ok;
    entry.values = p.values.span;
    result_->profiles.push_back(entry);
    curve_profiles_.push_back(p);
    return true;
  }

  bool profile_name(std::string_view key, od::value& x, ProfileDraft& p) {
    return text(x, key, p.entry.name, p.name_ok);
  }
  bool profile_phase(std::string_view key, od::value& x, ProfileDraft& p) {
    return text(x, key, p.entry.phase, p.phase_ok);
  }
  bool profile_basis(std::string_view key, od::value& x, ProfileDraft& p) {
    p.basis_at = at(x);
    return text(x, key, p.entry.basis, p.basis_ok);
  }
  bool profile_values(std::string_view key, od::value& x, ProfileDraft& p) {
    return value_array(x, key, false, p.values);
  }

  od::parser parser_;
  od::document doc_;
  const char* base_ = nullptr;
  std::uint64_t origin_ = 0;
  const LiftedPiece* lifted_ = nullptr;
  // The profiles of the curve being read (curves do not nest), and what
  // finish_curve needs to find repeated ones: kept so as not to allocate
  // for every curve.
  std::vector<ProfileDraft> curve_profiles_;
  std::vector<std::uint32_t> order_;
  std::vector<char> repeated_;
  std::uint64_t end_ = 0;  // where the piece ends in the file
  std::int32_t depth_ = 0;
  PieceResult* result_ = nullptr;
  // The size of the last group of blocks read, and its entries.
  std::size_t last_group_bytes_ = 0;
  struct {
    std::size_t blocks = 0, curves = 0, profiles = 0;
  } last_group_;
};

const RuleChecker::Walk::Handler<RuleChecker::Walk::RootDraft> RuleChecker::Walk::kRootMembers[4] =
    {
        {"format", &Walk::root_format},
        {"version", &Walk::root_version},
        {"run", &Walk::root_run},
        {"blocks", &Walk::root_blocks},
};
const RuleChecker::Walk::Handler<RuleChecker::Walk::RunDraft> RuleChecker::Walk::kRunMembers[4] = {
    {"release", &Walk::run_text<20, &PieceResult::release, 0>},
    {"runid", &Walk::run_text<8, &PieceResult::runid, 1>},
    {"date", &Walk::run_text<80, &PieceResult::date, 2>},
    {"text", &Walk::run_text<80, &PieceResult::text, 3>},
};
const RuleChecker::Walk::Handler<RuleChecker::Walk::BlockDraft>
    RuleChecker::Walk::kBlockMembers[3] = {
        {"id", &Walk::block_id},
        {"model", &Walk::block_model},
        {"hcurves", &Walk::block_curves},
};
const RuleChecker::Walk::Handler<RuleChecker::Walk::CurveDraft>
    RuleChecker::Walk::kCurveMembers[5] = {
        {"id", &Walk::curve_id},
        {"kind", &Walk::curve_kind},
        {"column", &Walk::curve_column},
        {"points", &Walk::curve_points},
        {"properties", &Walk::curve_properties},
};
const RuleChecker::Walk::Handler<RuleChecker::Walk::PointsDraft>
    RuleChecker::Walk::kPointsMembers[kPointArrays] = {
        {"temperature", &Walk::point_array<kTemperature>},
        {"pressure", &Walk::point_array<kPressure>},
        {"vfrac", &Walk::point_array<kVfrac>},
        {"duty", &Walk::point_array<kDuty>},
        {"status", &Walk::point_array<kStatus>},
};
const RuleChecker::Walk::Handler<RuleChecker::Walk::ProfileDraft>
    RuleChecker::Walk::kProfileMembers[4] = {
        {"name", &Walk::profile_name},
        {"phase", &Walk::profile_phase},
        {"basis", &Walk::profile_basis},
        {"values", &Walk::profile_values},
};

RuleChecker::RuleChecker() : walk_(std::make_unique<Walk>()) {}
RuleChecker::~RuleChecker() = default;

void RuleChecker::check_member(std::string_view key, const char* bytes, std::size_t size,
                               std::size_t capacity, std::uint64_t origin,
                               const LiftedPiece* lifted, PieceResult& result) {
  walk_->member(key, bytes, size, capacity, origin, lifted, result);
}

void RuleChecker::check_blocks(const char* bytes, std::size_t size, std::size_t capacity,
                               std::uint64_t origin, const LiftedPiece* lifted,
                               PieceResult& result) {
  walk_->blocks(bytes, size, capacity, origin, lifted, result);
}

void RuleChecker::check_document(const char* bytes, std::size_t size, std::size_t capacity,
                                 std::uint64_t origin, PieceResult& result) {
  walk_->document(bytes, size, capacity, origin, result);
}

}  // namespace curvex::toolkit
