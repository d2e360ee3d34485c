// XXH3 compiled for AVX-512. The build compiles this file, and only this one,
// with -mavx512f (where it compiles it at all), and Checksum calls it only
// on a processor that has AVX-512. Its xxHash is private to it
// (XXH_INLINE_ALL), so that no code compiled here serves the rest of the
// program.
#include <cstddef>
#include <cstdint>

// GCC 12 takes the undefined vectors of its AVX-512 intrinsics for
// uninitialised ones, where they are inlined: in the whole of this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace curvex::toolkit {

std::uint64_t ChecksumAvx512(const void* bytes, std::size_t size) {
  static_assert(XXH_VECTOR == XXH_AVX512, "this file is compiled with -mavx512f");
  return XXH3_64bits(bytes, size);
}

}  // namespace curvex::toolkit
