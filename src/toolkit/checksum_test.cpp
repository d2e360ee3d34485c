#include "toolkit/checksum.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <cstdint>
#include <random>
#include <vector>

namespace curvex::toolkit {
namespace {

// The checksums of the file's arrays are kept in the index and compared when
// the arrays are read again: whichever way this processor computes them, they
// are xxHash's XXH3 of 64 bits, for every length and from any byte on.
TEST(Checksum, IsXxh3WhicheverWayItIsComputed) {
  std::mt19937_64 random(3);
  std::vector<char> bytes(70000);
  for (char& b : bytes) b = static_cast<char>(random());
  std::vector<std::size_t> sizes;
  for (std::size_t n = 0; n <= 1100; ++n) sizes.push_back(n);
  for (std::size_t n : {4095, 4096, 4097, 65536, 69999}) sizes.push_back(n);
  for (std::size_t size : sizes)
    for (std::size_t start : {std::size_t{0}, std::size_t{1}, std::size_t{63}}) {
      if (start + size > bytes.size()) continue;
      const std::uint64_t expected = XXH3_64bits(bytes.data() + start, size);
      ASSERT_EQ(Checksum(bytes.data() + start, size), expected) << size << " from " << start;
    }
  if (WayOfChecksum() == ChecksumWay::kUsual)
    GTEST_SKIP() << "no AVX2 or AVX-512 here: only the usual way was compared";
}

}  // namespace
}  // namespace curvex::toolkit
