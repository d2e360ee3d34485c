// The one source file that includes the JSON reader's header: it is large, and
// the rest of the toolkit needs none of it.
#include "toolkit/summary_reader.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>

#include "toolkit/json_outline.h"
#include "toolkit/json_syntax.h"
#include "toolkit/property_table.h"

namespace curvex::toolkit {

static_assert(simdjson::SIMDJSON_PADDING <= SummaryBytes::kPadding);

namespace {

namespace od = simdjson::ondemand;
using simdjson::error_code;

constexpr std::string_view kFormat = "velmorsim-summary";
constexpr std::int64_t kVersion = 1;

// The most bytes of the file the reader indexes at a time (a single block may
// be larger). Its index takes up to four times the bytes it covers.
constexpr std::uint64_t kPieceBytes = 2u << 20;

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

struct ProfileDraft {
  std::uint64_t at = 0;
  bool keyed = false;  // name and phase are valid texts
  ArrayInfo values;
};

struct CurveDraft {
  std::uint64_t at = 0;
  bool id_ok = false;
  bool points_seen = false;
  ArrayInfo arrays[kPointArrays];
  std::vector<ProfileDraft> profiles;
};

// The checking pass over a file, which also builds its index. Member functions
// return false once a syntax fault has been met: it ends the pass.
class Pass {
 public:
  Pass(const SummaryBytes& bytes, std::size_t start, SummaryIndex& index)
      : bytes_(bytes), start_(start), index_(index) {}

  SummaryCheck run() {
    index_.clear();
    std::optional<JsonOutline> outline = OutlineObject(bytes_.view().substr(start_), "blocks");
    if (outline)
      in_pieces(*outline);
    else
      whole();
    return finish();
  }

 private:
  // Where a byte of the piece being read lies in the file.
  std::uint64_t offset(const char* p) const {
    return origin_ + static_cast<std::uint64_t>(p - base_);
  }
  // The piece about to be read: `base` holds byte `origin` of the file, and
  // `depth` objects and arrays of the file enclose its values beyond its own.
  void slice(const char* base, std::uint64_t origin, std::int32_t depth) {
    base_ = base;
    origin_ = origin;
    depth_ = depth;
  }
  std::uint64_t at(od::value& v) { return offset(v.raw_json_token().data()); }
  std::uint64_t here() {
    auto loc = doc_.current_location();
    return loc.error() ? bytes_.size() : offset(loc.value_unsafe());
  }

  void rule(std::uint64_t where, std::string message) {
    SummaryProblem p;
    p.offset = where;
    p.message = std::move(message);
    problems_.push_back(std::move(p));
  }
  bool syntax(error_code e, std::uint64_t where) {
    if (!syntax_) {
      syntax_ = e;
      syntax_at_ = where;
    }
    return false;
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
      case od::json_type::number: {
        double d;
        if (auto e = v.get_double().get(d)) return number_fault(v, e);
        return true;
      }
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
      case od::json_type::null: {
        bool is_null = false;
        if (auto e = v.is_null().get(is_null)) return syntax(e, at(v));
        if (!is_null) return syntax(simdjson::N_ATOM_ERROR, at(v));
        return true;
      }
    }
    return true;
  }

  // A value of the wrong type: the rule is broken, and the value is still read.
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
  void once(bool& seen, std::uint64_t where, std::string_view key) {
    if (seen) rule(where, Quoted(key) + " appears twice in this object");
    seen = true;
  }
  void once(bool& seen, od::value& v, std::string_view key) { once(seen, at(v), key); }

  template <std::size_t N>
  bool text_once(bool& seen, od::value& v, std::string_view key, Text<N>& out, bool& ok) {
    once(seen, v, key);
    return text(v, key, out, ok);
  }

  // Which members of the file's object have been met.
  struct RootSeen {
    bool format = false, version = false, run = false, blocks = false;
  };

