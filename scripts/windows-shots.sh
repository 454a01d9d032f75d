#!/usr/bin/env bash
# Pictures of the Windows window for the README: the main window with three
# games, the Add Game dialog and the shell's folder browser, as Wine shows
# them in a desktop of its own (with window frames), written to docs/ as
# windows-main.png, windows-addgame.png and windows-picker.png.
#   scripts/windows-shots.sh [WINDOWS_BUILD]   (default build-windows; made
#                                               by scripts/build-windows.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)
cmake --build "$build" --target zemra-inject-shots >/dev/null

ZEMRA_WINE_PREFIX="$build/wineprefix"
source "$root/scripts/wine-env.sh"
start_wine
trap stop_wine EXIT

out="$build/shots"
rm -rf "$out"
mkdir -p "$out"
wine explorer /desktop=zemra,900x700 "$build/zemra-inject-shots.exe" "Z:$out" </dev/null
for name in main addgame picker; do
  python3 "$root/tools/bmp2png.py" "$out/windows-$name.bmp" "$root/docs/windows-$name.png"
  echo "docs/windows-$name.png"
done
