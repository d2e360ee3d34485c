#include <cstdlib>
#include <iostream>
#include <new>

#include "console/console.h"
#include "run/curvex.h"

int main() {
  // Binary streams: CURVEX writes the system's line end itself, and reads
  // answers ending in CR LF or LF alike.
  curvex::UseBinaryStandardStreams();
  std::ios::sync_with_stdio(false);
  try {
    curvex::Console console(std::cin, std::cout, curvex::SystemLineEnd());
    return curvex::RunCurvex(console);
  } catch (const std::bad_alloc&) {
    // Memory ran out (under a limit, or for a file far beyond what the
    // machine holds): say so rather than abort without a word.
    std::cout.flush();
    std::cerr << "curvex: out of memory" << std::endl;
    return EXIT_FAILURE;
  }
}
