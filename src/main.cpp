#include <iostream>

#include "console/console.h"
#include "run/curvex.h"

int main() {
  std::ios::sync_with_stdio(false);
  curvex::Console console(std::cin, std::cout);
  return curvex::RunCurvex(console);
}
