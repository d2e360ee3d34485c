# Quick start: `make demo` builds CURVEX and starts it on the bundled example run;
# `make test` builds it and runs every test.
JOBS ?= $(shell nproc)
# WERROR=ON turns compiler warnings into errors (CI builds that way).
WERROR ?= OFF

.PHONY: deps browser-deps build test build-sanitize test-sanitize build-fuzz fuzz fuzz-ci demo clean \
	tidy coverage build-windows test-windows dist

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCURVEX_WERROR=$(WERROR) >/dev/null
	@cmake --build build -j $(JOBS)

# The report's browser test renders pages with headless Chromium: installed here
# when it can be; without it that one test is skipped and says why.
browser-deps:
	@bash scripts/install-deps.sh chromium fonts-dejavu-core || \
	  echo "(Chromium is not installed: the report's browser test will be skipped)"

test: build browser-deps
	@ctest --test-dir build --output-on-failure -j $(JOBS)

build-sanitize: deps
	@cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCURVEX_SANITIZE=ON -DCURVEX_WERROR=$(WERROR) >/dev/null
	@cmake --build build-sanitize -j $(JOBS)

# The same tests in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: build-sanitize browser-deps
	@ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# Windows: a static cross build with mingw-w64 in build-windows/ (curvex.exe,
# curvex-check.exe), and the whole test suite under wine but for the few tests
# that tests/windows-skips.txt names with the reason (scripts/test-windows.sh).
# Installs the cross compiler and wine, and fetches simdjson's source once.
build-windows: deps
	@bash scripts/test-windows.sh build-windows $(JOBS) build-only

test-windows: deps
	@bash scripts/test-windows.sh build-windows $(JOBS)

# The packages of a release in dist/: curvex-<version>-windows-x86_64.zip and
# curvex-<version>-linux-x86_64.tar.gz, each unpacked and tried on the example
# run (scripts/dist.sh).
dist: deps
	@bash scripts/dist.sh $(JOBS)

# Fuzzing: the libraries again with clang, libFuzzer and the sanitizers
# (fuzz/CMakeLists.txt); every target runs FUZZ_SECONDS in turn, fuzz-ci a
# minute each. Findings stay in build-fuzz/artifacts/.
FUZZ_SECONDS ?= 180
build-fuzz:
	@bash scripts/install-deps.sh clang libclang-rt-14-dev
	@cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCURVEX_WERROR=$(WERROR) >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

fuzz: build-fuzz
	@bash fuzz/run_fuzzers.sh build-fuzz $(FUZZ_SECONDS)

fuzz-ci: build-fuzz
	@bash fuzz/run_fuzzers.sh build-fuzz 60

# Starts CURVEX in a scratch copy of examples/, so the bundled run is never changed.
demo: build
	@scratch=$$(mktemp -d -t curvex-demo.XXXXXX) && cp -r examples/. "$$scratch" && \
	  echo "(scratch directory: $$scratch)" && cd "$$scratch" && "$(CURDIR)/build/curvex"

# Benchmarks of large runs, no part of the tests: a self-contained release build
# of its own, as the Linux package is (scripts/dist.sh),
# generated summary files of about 10, 100, 500 and 2000 MB kept in it for later
# runs (about 2.6 GB of disk), every figure back to back and after an idle pause,
# and a report of every figure against its target (bench/run_bench.py).
.PHONY: bench
bench:
	@bash scripts/install-deps.sh libbenchmark-dev
	@bash scripts/simdjson-source.sh build-release/deps
	@cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCURVEX_BENCH=ON \
	  -DCURVEX_SELF_CONTAINED=ON -DCURVEX_SIMDJSON_SOURCE=$(CURDIR)/build-release/deps/simdjson >/dev/null
	@cmake --build build-release -j $(JOBS) --target curvex make_large_summary curvex_bench session_timer
	@python3 bench/run_bench.py --build build-release

# clang-tidy with the checks of .clang-tidy over the project's sources (src/,
# tools/ and the test support they include); any finding fails the target.
tidy:
	@bash scripts/install-deps.sh clang-tidy
	@cmake -S . -B build-tidy -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	@run-clang-tidy -p build-tidy -quiet -j $(JOBS) "$(CURDIR)/(src|tools)/"

# Line and branch coverage of the whole test suite (gcov, lcov): the report of
# the program's own sources, without the tests, in build-coverage/report/
# (index.html), the data in build-coverage/coverage.info. No threshold.
LCOV = lcov --quiet --rc lcov_branch_coverage=1
coverage:
	@bash scripts/install-deps.sh lcov
	@cmake -S . -B build-coverage -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCURVEX_COVERAGE=ON \
	  -DCURVEX_WERROR=$(WERROR) >/dev/null
	@cmake --build build-coverage -j $(JOBS)
	@$(LCOV) --zerocounters --directory build-coverage
	@rm -rf build-coverage/uncounted && mkdir -p build-coverage/uncounted
	@ctest --test-dir build-coverage --output-on-failure -j $(JOBS) >build-coverage/ctest.log || \
	  { cat build-coverage/ctest.log; exit 1; }
	@tail -n 3 build-coverage/ctest.log
	@rm -rf build-coverage/uncounted
	@$(LCOV) --capture --directory build-coverage --output-file build-coverage/all.info \
	  2>build-coverage/lcov.log
	@$(LCOV) --extract build-coverage/all.info '$(CURDIR)/src/*' '$(CURDIR)/tools/*' \
	  '$(CURDIR)/build-coverage/layers/*' --output-file build-coverage/own.info
	@# Headers seen through a library's include folder are counted as the source files they are.
	@sed -E 's|^SF:$(CURDIR)/build-coverage/layers/[^/]+/|SF:$(CURDIR)/src/|' build-coverage/own.info \
	  >build-coverage/merged.info
	@$(LCOV) --add-tracefile build-coverage/merged.info --output-file build-coverage/merged.info
	@$(LCOV) --remove build-coverage/merged.info '*_test.cpp' --output-file build-coverage/coverage.info
	@rm -rf build-coverage/report
	@genhtml --quiet --branch-coverage --output-directory build-coverage/report \
	  build-coverage/coverage.info
	@lcov --rc lcov_branch_coverage=1 --summary build-coverage/coverage.info 2>&1 | \
	  grep -E "lines|functions|branches"
	@echo "Report: build-coverage/report/index.html"

clean:
	rm -rf build build-sanitize build-fuzz build-tidy build-coverage build-windows build-dist dist