  bool root_member(std::string_view key, od::value& v, RootSeen& seen) {
    if (key == "format") {
      once(seen.format, at(v), key);
      od::json_type vt;
      if (!type_of(v, vt)) return false;
      std::string_view s;
      if (vt == od::json_type::string) {
        if (auto e = v.get_string().get(s)) return syntax(e, at(v));
        if (s != kFormat)
          rule(at(v), "\"format\" must be " + Quoted(kFormat) + ", not " + Quoted(s));
        return true;
      }
      return wrong_type(v, "\"format\" must be " + Quoted(kFormat));
    }
    if (key == "version") {
      once(seen.version, at(v), key);
      std::int64_t version = 0;
      bool version_ok = false;
      if (!integer(v, key, version, version_ok)) return false;
      if (version_ok && version != kVersion)
        rule(at(v), "\"version\" must be 1, not " + std::to_string(version));
      return true;
    }
    if (key == "run") {
      once(seen.run, at(v), key);
      return run(v);
    }
    if (key == "blocks") {
      once(seen.blocks, at(v), key);
      return blocks(v);
    }
    return walk(v);
  }

  void root_missing(const RootSeen& seen, std::uint64_t root_at) {
    if (!seen.format) rule(root_at, "the file needs \"format\": " + Quoted(kFormat));
    if (!seen.version) rule(root_at, "the file needs \"version\": 1");
    if (!seen.blocks) rule(root_at, "the file needs \"blocks\"");
  }

  // The whole file as one document: for a file whose outline cannot be made,
  // so that the reader meets its fault where it is.
  bool whole() {
    slice(bytes_.data(), 0, 0);
    simdjson::padded_string_view view(bytes_.data() + start_, bytes_.size() - start_,
                                      bytes_.capacity() - start_);
    if (auto e = parser_.iterate(view).get(doc_)) return syntax(e, start_);
    std::string_view token;
    if (auto e = doc_.raw_json_token().get(token)) return syntax(e, start_);
    std::uint64_t root_at = offset(token.data());
    od::json_type t;
    if (auto e = doc_.type().get(t)) return syntax(e, root_at);
    if (t != od::json_type::object) {
      if (!scalar_or_array_document(t) || !at_end()) return false;
      rule(root_at, "a summary file holds one JSON object, not " + std::string(TypeName(t)));
      return true;
    }
    od::object object;
    if (auto e = doc_.get_object().get(object)) return syntax(e, root_at);
    RootSeen seen;
    bool ok = members(
        object, [&](std::string_view key, od::value& v) { return root_member(key, v, seen); });
    if (!ok) return false;
    root_missing(seen, root_at);
    return at_end();
  }

  // The file in pieces: each member of its object, and the blocks in groups,
  // so that the reader's index covers one piece at a time.
  bool in_pieces(const JsonOutline& outline) {
    RootSeen seen;
    for (const JsonOutline::Member& m : outline.members) {
      std::uint64_t begin = start_ + m.value.begin, end = start_ + m.value.end;
      if (!m.split) {
        bool ok = piece(begin, end, 1, [&](od::value& v) { return root_member(m.key, v, seen); });
        if (!ok) return false;
        continue;
      }
      once(seen.blocks, begin, m.key);
      for (std::size_t k = 0; k < m.elements.size();) {
        std::uint64_t group_begin = start_ + m.elements[k].begin;
        std::size_t j = k;
        while (j + 1 < m.elements.size() &&
               start_ + m.elements[j + 1].end - group_begin <= kPieceBytes)
          ++j;
        std::uint64_t group_end = start_ + m.elements[j].end;
        if (!piece(group_begin, group_end, 2, [&](od::value& v) { return block(v); })) return false;
        k = j + 1;
      }
    }
    root_missing(seen, start_ + outline.open);
    return true;
  }

  // Reads the values in bytes [begin, end) of the file, one or more separated
  // by commas, calling f for each. Small pieces are read from a copy between
  // brackets; a single large object or array is read where it stands.
  // `enclosing` is the number of objects and arrays around the values in the
  // file, so that nesting counts as in the whole file.
  template <class F>
  bool piece(std::uint64_t begin, std::uint64_t end, std::int32_t enclosing, F&& f) {
    char first = bytes_.data()[begin];
    if (end - begin > kPieceBytes && (first == '{' || first == '[')) {
      slice(bytes_.data(), 0, enclosing);
      simdjson::padded_string_view view(bytes_.data() + begin, end - begin,
                                        bytes_.capacity() - begin);
      if (auto e = parser_.iterate(view).get(doc_)) return syntax(e, begin);
      od::value v;
      if (auto e = doc_.get_value().get(v)) return syntax(e, begin);
      if (!f(v)) return false;
      return at_end();
    }
    std::size_t n = static_cast<std::size_t>(end - begin);
    copy_.resize(n + 2 + simdjson::SIMDJSON_PADDING);
    copy_[0] = '[';
    std::memcpy(copy_.data() + 1, bytes_.data() + begin, n);
    copy_[n + 1] = ']';
    std::memset(copy_.data() + n + 2, ' ', simdjson::SIMDJSON_PADDING);
    // In the copy the added array encloses the values.
    slice(copy_.data() + 1, begin, enclosing - 1);
    simdjson::padded_string_view view(copy_.data(), n + 2, copy_.size());
    if (auto e = parser_.iterate(view).get(doc_)) return syntax(e, begin);
    od::array a;
    if (auto e = doc_.get_array().get(a)) return syntax(e, begin);
    if (!elements(a, f)) return false;
    return at_end();
  }

  // Anything after the document's end is not JSON.
  bool at_end() {
    auto loc = doc_.current_location();
    if (!loc.error()) return syntax(simdjson::TRAILING_CONTENT, offset(loc.value_unsafe()));
    return true;
  }

  // Reads a document that is not an object, so that a syntax fault in it wins.
  bool scalar_or_array_document(od::json_type t) {
    switch (t) {
      case od::json_type::array: {
        od::array a;
        if (auto e = doc_.get_array().get(a)) return syntax(e, start_);
        return elements(a, [&](od::value& x) { return walk(x); });
      }
      case od::json_type::number: {
        double d;
        if (auto e = doc_.get_double().get(d)) return syntax(e, start_);
        return true;
      }
      case od::json_type::string: {
        std::string_view s;
        if (auto e = doc_.get_string().get(s)) return syntax(e, start_);
        return true;
      }
      case od::json_type::boolean: {
        bool b;
        if (auto e = doc_.get_bool().get(b)) return syntax(e, start_);
        return true;
      }
      case od::json_type::null: {
        bool is_null = false;
        if (auto e = doc_.is_null().get(is_null)) return syntax(e, start_);
        if (!is_null) return syntax(simdjson::N_ATOM_ERROR, start_);
        return true;
      }
      case od::json_type::object:
        break;
    }
    return true;
  }

  bool run(od::value& v) {
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::object) return wrong_type(v, "\"run\" must be an object");
    od::object o;
    if (auto e = v.get_object().get(o)) return syntax(e, at(v));
    bool seen[4] = {};
    bool ok = true;
    return members(o, [&](std::string_view key, od::value& x) {
      if (key == "release") return text_once(seen[0], x, key, index_.release, ok);
      if (key == "runid") return text_once(seen[1], x, key, index_.runid, ok);
      if (key == "date") return text_once(seen[2], x, key, index_.date, ok);
      if (key == "text") return text_once(seen[3], x, key, index_.text, ok);
      return walk(x);
    });
  }

