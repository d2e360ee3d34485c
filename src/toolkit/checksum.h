// The checksums of the value arrays: xxHash's XXH3 of 64 bits, the same value
// whichever way it is computed. Where the build compiles it for AVX-512 (on
// x86-64 outside Windows: cmake/libraries.cmake) and the processor has it
// (chosen at run time), it is computed 64 bytes at a time, about twice as
// fast as with the SSE2 code xxHash is otherwise built with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace curvex::toolkit {

std::uint64_t Checksum(const void* bytes, std::size_t size);

// Whether Checksum takes the wide way here (for the tests).
bool HasWideChecksum();

}  // namespace curvex::toolkit
