#!/usr/bin/env bash
# Cross-builds the tools for 64-bit Windows with mingw-w64: zemra.exe, the
# desktop window zemra-inject.exe (native Win32), their unit tests and the
# bundled vocab.bin (compiled by zemra.exe under Wine), all linked
# statically. Then packs zemra-windows.zip: zemra-inject.exe, zemra.exe,
# vocab.bin, README.txt (packaging/windows), LICENSE.txt, the demo games
# and, when the build has it, the console preview program zemra-preview.bin.
#   scripts/build-windows.sh [BUILD_DIR]   (default build-windows)
#   ZEMRA_AGI_GAMES_DIR  the real game folders for the tests, when present
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build-windows}" && cd "${1:-$root/build-windows}" && pwd)
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
"$root/scripts/packages.sh" windows

ZEMRA_WINE_PREFIX="$build/wineprefix"
source "$root/scripts/wine-env.sh"
start_wine
trap stop_wine EXIT

games="${ZEMRA_AGI_GAMES_DIR:-$root/../shared/agi-games}"
games_option=()
# The tests read the games through Wine's drive Z:, which is the root.
[ -d "$games" ] && games_option=(-DZEMRA_AGI_GAMES_DIR="Z:$(cd "$games" && pwd)")

echo "== Windows cross build"
# Line tables only: the zip's programs are stripped, and full debug
# information took a quarter of the compile time.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DZEMRA_GUI=ON -DZEMRA_TESTS=ON -DZEMRA_WERROR=ON -DZEMRA_GTEST_SOURCE_DIR=/usr/src/googletest "${games_option[@]}" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build "$build" -j "$jobs"

# Static linking leaves only the system's own DLLs to import.
for exe in zemra.exe zemra-inject.exe; do
  imports=$(x86_64-w64-mingw32-objdump -p "$build/$exe" | sed -n 's/^\s*DLL Name: //p')
  echo "$exe imports: $(echo $imports)"
  if echo "$imports" | grep -qiE '^lib|stdc|gcc|pthread'; then
    echo "$exe needs a DLL of the compiler's: $imports" >&2
    exit 1
  fi
  # What Explorer shows of the file: the icon (group icon, type 14), the
  # version (16) with the project's, and the manifest (24) with long paths.
  types=$(x86_64-w64-mingw32-objdump -p "$build/$exe" | sed -n '/The .rsrc Resource Directory section/,$p' |
    sed -n 's/^[0-9a-f]\{3\}   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p' | tr '\n' ' ')
  for type in e 10 18; do
    case " $types" in *" $type "*) ;; *) echo "$exe lacks resource type 0x$type (has: $types)" >&2; exit 1 ;; esac
  done
  product_version=$(strings -el -n 3 "$build/$exe" | sed -n '/^ProductVersion$/{n;p}')
  [ "$product_version" = "$(sed -n 's/^project(zemra VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" ] ||
    { echo "$exe: its version resource gives version \"$product_version\"" >&2; exit 1; }
  grep -q longPathAware "$build/$exe" || { echo "$exe: its manifest is not long-path aware" >&2; exit 1; }
done

echo "== zemra-windows.zip"
stage="$build/zip"
rm -rf "$stage" "$build/zemra-windows.zip"
mkdir -p "$stage"
x86_64-w64-mingw32-strip -o "$stage/zemra.exe" "$build/zemra.exe"
x86_64-w64-mingw32-strip -o "$stage/zemra-inject.exe" "$build/zemra-inject.exe"
cp "$build/vocab.bin" "$stage/"
# Notepad of older Windows shows only CR LF line ends as lines.
sed 's/$/\r/' "$root/packaging/windows/README.txt" >"$stage/README.txt"
sed 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
# The demo games, which the README's examples build.
mkdir "$stage/demo"
cp -r "$build/demo/demo2" "$build/demo/demo3" "$stage/demo/"
for preview in "$build/zemra-preview.bin" "$root/build/zemra-preview.bin"; do
  if [ -f "$preview" ]; then
    cp "$preview" "$stage/"
    break
  fi
done
(cd "$stage" && zip -q -X -r "$build/zemra-windows.zip" ./*)
unzip -l "$build/zemra-windows.zip"

# The zip as a Windows user gets it: zemra.exe answers /? and --version,
# and the README's commands that need only the zip run as written, from
# the folder it was unpacked into.
echo "== zemra-windows.zip: the README's commands under Wine"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"; stop_wine' EXIT
unzip -q "$build/zemra-windows.zip" -d "$unpacked"
cd "$unpacked"
wine zemra.exe /? | grep -q "Usage:" || { echo "zemra.exe /? does not print the help" >&2; exit 1; }
version=$(wine zemra.exe --version | tr -d '\r')
[ "$version" = "zemra $(sed -n 's/^project(zemra VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" ] ||
  { echo "zemra.exe --version prints \"$version\"" >&2; exit 1; }
if [ -f zemra-preview.bin ]; then
  tr -d '\r' <README.txt | sed -n 's/^  \(zemra\.exe [^ ].*\)$/\1/p' |
    while IFS= read -r example; do
      echo "$example"
      # Words split at spaces, backslashes kept: these commands hold no
      # quotes.
      read -r -a words <<<"$example"
      wine "${words[@]}" >/dev/null || { echo "FAIL: README.txt: $example" >&2; exit 1; }
    done
fi
