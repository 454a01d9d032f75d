#!/usr/bin/env bash
# Installs the Debian packages the project needs, when they are missing.
# As root it runs apt-get; otherwise it prints the line to run.
#   scripts/packages.sh build   what building and running the tool needs
#   scripts/packages.sh test    that, plus what the tests and fuzzers need
set -euo pipefail
packages=(cmake ninja-build g++ qt6-base-dev fonts-dejavu-core libpng-dev libmgba-dev gcc-arm-none-eabi libnewlib-arm-none-eabi)
if [ "${1:-build}" = test ]; then
  packages+=(libgtest-dev clang libclang-rt-14-dev)
fi
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi
