# Quick start: `make demo` builds CURVEX and starts it on the bundled example run;
# `make test` builds it and runs every test.
JOBS ?= $(shell nproc)

.PHONY: deps browser-deps build test build-sanitize test-sanitize build-fuzz fuzz fuzz-ci demo clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build -j $(JOBS)

# The report's browser test renders pages with headless Chromium: installed here
# when it can be; without it that one test is skipped and says why.
browser-deps:
	@bash scripts/install-deps.sh chromium fonts-dejavu-core || \
	  echo "(Chromium is not installed: the report's browser test will be skipped)"

test: build browser-deps
	@ctest --test-dir build --output-on-failure -j $(JOBS)

build-sanitize: deps
	@cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCURVEX_SANITIZE=ON >/dev/null
	@cmake --build build-sanitize -j $(JOBS)

# The same tests in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: build-sanitize browser-deps
	@ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# Fuzzing: the libraries again with clang, libFuzzer and the sanitizers
# (fuzz/CMakeLists.txt); every target runs FUZZ_SECONDS in turn, fuzz-ci a
# minute each. Findings stay in build-fuzz/artifacts/.
FUZZ_SECONDS ?= 180
build-fuzz:
	@bash scripts/install-deps.sh clang libclang-rt-14-dev
	@cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

fuzz: build-fuzz
	@bash fuzz/run_fuzzers.sh build-fuzz $(FUZZ_SECONDS)

fuzz-ci: build-fuzz
	@bash fuzz/run_fuzzers.sh build-fuzz 60

# Starts CURVEX in a scratch copy of examples/, so the bundled run is never changed.
demo: build
	@scratch=$$(mktemp -d -t curvex-demo.XXXXXX) && cp -r examples/. "$$scratch" && \
	  echo "(scratch directory: $$scratch)" && cd "$$scratch" && "$(CURDIR)/build/curvex"

# Benchmarks of large runs, no part of the tests: a release build of its own,
# generated summary files of about 10, 100 and 500 MB kept in it for later runs,
# and a report of every figure against its target (bench/run_bench.py).
.PHONY: bench
bench:
	@bash scripts/install-deps.sh libbenchmark-dev time
	@cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCURVEX_BENCH=ON >/dev/null
	@cmake --build build-release -j $(JOBS) --target curvex make_large_summary curvex_bench
	@python3 bench/run_bench.py --build build-release

clean:
	rm -rf build build-sanitize build-fuzz
