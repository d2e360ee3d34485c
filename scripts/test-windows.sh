#!/usr/bin/env bash
# The Windows build and its tests: a static cross build with mingw-w64
# (cmake/mingw-w64-x86_64.cmake) into BUILD_DIR, and the whole test suite run
# under wine through CTest's cross-compiling emulator, except the tests that
# tests/windows-skips.txt names with the reason.
#
# Wine runs in a prefix of its own inside BUILD_DIR. One wineserver is kept
# running (wineserver -p) and warmed up before anything runs under wine: the
# first program of a fresh server starts wine's services, which would inherit
# a test's pipes and hold the test until its timeout.
#
# Usage: test-windows.sh BUILD_DIR JOBS [build-only]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: test-windows.sh BUILD_DIR JOBS [build-only]}
jobs=${2:-4}
mode=${3:-test}

bash "$root/scripts/windows-deps.sh" "$build/deps"

mkdir -p "$build"
build=$(cd "$build" && pwd)
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's own start-up messages (the prefix set-up) are not the tests' output.
wineserver -p 2>/dev/null || true  # one may run already for this prefix
wine cmd /c exit >"$build/wine-warm-up.log" 2>&1 || {
  cat "$build/wine-warm-up.log" >&2
  echo "wine does not start (see above)" >&2
  exit 1
}
stop_wine() { wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCURVEX_SIMDJSON_SOURCE="$build/deps/simdjson" >/dev/null
cmake --build "$build" -j "$jobs"
[ "$mode" = build-only ] && exit 0

known=$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p')
skips=()
echo "Skipped on Windows:"
while IFS=$'\t' read -r name reason; do
  case "$name" in "" | "#"*) continue ;; esac
  grep -qxF "$name" <<<"$known" || {
    echo "tests/windows-skips.txt names $name, which is no test" >&2
    exit 1
  }
  echo "  $name: $reason"
  skips+=("$(printf '%s' "$name" | sed 's/[][\.*^$+?(){}|]/\\&/g')")
done <"$root/tests/windows-skips.txt"
exclude="^($(IFS='|'; echo "${skips[*]}"))\$"
# Under load wine now and then fails to start a test program at all (it ends
# at once, without a word): a test that fails is run once more, and fails the
# run only when it fails again. Natively (make test) every test runs once.
ctest --test-dir "$build" --output-on-failure -j "$jobs" -E "$exclude" --repeat until-pass:2
