#!/usr/bin/env bash
# Installs the Debian packages the project needs, when they are missing.
# As root it runs apt-get; otherwise it prints the line to run.
#   scripts/packages.sh zemra   only what building and running the
#                               command-line tool zemra needs (the build
#                               says what each missing package leaves out)
#   scripts/packages.sh build   what building and running the tool needs
#   scripts/packages.sh test    that, plus what the tests and fuzzers need
#               (and the package's checks: dpkg-dev, lintian, appstream,
#               desktop-file-utils, and zsh and fish for their completion)
#   scripts/packages.sh windows what cross-building zemra.exe and
#                               zemra-inject.exe, their tests (GoogleTest
#                               from source, the header-only JSON library
#                               from Debian's own package) and the zip
#                               needs, and Wine
#                               with a display (Xvfb) to run them
set -euo pipefail
case "${1:-build}" in
  zemra) packages=(cmake ninja-build g++ libpng-dev nlohmann-json3-dev libcli11-dev) ;;
  build) packages=(cmake ninja-build g++ nlohmann-json3-dev libcli11-dev qt6-base-dev fonts-dejavu-core libpng-dev libmgba-dev gcc-arm-none-eabi
                   libnewlib-arm-none-eabi scdoc) ;;
  test) packages=(cmake ninja-build g++ nlohmann-json3-dev libcli11-dev qt6-base-dev fonts-dejavu-core libpng-dev libmgba-dev gcc-arm-none-eabi
                  libnewlib-arm-none-eabi scdoc libgtest-dev clang libclang-rt-14-dev
                  dpkg-dev lintian appstream desktop-file-utils zsh fish) ;;
  windows) packages=(cmake ninja-build g++-mingw-w64-x86-64-posix googletest libz-mingw-w64-dev nlohmann-json3-dev libcli11-dev wine wine64 zip unzip xvfb xauth) ;;
  *) echo "usage: $0 zemra|build|test|windows" >&2; exit 2 ;;
esac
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
