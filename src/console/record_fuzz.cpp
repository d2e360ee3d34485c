// Fuzz target for the layout interpreter, the number fields and the integer
// reader: any bytes as a layout, with values taken from the input too. Build
// with clang, e.g.
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc \
//     src/console/record_fuzz.cpp src/console/record.cpp src/console/number_fields.cpp
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/number_fields.h"
#include "console/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  // The first byte picks the values, the next eight make a number for them.
  std::uint8_t pick = data[0];
  std::int64_t bits;
  std::memcpy(&bits, data + 1, sizeof bits);
  double real;
  std::memcpy(&real, data + 1, sizeof real);
  std::string_view layout(reinterpret_cast<const char*>(data + 9), size - 9);

  std::vector<curvex::Value> values;
  for (int i = 0; i < (pick & 7); ++i) {
    switch ((pick >> 3) % 3 + i) {
      case 0: values.emplace_back(bits); break;
      case 1: values.emplace_back(real); break;
      default: values.emplace_back(layout.substr(0, i)); break;
    }
  }
  std::string out = curvex::render_layout(layout, values);
  if (out.size() > 64u * 1024 * 1024) __builtin_trap();
  curvex::format_field(layout, curvex::Value(real));
  curvex::read_integer(layout, pick);

  int w = pick % 40, d = (pick / 40) % 12;
  for (const std::string& field :
       {curvex::format_fixed(real, w, d), curvex::format_exponential(real, w, d),
        curvex::format_general(real, w, d), curvex::format_integer(bits, w),
        curvex::format_integer(real, w), curvex::format_general(bits, w, d)}) {
    if (field.size() != static_cast<std::size_t>(w)) __builtin_trap();
  }
  return 0;
}