  bool blocks(od::value& v) {
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::array) return wrong_type(v, "\"blocks\" must be an array");
    od::array a;
    if (auto e = v.get_array().get(a)) return syntax(e, at(v));
    return elements(a, [&](od::value& x) { return block(x); });
  }

  bool block(od::value& v) {
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::object)
      return wrong_type(v, "a block must be an object, not " + std::string(TypeName(t)));
    std::uint64_t block_at = at(v);
    od::object o;
    if (auto e = v.get_object().get(o)) return syntax(e, block_at);
    BlockEntry b;
    b.first_curve = static_cast<std::uint32_t>(index_.curves.size());
    curve_drafts_.clear();
    bool seen_id = false, seen_model = false, seen_curves = false, id_ok = false, model_ok = false;
    std::uint64_t id_at = block_at;
    bool ok = members(o, [&](std::string_view key, od::value& x) {
      if (key == "id") {
        once(seen_id, x, key);
        id_at = at(x);
        if (!text(x, key, b.id, id_ok)) return false;
        if (id_ok && b.id.blank()) {
          rule(id_at, "block \"id\" is blank");
          id_ok = false;
        }
        return true;
      }
      if (key == "model") return text_once(seen_model, x, key, b.model, model_ok);
      if (key == "hcurves") {
        once(seen_curves, x, key);
        return hcurves(x);
      }
      return walk(x);
    });
    if (!ok) return false;
    if (!seen_id) rule(block_at, "a block needs an \"id\"");
    b.curve_count = static_cast<std::uint32_t>(index_.curves.size() - b.first_curve);
    index_.blocks.push_back(b);
    std::size_t block_index = index_.blocks.size() - 1;
    if (!id_ok) return true;
    if (!index_.add_block_id(block_index)) {
      rule(id_at, "block id " + Quoted(b.id.cut()) + " is used by an earlier block");
      return true;
    }
    for (std::size_t i = 0; i < curve_drafts_.size(); ++i) {
      if (!curve_drafts_[i].id_ok) continue;
      std::size_t curve_index = b.first_curve + i;
      if (!index_.add_curve_address(block_index, curve_index)) {
        const CurveEntry& c = index_.curves[curve_index];
        std::string address = "curve " + std::string(c.kind.cut()) + " " + std::to_string(c.id);
        if (!c.column.blank()) address += " of column " + std::string(c.column.cut());
        rule(curve_drafts_[i].at, address + " appears twice in block " + Quoted(b.id.cut()));
      }
    }
    return true;
  }

  bool hcurves(od::value& v) {
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::array) return wrong_type(v, "\"hcurves\" must be an array");
    od::array a;
    if (auto e = v.get_array().get(a)) return syntax(e, at(v));
    return elements(a, [&](od::value& x) { return curve(x); });
  }

  bool curve(od::value& v) {
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::object)
      return wrong_type(v, "a curve must be an object, not " + std::string(TypeName(t)));
    CurveDraft d;
    d.at = at(v);
    od::object o;
    if (auto e = v.get_object().get(o)) return syntax(e, d.at);
    CurveEntry c;
    c.kind = "HCURVE";
    c.first_profile = static_cast<std::uint32_t>(index_.profiles.size());
    bool seen_id = false, seen_kind = false, seen_column = false, seen_properties = false;
    bool text_ok = false;
    bool ok = members(o, [&](std::string_view key, od::value& x) {
      if (key == "id") {
        once(seen_id, x, key);
        if (!integer(x, key, c.id, d.id_ok)) return false;
        if (d.id_ok && c.id < 1) {
          rule(at(x), "curve \"id\" must be at least 1, not " + std::to_string(c.id));
          d.id_ok = false;
        }
        return true;
      }
      if (key == "kind") return text_once(seen_kind, x, key, c.kind, text_ok);
      if (key == "column") return text_once(seen_column, x, key, c.column, text_ok);
      if (key == "points") {
        once(d.points_seen, x, key);
        return points(x, d);
      }
      if (key == "properties") {
        once(seen_properties, x, key);
        return properties(x, d);
      }
      return walk(x);
    });
    if (!ok) return false;
    if (!seen_id) rule(d.at, "a curve needs an \"id\"");
    if (!d.points_seen) rule(d.at, "a curve needs \"points\"");
    finish_curve(c, d);
    index_.curves.push_back(c);
    curve_drafts_.push_back(std::move(d));
    return true;
  }

  // The checks that need the whole curve: lengths and repeated profiles.
  void finish_curve(CurveEntry& c, CurveDraft& d) {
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
    c.profile_count = static_cast<std::uint32_t>(index_.profiles.size() - c.first_profile);

    std::unordered_set<std::string> keys;
    for (std::size_t i = 0; i < d.profiles.size(); ++i) {
      const ProfileDraft& p = d.profiles[i];
      const ProfileEntry& e = index_.profiles[c.first_profile + i];
      if (reference && p.values.present && p.values.count != reference->count)
        rule(p.values.at, "\"values\" of " + std::string(e.name.cut()) + " " +
                              std::string(e.phase.cut()) + " has " +
                              Counted(p.values.count, "value") + ", the curve has " +
                              Counted(reference->count, "point"));
      if (!p.keyed) continue;
      std::string key = std::string(e.name.cut()) + "\n" + std::string(e.phase.cut()) + "\n" +
                        std::string(e.basis.cut());
      if (!keys.insert(key).second) {
        std::string what = std::string(e.name.cut()) + " " + std::string(e.phase.cut());
        if (!e.basis.blank()) what += " " + std::string(e.basis.cut());
        rule(p.at, "property " + what + " appears twice in this curve");
      }
    }
  }

  bool points(od::value& v, CurveDraft& d) {
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::object) return wrong_type(v, "\"points\" must be an object");
    std::uint64_t points_at = at(v);
    od::object o;
    if (auto e = v.get_object().get(o)) return syntax(e, points_at);
    bool ok = members(o, [&](std::string_view key, od::value& x) {
      for (int k = 0; k < kPointArrays; ++k) {
        if (key != kPointArrayNames[k]) continue;
        bool seen = d.arrays[k].present;
        once(seen, x, key);
        return value_array(x, key, k == kStatus, d.arrays[k]);
      }
      return walk(x);
    });
    if (!ok) return false;
    for (int k = 0; k < kStatus; ++k)
      if (!d.arrays[k].present) rule(points_at, "\"points\" needs " + Quoted(kPointArrayNames[k]));
    return true;
  }

  // An array of values (numbers or null) or of point statuses (0 to 3).
  bool value_array(od::value& v, std::string_view what, bool statuses, ArrayInfo& info) {
    info = ArrayInfo();
    info.present = true;
    std::string_view token = v.raw_json_token();
    info.at = offset(token.data());
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::array) return wrong_type(v, Quoted(what) + " must be an array");
    od::array a;
    if (auto e = v.get_array().get(a)) return syntax(e, info.at);
    // The array ends one byte after the last element's token and its blanks:
    // that byte is the closing bracket.
    const char* end = token.data() + token.size() + 1;
    bool usable = true;
    std::size_t count = 0;
    bool ok = elements(a, [&](od::value& x) {
      ++count;
      std::string_view element = x.raw_json_token();
      end = element.data() + element.size() + 1;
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
        double d;
        if (auto e = x.get_double().get(d)) {
          usable = false;
          return number_fault(x, e);
        }
        return true;
      }
      if (et == od::json_type::null) {
        bool is_null = false;
        if (auto e = x.is_null().get(is_null)) return syntax(e, at(x));
        if (!is_null) return syntax(simdjson::N_ATOM_ERROR, at(x));
        return true;
      }
      usable = false;
      return wrong_type(x, "value " + std::to_string(count) + " of " + Quoted(what) + " is " +
                               TypeName(et) + "; values are numbers or null");
    });
    if (!ok) return false;
    info.count = count;
    info.usable = usable && end[-1] == ']';
    if (info.usable) info.span = ValueSpan{info.at, offset(end)};
    return true;
  }

  bool properties(od::value& v, CurveDraft& d) {
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::array) return wrong_type(v, "\"properties\" must be an array");
    od::array a;
    if (auto e = v.get_array().get(a)) return syntax(e, at(v));
    return elements(a, [&](od::value& x) { return property(x, d); });
  }

  bool property(od::value& v, CurveDraft& d) {
    od::json_type t;
    if (!type_of(v, t)) return false;
    if (t != od::json_type::object)
      return wrong_type(v, "a property must be an object, not " + std::string(TypeName(t)));
    ProfileDraft p;
    p.at = at(v);
    od::object o;
    if (auto e = v.get_object().get(o)) return syntax(e, p.at);
    ProfileEntry entry;
    bool seen_name = false, seen_phase = false, seen_basis = false, seen_values = false;
    bool name_ok = false, phase_ok = false, basis_ok = true;
    std::uint64_t basis_at = p.at;
    bool ok = members(o, [&](std::string_view key, od::value& x) {
      if (key == "name") return text_once(seen_name, x, key, entry.name, name_ok);
      if (key == "phase") return text_once(seen_phase, x, key, entry.phase, phase_ok);
      if (key == "basis") {
        once(seen_basis, x, key);
        basis_at = at(x);
        return text(x, key, entry.basis, basis_ok);
      }
      if (key == "values") {
        once(seen_values, x, key);
        return value_array(x, key, false, p.values);
      }
      return walk(x);
    });
    if (!ok) return false;
    if (!seen_name) rule(p.at, "a property needs a \"name\"");
    if (!seen_phase) rule(p.at, "a property needs a \"phase\"");
    if (!seen_values) rule(p.at, "a property needs \"values\"");
    if (name_ok && basis_ok && BasisCounts(entry.name.view()) && !(entry.basis == "MASS") &&
        !(entry.basis == "MOLE")) {
      std::string message = std::string(entry.name.cut()) + " needs basis \"MASS\" or \"MOLE\"";
      if (seen_basis)
        message +=
            entry.basis.blank() ? ", not a blank basis" : ", not " + Quoted(entry.basis.cut());
      rule(basis_at, message);
    }
    p.keyed = name_ok && phase_ok && basis_ok;
    entry.values = p.values.span;
    index_.profiles.push_back(entry);
    d.profiles.push_back(p);
    return true;
  }

  SummaryCheck finish() {
    SummaryCheck check;
    if (syntax_) {
      SummaryProblem p;
      p.syntax = true;
      std::optional<SyntaxFault> fault = FindSyntaxFault(bytes_.view().substr(start_));
      if (fault) {
        p.offset = start_ + fault->offset;
        p.message = "not JSON: " + fault->message;
      } else {
        p.offset = syntax_at_;
        p.message = std::string("not JSON: ") + simdjson::error_message(*syntax_);
      }
      // What was read before the fault is reported; nothing after it is known.
      std::erase_if(problems_, [&](const SummaryProblem& q) { return q.offset >= p.offset; });
      problems_.push_back(std::move(p));
      check.status = kSummaryNotJson;
    } else {
      check.status = problems_.empty() ? kSummaryReady : kSummaryBreaksRule;
    }
    std::stable_sort(
        problems_.begin(), problems_.end(), [](const SummaryProblem& a, const SummaryProblem& b) {
          return a.offset < b.offset || (a.offset == b.offset && !a.syntax && b.syntax);
        });
    // Lines and columns in one walk through the bytes.
    std::string_view text = bytes_.view();
    TextPosition pos;
    std::size_t i = start_;
    for (SummaryProblem& p : problems_) {
      std::size_t target = std::min<std::uint64_t>(p.offset, text.size());
      for (; i < target; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
          ++pos.line;
          pos.column = 1;
        } else if ((c & 0xC0) != 0x80) {
          ++pos.column;
        }
      }
      p.line = pos.line;
      p.column = pos.column;
    }
    check.problems = std::move(problems_);
    if (check.status != kSummaryReady) index_.clear();
    return check;
  }

  const SummaryBytes& bytes_;
  std::size_t start_;
  SummaryIndex& index_;
  od::parser parser_;
  od::document doc_;
  std::string copy_;  // a small piece between brackets
  const char* base_ = nullptr;
  std::uint64_t origin_ = 0;
  std::int32_t depth_ = 0;
  std::vector<SummaryProblem> problems_;
  std::vector<CurveDraft> curve_drafts_;  // of the block being read
  std::optional<error_code> syntax_;
  std::uint64_t syntax_at_ = 0;
};

}  // namespace

