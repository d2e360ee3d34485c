# The program's libraries, shared by the main build and the fuzz build so that
# both build the same folders in the same layers. CURVEX_ROOT is the repository.

# One static library from a folder's sources: every .cpp except its tests,
# benchmarks and fuzz drivers. A folder without sources gives an interface library.
function(curvex_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CURVEX_ROOT}/${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_(test|bench|fuzz)\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CURVEX_ROOT}/src ${CURVEX_ROOT})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CURVEX_ROOT}/src ${CURVEX_ROOT})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# Calls `make` (a function taking a name, a folder and the libraries it uses)
# for every library. The layers run one way: run -> writers -> curves ->
# console; the toolkit sits behind the TK* routines that curves/ declares.
macro(curvex_libraries make)
  cmake_language(CALL ${make} curvex_console src/console)
  cmake_language(CALL ${make} curvex_toolkit toolkit curvex_console simdjson::simdjson)
  cmake_language(CALL ${make} curvex_curves src/curves curvex_toolkit curvex_console)
  cmake_language(CALL ${make} curvex_qels src/writers/qels curvex_curves)
  cmake_language(CALL ${make} curvex_mqels src/writers/mqels curvex_qels)
  cmake_language(CALL ${make} curvex_qern src/writers/qern curvex_curves)
  cmake_language(CALL ${make} curvex_drax src/writers/drax curvex_curves)
  cmake_language(CALL ${make} curvex_run src/run curvex_drax curvex_qern curvex_qels
                   curvex_mqels curvex_curves)
endmacro()
