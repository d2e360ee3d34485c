#!/usr/bin/env bash
# Installs the Debian packages CURVEX needs to build and test, when they are
# missing: as root with apt-get, otherwise by telling which to install.
set -euo pipefail
packages=(g++ cmake ninja-build make python3 libsimdjson-dev libxxhash-dev pkg-config libgtest-dev libcli11-dev libfast-float-dev gfortran "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Please install these Debian packages first: ${missing[*]}" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
