/*
 * Walks the JSON text once from front to back and notes the byte offset of each string member
 * inside a block, curve or profile. The methods share one cursor, i_, and each leaves it behind
 * what it has read. members() and entries() call each other to go one level down, carrying the
 * address so far; values that lead no further are passed over by skip_value().
 */
#include "check/text_places.h"

namespace curvex::check {

namespace {

class Walker {
 public:
  explicit Walker(std::string_view json) : s_(json) {}

  // Offsets count from the start of the text, byte order mark included, so they are file offsets.
  // The result is moved out, so a Walker serves one run.
  std::map<TextAddress, std::uint64_t> run() {
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;  // a byte order mark
    skip_blank();
    if (at('{')) members(Level::kFile, {});
    return std::move(found_);
  }

 private:
  enum class Level { kFile, kBlock, kCurve, kProfile, kOther };

  bool at(char c) const { return i_ < s_.size() && s_[i_] == c; }
  void skip_blank() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
      ++i_;
  }
  // The string at i_ (its quote), without unescaping; i_ moves past it.
  std::string_view string() {
    const std::size_t start = ++i_;
    while (i_ < s_.size() && s_[i_] != '"') i_ += s_[i_] == '\\' ? 2 : 1;
    // An escape at the very end can carry i_ past the text by one, hence the min().
    const std::string_view out = s_.substr(start, std::min(i_, s_.size()) - start);
    ++i_;
    return out;
  }
  void skip_value() {
    skip_blank();
    if (at('"')) {
      string();
      return;
    }
    if (at('{') || at('[')) {
      int depth = 0;
      while (i_ < s_.size()) {
        const char c = s_[i_];
        // Strings are passed over whole, so a bracket inside one does not change the depth.
        if (c == '"') {
          string();
          continue;
        }
        ++i_;
        if (c == '{' || c == '[') ++depth;
        if ((c == '}' || c == ']') && --depth == 0) return;
      }
      return;
    }
    while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != ']') ++i_;
  }
  // The entries of an array of objects at the next level.
  void entries(Level level, TextAddress address) {
    ++i_;  // [
    std::ptrdiff_t n = 0;
    for (;;) {
      skip_blank();
      if (i_ >= s_.size() || at(']')) break;
      if (at(',')) {
        ++i_;
        continue;
      }
      TextAddress a = address;
      if (level == Level::kBlock) a.block = n;
      if (level == Level::kCurve) a.curve = n;
      if (level == Level::kProfile) a.profile = n;
      // Every entry counts, objects or not, so n stays the position in the array.
      ++n;
      if (at('{'))
        members(level, a);
      else
        skip_value();
    }
    ++i_;
  }
  void members(Level level, const TextAddress& address) {
    ++i_;  // {
    for (;;) {
      skip_blank();
      if (i_ >= s_.size() || at('}')) break;
      if (at(',')) {
        ++i_;
        continue;
      }
      if (!at('"')) {
        ++i_;
        continue;
      }
      const std::string_view name = string();
      skip_blank();
      if (at(':')) ++i_;
      skip_blank();
      // Names count only at their own level: a "blocks" array inside another member of the file is
      // skipped with that member.
      if (level == Level::kFile && name == "blocks" && at('[')) {
        entries(Level::kBlock, address);
      } else if (level == Level::kBlock && name == "hcurves" && at('[')) {
        entries(Level::kCurve, address);
      } else if (level == Level::kCurve && name == "properties" && at('[')) {
        entries(Level::kProfile, address);
      } else if (level != Level::kFile && level != Level::kOther && at('"')) {
        TextAddress a = address;
        a.member = std::string(name);
        // i_ still stands at the opening quote here; string() moves it on afterwards. If a name is
        // repeated in one object, emplace keeps the first place.
        found_.emplace(std::move(a), i_);
        string();
      } else {
        skip_value();
      }
    }
    ++i_;
  }

  std::string_view s_;
  std::size_t i_ = 0;
  std::map<TextAddress, std::uint64_t> found_;
};

}  // namespace

std::map<TextAddress, std::uint64_t> FindTextPlaces(std::string_view json) {
  return Walker(json).run();
}

}  // namespace curvex::check
