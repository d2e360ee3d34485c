# The fuzz targets: name, source, seed corpus, the libraries it needs and its
# compile definitions. Both the fuzz build (fuzz/CMakeLists.txt: libFuzzer
# binaries) and the main build (fuzz/replay.cmake: the committed inputs run in
# every test run) read this list; each defines curvex_fuzz_target its own way.
# A target's seed corpus is fuzz/corpus/<corpus>/, its regression inputs
# fuzz/regressions/<name>/. CURVEX_FUZZ_ROOT is the repository root.
curvex_fuzz_target(record record_fuzz.cpp CORPUS record LIBS curvex_console)

# The answer file reader and writer of scripted sessions.
curvex_fuzz_target(answer_file answer_file_fuzz.cpp CORPUS answer_file LIBS curvex_script)

# The summary file reader, once the toolkit is there.
if(EXISTS ${CURVEX_FUZZ_ROOT}/src/toolkit/toolkit.cpp)
  curvex_fuzz_target(summary summary_fuzz.cpp CORPUS summary LIBS curvex_toolkit)
endif()

# The whole dialogue, one target per interface kind, once the driver runs it.
if(EXISTS ${CURVEX_FUZZ_ROOT}/src/run/curvex.cpp AND EXISTS ${CURVEX_FUZZ_ROOT}/src/run/curve_loop.cpp)
  foreach(kind QELS:.dat:qels QERN:.dat:qern D-RAX:.dri:drax M-QELS:.mqf:mqels)
    string(REPLACE ":" ";" parts ${kind})
    list(GET parts 0 answer)
    list(GET parts 1 extension)
    list(GET parts 2 name)
    curvex_fuzz_target(dialogue_${name} dialogue_fuzz.cpp CORPUS dialogue_${name} LIBS curvex_run curvex_platform
      DEFINES CURVEX_FUZZ_INTERFACE="${answer}" CURVEX_FUZZ_EXTENSION="${extension}")
  endforeach()
endif()
