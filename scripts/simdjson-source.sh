#!/usr/bin/env bash
# simdjson's source, for the builds that link it in (the Windows cross build and
# the self-contained Linux build): Debian ships it only as a source package
# (libsimdjson-dev has the header and the shared library). The source is
# fetched once into DEPS_DIR with `apt-get source`; for that one call a deb-src
# entry is added to apt's sources and removed again afterwards, whatever happens.
#
# Usage: simdjson-source.sh DEPS_DIR   (prints nothing but progress; the source
# folder ends up at DEPS_DIR/simdjson)
set -euo pipefail
deps_dir=${1:?usage: simdjson-source.sh DEPS_DIR}
here=$(cd "$(dirname "$0")" && pwd)

bash "$here/install-deps.sh" dpkg-dev
mkdir -p "$deps_dir"
deps_dir=$(cd "$deps_dir" && pwd)
[ -f "$deps_dir/simdjson/singleheader/simdjson.cpp" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "simdjson's source is fetched with apt-get source, which needs a deb-src entry:" >&2
  echo "  run this as root once, or unpack simdjson's Debian source into $deps_dir/simdjson" >&2
  exit 1
fi

entry=/etc/apt/sources.list.d/curvex-simdjson-src.sources
cleanup() {
  rm -f "$entry"
  apt-get update -qq -o DPkg::Lock::Timeout=600 >/dev/null 2>&1 || true
}
trap cleanup EXIT
# The same archive and suite as the binary packages, for source packages only.
uri=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
cat >"$entry" <<SRC
Types: deb-src
URIs: ${uri:-http://deb.debian.org/debian}
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
echo "Fetching simdjson's Debian source into $deps_dir"
apt-get update -qq -o DPkg::Lock::Timeout=600
work=$(mktemp -d "$deps_dir/fetch.XXXXXX")
chmod 755 "$work"  # apt fetches as its own user
(cd "$work" && apt-get source -qq simdjson >/dev/null)
unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'simdjson-*' | head -n 1)
[ -n "$unpacked" ] && [ -f "$unpacked/singleheader/simdjson.cpp" ] || {
  echo "apt-get source simdjson gave no singleheader/simdjson.cpp" >&2
  exit 1
}
rm -rf "$deps_dir/simdjson"
mv "$unpacked" "$deps_dir/simdjson"
rm -rf "$work"
