// The layout interpreter: a layout is parsed once into a small tree of items
// (literal, blanks, value field, group) and kept in a cache; rendering walks
// the tree with the values, applying the early stop and the reversion rule.
#include "console/record.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "console/number_fields.h"

namespace curvex {
namespace {

// Limits that keep a malformed or hostile layout from asking for absurd
// amounts of memory: no number in a layout above kMaxNumber, no single pass
// through a layout wider than kMaxPassWidth characters, no deeper nesting.
constexpr int kMaxNumber = 9999;
constexpr long kMaxPassWidth = 1'000'000;
constexpr int kMaxDepth = 32;
constexpr std::size_t kMaxCachedLayouts = 4096;

struct Item {
  enum class Type { Literal, Blanks, Field, Group };
  Type type = Type::Literal;
  std::string text;            // Literal
  int count = 0;               // Blanks: n; Group: k
  char kind = 0;               // Field: 'A', 'I', 'F', 'E', 'G'
  int w = 0;                   // Field width; 0 for A at full width
  int d = 0;                   // digits after the point (F) or significant digits (E, G)
  std::vector<Item> children;  // Group
};

struct Layout {
  bool bad = false;
  bool dollar = false;           // ends in $: no line end after the last record
  std::vector<Item> items;       // the top level
  std::size_t reversion = 0;     // index of the last top-level group, or 0
  bool any_field = false;        // the whole layout holds a value field
  bool reversion_field = false;  // the part from the reversion point holds one
};

bool holds_field(const Item& it) {
  if (it.type == Item::Type::Field) return true;
  if (it.type == Item::Type::Group)
    for (const Item& c : it.children)
      if (holds_field(c)) return true;
  return false;
}

// Characters of one pass through an item, saturated at kMaxPassWidth + 1.
// A at full width counts as nothing here: its width comes from the value.
long pass_width(const Item& it) {
  long n = 0;
  switch (it.type) {
    case Item::Type::Literal:
      n = static_cast<long>(it.text.size());
      break;
    case Item::Type::Blanks:
      n = it.count;
      break;
    case Item::Type::Field:
      n = it.w;
      break;
    case Item::Type::Group: {
      long inner = 0;
      for (const Item& c : it.children) inner = std::min(inner + pass_width(c), kMaxPassWidth + 1);
      n = std::min(inner * it.count, kMaxPassWidth + 1);
      break;
    }
  }
  return n;
}

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  bool parse(Layout& out) {
    skip_blanks();
    if (at_end()) return true;  // an empty layout: one empty record
    if (!parse_list(out.items, 0, &out.dollar)) return false;
    skip_blanks();
    return at_end();
  }

