// How CURVEX ends when memory runs out: one line on standard error, the
// failure status, whichever thread meets it first.
#pragma once

namespace curvex {

[[noreturn]] void EndOutOfMemory();

}  // namespace curvex
