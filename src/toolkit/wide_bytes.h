// Whether the scans of the summary check that take 64 bytes at a time
// (AVX-512) or 32 (AVX2), chosen at run time by what the processor has, are
// compiled: they need the compiler's per-function targets on x86-64, and a
// system that aligns the stack for the wide registers they may spill
// (Windows' does not). Elsewhere the scans of 16 bytes at a time (SSE2) do
// the work.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
#define CURVEX_WIDE_BYTES 1
#include <immintrin.h>
#endif
