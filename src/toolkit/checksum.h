// The checksums of the value arrays: xxHash's XXH3 of 64 bits, the same value
// whichever way it is computed. Where the build compiles it for AVX-512 and
// AVX2 (on x86-64 outside Windows: cmake/libraries.cmake), it is computed with
// the widest of them the processor has (chosen at run time): 64 bytes at a
// time about twice as fast as with the SSE2 code xxHash is otherwise built
// with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace curvex::toolkit {

std::uint64_t Checksum(const void* bytes, std::size_t size);

// The way Checksum takes here (for the tests).
enum class ChecksumWay { kUsual, kAvx2, kAvx512 };
ChecksumWay WayOfChecksum();

}  // namespace curvex::toolkit
