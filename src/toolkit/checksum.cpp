/*
 * Computes the XXH3 checksum by the widest vector code that is both built in and supported by the
 * processor, falling back to the xxHash call made here.
 */
#include "toolkit/checksum.h"

#include <xxhash.h>

namespace curvex::toolkit {

#if defined(CURVEX_AVX512_FILES)
std::uint64_t ChecksumAvx512(const void* bytes, std::size_t size);  // checksum_avx512.cpp
#endif
#if defined(CURVEX_AVX2_FILES)
std::uint64_t ChecksumAvx2(const void* bytes, std::size_t size);  // checksum_avx2.cpp
#endif

ChecksumWay WayOfChecksum() {
  // The processor is asked once, on the first call; later calls reuse the answer.
  static const ChecksumWay way = [] {
#if defined(CURVEX_AVX512_FILES)
    // Tested before AVX2, since a processor with AVX-512 normally reports both.
    if (__builtin_cpu_supports("avx512f")) return ChecksumWay::kAvx512;
#endif
#if defined(CURVEX_AVX2_FILES)
    if (__builtin_cpu_supports("avx2")) return ChecksumWay::kAvx2;
#endif
    return ChecksumWay::kUsual;
  }();
  return way;
}

std::uint64_t Checksum(const void* bytes, std::size_t size) {
  switch (WayOfChecksum()) {
#if defined(CURVEX_AVX512_FILES)
    case ChecksumWay::kAvx512:
      return ChecksumAvx512(bytes, size);
#endif
#if defined(CURVEX_AVX2_FILES)
    case ChecksumWay::kAvx2:
      return ChecksumAvx2(bytes, size);
#endif
    default:
      return XXH3_64bits(bytes, size);
  }
}

}  // namespace curvex::toolkit