 private:
  bool at_end() const { return pos_ >= s_.size(); }
  char peek() const { return at_end() ? '\0' : s_[pos_]; }
  void skip_blanks() {
    while (!at_end() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

  // Digits without blanks inside; nullopt-like -1 when there are none or the
  // number is beyond kMaxNumber.
  int number() {
    if (!is_digit(peek())) return -1;
    long v = 0;
    while (is_digit(peek())) {
      v = v * 10 + (s_[pos_] - '0');
      ++pos_;
      if (v > kMaxNumber) return -1;
    }
    return static_cast<int>(v);
  }

  // A comma-separated list of items; at the top level (dollar != nullptr) it
  // may end in "$" (with or without the comma before it).
  bool parse_list(std::vector<Item>& items, int depth, bool* dollar) {
    for (;;) {
      skip_blanks();
      if (dollar && peek() == '$') {
        ++pos_;
        *dollar = true;
        skip_blanks();
        return at_end();
      }
      Item it;
      if (!parse_item(it, depth)) return false;
      items.push_back(std::move(it));
      skip_blanks();
      if (peek() == ',') {
        ++pos_;
        continue;
      }
      if (dollar && peek() == '$') continue;
      return true;
    }
  }

  bool parse_item(Item& it, int depth) {
    char c = peek();
    if (c == '"' || c == '\'') return parse_literal(it, c);
    int n = -1;
    if (is_digit(c)) {
      n = number();
      if (n < 1) return false;
      skip_blanks();
      c = peek();
    }
    if (c == '(') {
      if (depth + 1 > kMaxDepth) return false;
      ++pos_;
      it.type = Item::Type::Group;
      it.count = n < 0 ? 1 : n;
      if (!parse_list(it.children, depth + 1, nullptr)) return false;
      skip_blanks();
      if (peek() != ')') return false;
      ++pos_;
      return !it.children.empty();
    }
    c = upper(c);
    if (c == 'X') {
      ++pos_;
      it.type = Item::Type::Blanks;
      it.count = n < 0 ? 1 : n;
      return true;
    }
    if (n >= 0) return false;  // a count stands only before X or a group
    if (c == 'A') {
      ++pos_;
      it.type = Item::Type::Field;
      it.kind = 'A';
      if (is_digit(peek())) {
        it.w = number();
        return it.w >= 1;
      }
      return true;
    }
    if (c == 'I' || c == 'F' || c == 'E' || c == 'G') {
      ++pos_;
      it.type = Item::Type::Field;
      it.kind = c;
      it.w = number();
      if (it.w < 1) return false;
      if (c == 'I') return true;
      if (peek() != '.') return false;
      ++pos_;
      it.d = number();
      if (it.d < 0) return false;
      return c == 'F' || it.d >= 1;
    }
    return false;
  }

  // A literal in quotes; a doubled quote stands for one quote character.
  bool parse_literal(Item& it, char quote) {
    ++pos_;
    it.type = Item::Type::Literal;
    for (;;) {
      if (at_end()) return false;
      char c = s_[pos_++];
      if (c == quote) {
        if (peek() == quote) {
          it.text.push_back(quote);
          ++pos_;
          continue;
        }
        return true;
      }
      it.text.push_back(c);
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

std::shared_ptr<const Layout> parse_layout(std::string_view text) {
  auto layout = std::make_shared<Layout>();
  Parser parser(text);
  if (!parser.parse(*layout)) {
    layout->bad = true;
    return layout;
  }
  long width = 0;
  for (const Item& it : layout->items) width = std::min(width + pass_width(it), kMaxPassWidth + 1);
  if (width > kMaxPassWidth) {
    layout->bad = true;
    return layout;
  }
  for (std::size_t i = 0; i < layout->items.size(); ++i)
    if (layout->items[i].type == Item::Type::Group) layout->reversion = i;
  for (std::size_t i = 0; i < layout->items.size(); ++i) {
    if (holds_field(layout->items[i])) {
      layout->any_field = true;
      if (i >= layout->reversion) layout->reversion_field = true;
    }
  }
  return layout;
}

// Looks layouts up by their text without copying it first.
struct LayoutTextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

// Layouts are parsed once; the program uses a few dozen distinct ones. The
// layout used last is tried first: a table writes one layout row after row.
// The layout returned stays until the next call.
const Layout* cached_layout(std::string_view text) {
  thread_local std::unordered_map<std::string, std::shared_ptr<const Layout>, LayoutTextHash,
                                  std::equal_to<>>
      cache;
  thread_local std::string last_text;
  thread_local std::shared_ptr<const Layout> last;
  if (last && text == last_text) return last.get();
  auto found = cache.find(text);
  if (found == cache.end()) {
    if (cache.size() >= kMaxCachedLayouts) cache.clear();
    found = cache.emplace(std::string(text), parse_layout(text)).first;
  }
  last_text = text;
  last = found->second;
  return last.get();
}

std::string shortest_text(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, static_cast<std::size_t>(res.ptr - buf));
}

// A text field: at full width (w == 0), or in w columns, right-aligned when
// shorter, its first w characters when longer.
void put_text(std::string& out, std::string_view text, int w) {
  if (w == 0) {
    out.append(text);
  } else if (static_cast<int>(text.size()) >= w) {
    out.append(text.substr(0, static_cast<std::size_t>(w)));
  } else {
    out.append(static_cast<std::size_t>(w) - text.size(), ' ');
    out.append(text);
  }
}

void put_field(std::string& out, const Item& f, const Value& v) {
  if (f.kind == 'A') {
    switch (v.kind) {
      case Value::Kind::Text:
        put_text(out, v.text, f.w);
        break;
      case Value::Kind::Integer:
        put_text(out, std::to_string(v.integer), f.w);
        break;
      case Value::Kind::Real:
        put_text(out, shortest_text(v.real), f.w);
        break;
    }
    return;
  }
  if (v.kind == Value::Kind::Text) {
    out.append(static_cast<std::size_t>(f.w), '*');
    return;
  }
  bool integer = v.kind == Value::Kind::Integer;
  switch (f.kind) {
    case 'I':
      out += integer ? format_integer(v.integer, f.w) : format_integer(v.real, f.w);
      break;
    case 'F':
      out += integer ? format_fixed(v.integer, f.w, f.d) : format_fixed(v.real, f.w, f.d);
      break;
    case 'E':
      out +=
          integer ? format_exponential(v.integer, f.w, f.d) : format_exponential(v.real, f.w, f.d);
      break;
    case 'G':
      out += integer ? format_general(v.integer, f.w, f.d) : format_general(v.real, f.w, f.d);
      break;
  }
}

class Renderer {
 public:
  Renderer(std::span<const Value> values, std::string& out) : values_(values), out_(out) {}

  // Walks the items; false once a value field finds no value left (the stop).
  bool run(const std::vector<Item>& items, std::size_t from) {
    for (std::size_t i = from; i < items.size(); ++i)
      if (!run_item(items[i])) return false;
    return true;
  }
  bool values_left() const { return next_ < values_.size(); }

 private:
  bool run_item(const Item& it) {
    switch (it.type) {
      case Item::Type::Literal:
        out_ += it.text;
        return true;
      case Item::Type::Blanks:
        out_.append(static_cast<std::size_t>(it.count), ' ');
        return true;
      case Item::Type::Field:
        if (!values_left()) return false;
        put_field(out_, it, values_[next_++]);
        return true;
      case Item::Type::Group:
        for (int k = 0; k < it.count; ++k)
          if (!run(it.children, 0)) return false;
        return true;
    }
    return true;
  }

  std::span<const Value> values_;
  std::size_t next_ = 0;
  std::string& out_;
};

std::string bad_layout(std::string_view layout) {
  return "*** bad layout: " + std::string(layout) + "\n";
}

}  // namespace

void render_layout(std::string& out, std::string_view layout_text, std::span<const Value> values) {
  const Layout* layout = cached_layout(layout_text);
  const std::size_t start = out.size();
  auto bad = [&] {
    out.resize(start);
    out += bad_layout(layout_text);
  };
  if (layout->bad) return bad();
  // More values than the layout can ever take: the layout cannot serve them.
  if (!values.empty() && !layout->any_field) return bad();
  Renderer r(values, out);
  if (r.run(layout->items, 0)) {
    while (r.values_left()) {
      if (!layout->reversion_field) return bad();
      out += '\n';
      if (!r.run(layout->items, layout->reversion)) break;
    }
  }
  if (!layout->dollar) out += '\n';
}

std::string render_layout(std::string_view layout_text, std::span<const Value> values) {
  std::string out;
  render_layout(out, layout_text, values);
  return out;
}

std::string render_message(std::span<const Value> items) {
  std::string out = " ";
  for (const Value& v : items) {
    switch (v.kind) {
      case Value::Kind::Text:
        out.append(v.text);
        break;
      case Value::Kind::Integer: {
        std::string digits = std::to_string(v.integer);
        int w = std::max<int>(kMessageIntegerWidth, static_cast<int>(digits.size()));
        out += format_integer(v.integer, w);
        break;
      }
      case Value::Kind::Real:
        out += format_general(v.real, 15, 7);
        break;
    }
  }
  out += '\n';
  return out;
}

std::string format_field(std::string_view descriptor, const Value& value) {
  std::string s = render_layout(descriptor, std::span<const Value>(&value, 1));
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

std::optional<std::int64_t> read_integer(std::string_view text, int w) {
  if (w < 0) return std::nullopt;
  std::string_view field = text.substr(0, std::min(text.size(), static_cast<std::size_t>(w)));
  bool negative = false, sign_seen = false, digit_seen = false;
  std::uint64_t mag = 0;
  for (char c : field) {
    if (c == ' ') continue;
    if ((c == '+' || c == '-') && !sign_seen && !digit_seen) {
      sign_seen = true;
      negative = c == '-';
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    digit_seen = true;
    std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (mag > (UINT64_MAX - digit) / 10) return std::nullopt;
    mag = mag * 10 + digit;
  }
  if (sign_seen && !digit_seen) return std::nullopt;
  constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(INT64_MAX);
  if (negative) {
    if (mag > kMaxPositive + 1) return std::nullopt;
    return mag == kMaxPositive + 1 ? INT64_MIN : -static_cast<std::int64_t>(mag);
  }
  if (mag > kMaxPositive) return std::nullopt;
  return static_cast<std::int64_t>(mag);
}

}  // namespace curvex
