# The fuzz targets: name, source, the libraries it needs and its compile
# definitions. Both the fuzz build (fuzz/CMakeLists.txt: libFuzzer binaries)
# and the main build (fuzz/replay.cmake: the committed inputs run in every test
# run) read this list; each defines curvex_fuzz_target its own way.
# A target's seed corpus is fuzz/corpus/<corpus>/, its regression inputs
# fuzz/regressions/<name>/.
curvex_fuzz_target(record record_fuzz.cpp CORPUS record LIBS curvex_console)
