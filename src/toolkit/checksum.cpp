#include "toolkit/checksum.h"

#include <xxhash.h>

namespace curvex::toolkit {

#if defined(CURVEX_AVX512_FILES)
std::uint64_t ChecksumAvx512(const void* bytes, std::size_t size);  // checksum_avx512.cpp
#endif

bool HasWideChecksum() {
#if defined(CURVEX_AVX512_FILES)
  static const bool has = __builtin_cpu_supports("avx512f");
  return has;
#else
  return false;
#endif
}

std::uint64_t Checksum(const void* bytes, std::size_t size) {
#if defined(CURVEX_AVX512_FILES)
  if (HasWideChecksum()) return ChecksumAvx512(bytes, size);
#endif
  return XXH3_64bits(bytes, size);
}

}  // namespace curvex::toolkit
