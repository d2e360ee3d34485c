#!/usr/bin/env bash
# What the Windows cross build needs, beside the packages of install-deps.sh:
# the mingw-w64 cross compiler and wine (installed when missing), and
# simdjson's source (scripts/simdjson-source.sh).
#
# Usage: windows-deps.sh DEPS_DIR   (prints nothing but progress; the source
# folder ends up at DEPS_DIR/simdjson)
set -euo pipefail
deps_dir=${1:?usage: windows-deps.sh DEPS_DIR}
here=$(cd "$(dirname "$0")" && pwd)

bash "$here/install-deps.sh" g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 \
  dpkg-dev zip unzip
bash "$here/simdjson-source.sh" "$deps_dir"