SummaryCheck ReadSummary(const SummaryBytes& bytes, SummaryIndex& index) {
  std::size_t start = bytes.view().substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  return Pass(bytes, start, index).run();
}

struct ArrayReader::Parser {
  od::parser parser;

  // Calls f(value) for the first `limit` elements of a checked array.
  template <class F>
  std::size_t read(const SummaryBytes& bytes, ValueSpan span, std::size_t limit, F&& f) {
    if (limit == 0 || span.end <= span.begin || span.end > bytes.size()) return 0;
    simdjson::padded_string_view view(bytes.data() + span.begin, span.end - span.begin,
                                      bytes.capacity() - span.begin);
    od::document doc;
    if (parser.iterate(view).get(doc)) return 0;
    od::array array;
    if (doc.get_array().get(array)) return 0;
    std::size_t n = 0;
    for (auto element : array) {
      if (n == limit || element.error()) break;
      od::value v = element.value_unsafe();
      if (!f(v, n)) break;
      ++n;
    }
    return n;
  }
};

ArrayReader::ArrayReader() : parser_(std::make_unique<Parser>()) {}
ArrayReader::~ArrayReader() = default;

std::size_t ArrayReader::numbers(const SummaryBytes& bytes, ValueSpan span, std::span<double> out) {
  return parser_->read(bytes, span, out.size(), [&](od::value& v, std::size_t i) {
    bool is_null = false;
    if (!v.is_null().get(is_null) && is_null) {
      out[i] = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    return !v.get_double().get(out[i]);
  });
}

std::size_t ArrayReader::integers(const SummaryBytes& bytes, ValueSpan span,
                                  std::span<std::int64_t> out) {
  return parser_->read(bytes, span, out.size(),
                       [&](od::value& v, std::size_t i) { return !v.get_int64().get(out[i]); });
}

}  // namespace curvex::toolkit
