#!/usr/bin/env bash
# Builds the Debian package as a packager would (prefix /usr, Debian's
# build flags), installs it into a scratch root and runs it from there:
# `zemra --version`, a build of the bundled demo games with the installed
# preview program and vocabulary, and every example of the manual pages
# (their lines "$ COMMAND" in ``` blocks, with /usr/ read as the scratch
# root's). Then lintian must find no error and no warning in the package,
# and appstreamcli and desktop-file-validate must accept its desktop files.
#   scripts/test-package.sh [BUILD_DIR]   (default: build-package)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-$root/build-package}")
jobs=${JOBS:-$(nproc)}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZEMRA_TESTS=OFF -DZEMRA_WERROR=ON -DZEMRA_GUI=ON \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$dir" -j "$jobs"
rm -f "$dir"/zemra_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/zemra_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Depends

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
usr="$scratch/root/usr"
mkdir "$scratch/work"
cd "$scratch/work"
# The user's data folder is left empty: the installed files must suffice.
export XDG_DATA_HOME="$scratch/xdg" PATH="$usr/bin:$PATH"
unset DISPLAY WAYLAND_DISPLAY

test "$(zemra --version)" = "zemra $(sed -n 's/^project(zemra VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
zemra build --output demo.gba --interpreter "$usr/share/zemra/zemra-preview.bin" \
  --game "$usr/share/doc/zemra/examples/demo2" --game "$usr/share/doc/zemra/examples/demo3"
zemra inspect demo.gba >/dev/null

for page in "$root"/doc/man/*.scd; do
  awk '/^```/ { inside = !inside; next } inside && /^\$ / { print substr($0, 3) }' "$page" |
    while IFS= read -r example; do
      echo "example of $(basename "$page" .scd): $example"
      (cd "$scratch/work" && bash -euc "${example//\/usr\//$usr/}" >/dev/null) ||
        { echo "FAIL: the example above does not run" >&2; exit 1; }
    done
done

appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml
desktop-file-validate "$usr"/share/applications/*.desktop
lintian --fail-on error,warning --display-info "$deb"
echo "package: all checks passed"
