#include <iostream>

#include "console/console.h"
#include "run/curvex.h"

int main() {
  // Binary streams: CURVEX writes the system's line end itself, and reads
  // answers ending in CR LF or LF alike.
  curvex::UseBinaryStandardStreams();
  std::ios::sync_with_stdio(false);
  curvex::Console console(std::cin, std::cout, curvex::SystemLineEnd());
  return curvex::RunCurvex(console);
}
