# Included by the main build: every fuzz target is also built with a small main
# (replay_main.cpp) that runs it over its committed seed corpus and regression
# inputs, one CTest test per target, so those inputs are checked in every test
# run and in the sanitizer build, without libFuzzer.
function(curvex_fuzz_target name source)
  cmake_parse_arguments(T "" "CORPUS" "LIBS;DEFINES" ${ARGN})
  add_executable(replay_${name} ${CMAKE_SOURCE_DIR}/fuzz/${source}
                 ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_link_libraries(replay_${name} PRIVATE ${T_LIBS})
  target_compile_definitions(replay_${name} PRIVATE ${T_DEFINES}
                             CURVEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(inputs ${CMAKE_SOURCE_DIR}/fuzz/corpus/${T_CORPUS})
  if(EXISTS ${CMAKE_SOURCE_DIR}/fuzz/regressions/${name})
    list(APPEND inputs ${CMAKE_SOURCE_DIR}/fuzz/regressions/${name})
  endif()
  add_test(NAME fuzz-replay.${name} COMMAND replay_${name} ${inputs})
endfunction()

set(CURVEX_FUZZ_ROOT ${CMAKE_SOURCE_DIR})
include(${CMAKE_SOURCE_DIR}/fuzz/targets.cmake)
