// XXH3 compiled for AVX2, as checksum_avx512.cpp is for AVX-512: the build
// compiles this file, and only this one, with -mavx2 (where it compiles it at
// all), and Checksum calls it only on a processor that has AVX2 and not
// AVX-512. Its xxHash is private to it (XXH_INLINE_ALL).
#include <cstddef>
#include <cstdint>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace curvex::toolkit {

std::uint64_t ChecksumAvx2(const void* bytes, std::size_t size) {
  static_assert(XXH_VECTOR == XXH_AVX2, "this file is compiled with -mavx2");
  return XXH3_64bits(bytes, size);
}

}  // namespace curvex::toolkit
