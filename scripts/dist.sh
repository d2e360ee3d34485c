#!/usr/bin/env bash
# The release packages in dist/:
#   curvex-<version>-windows-x86_64.zip     curvex.exe and curvex-check.exe (static
#                                           mingw-w64 build), README, docs, the example run
#   curvex-<version>-linux-x86_64.tar.gz    curvex and curvex-check (self-contained release
#                                           build: they need only the C library), the same
# Each package is unpacked again into a scratch folder and tried there: the session of
# tests/sessions/qels-example-run on the package's own example run, the Windows one
# under wine. A package that fails its try, or Linux programs that need a shared
# library beside the C library's, are removed.
#
# Usage: dist.sh JOBS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-4}
cd "$root"
version=$(sed -n 's/^project(curvex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
mkdir -p dist build-dist

# The builds: Linux in build-dist/linux, Windows in build-windows (the test build's).
# simdjson's source is fetched once, where the Windows build finds it too.
bash scripts/simdjson-source.sh build-windows/deps
cmake -S . -B build-dist/linux -G Ninja -DCMAKE_BUILD_TYPE=Release -DCURVEX_SELF_CONTAINED=ON \
  -DCURVEX_SIMDJSON_SOURCE="$root/build-windows/deps/simdjson" >/dev/null
cmake --build build-dist/linux -j "$jobs" --target curvex curvex-check
bash scripts/test-windows.sh build-windows "$jobs" build-only

# Lays out one package folder: the programs, then what both packages share.
stage() {
  local folder=$1
  shift
  rm -rf "$folder"
  mkdir -p "$folder/docs" "$folder/examples"
  cp "$@" "$folder/"
  for program in "$@"; do
    # The packaged programs without their debugging symbols.
    case "$program" in
      *.exe) x86_64-w64-mingw32-strip "$folder/$(basename "$program")" ;;
      *) strip "$folder/$(basename "$program")" ;;
    esac
  done
  cp README.md "$folder/"
  cp docs/*.md "$folder/docs/"
  cp examples/* "$folder/examples/"
}

# Tries an unpacked package: the example run's QELS session, compared byte for byte
# (run_session.py folds the Windows line ends and paths when an emulator is named).
try_package() {
  local unpacked=$1 program=$2 emulator=$3
  local case_dir
  case_dir=$(mktemp -d "$root/build-dist/try-$program.XXXXXX")
  cp tests/sessions/qels-example-run/answers.txt "$case_dir/"
  cp -r tests/sessions/qels-example-run/expected "$case_dir/"
  cp -r "$unpacked/examples" "$case_dir/run"
  local status=0
  CURVEX_EMULATOR=$emulator python3 tests/sessions/run_session.py "$unpacked/$program" \
    "$case_dir" || status=$?
  rm -rf "$case_dir"
  return $status
}

linux=curvex-$version-linux-x86_64
windows=curvex-$version-windows-x86_64
rm -f "dist/$linux.tar.gz" "dist/$windows.zip"

# The Linux programs run where neither simdjson nor a newer C++ runtime is installed.
for program in build-dist/linux/curvex build-dist/linux/curvex-check; do
  needed=$(objdump -p "$program" | sed -n 's/^ *NEEDED *//p' | grep -v -x -E 'libc\.so\.6|libm\.so\.6|ld-linux-x86-64\.so\.2' || true)
  if [ -n "$needed" ]; then
    echo "$program needs shared libraries beside the C library's: $needed" >&2
    exit 1
  fi
done
stage "build-dist/$linux" build-dist/linux/curvex build-dist/linux/curvex-check
tar -C build-dist -czf "dist/$linux.tar.gz" "$linux"
stage "build-dist/$windows" build-windows/curvex.exe build-windows/curvex-check.exe
(cd build-dist && zip -qr "../dist/$windows.zip" "$windows")

scratch=$(mktemp -d "$root/build-dist/unpacked.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
tar -C "$scratch" -xzf "dist/$linux.tar.gz"
try_package "$scratch/$linux" curvex "" || {
  rm -f "dist/$linux.tar.gz"
  echo "dist/$linux.tar.gz fails the example run: removed" >&2
  exit 1
}
unzip -q "dist/$windows.zip" -d "$scratch"
export WINEPREFIX="$root/build-windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -p 2>/dev/null || true  # one may run already for this prefix
wine cmd /c exit >/dev/null 2>&1
status=0
try_package "$scratch/$windows" curvex.exe "$(command -v wine)" || status=$?
wineserver -k 2>/dev/null || true
if [ $status -ne 0 ]; then
  rm -f "dist/$windows.zip"
  echo "dist/$windows.zip fails the example run: removed" >&2
  exit 1
fi
echo "dist/$linux.tar.gz and dist/$windows.zip: both pass the example run"
ls -l dist/
