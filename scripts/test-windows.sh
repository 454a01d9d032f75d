#!/usr/bin/env bash
# The Windows part of the tests: cross-builds zemra.exe, its unit tests and
# zemra-windows.zip (scripts/build-windows.sh), runs the unit tests under
# Wine, then builds real games with zemra.exe and with the Linux zemra and
# compares the images, and checks every real game's image against the
# recorded ones (tests/windows/same_images.sh).
#   scripts/test-windows.sh [LINUX_BUILD]   (default build; must hold zemra
#                                            and vocab.bin, and zemra-preview.bin
#                                            when the ARM toolchain is there)
#   ZEMRA_AGI_GAMES_DIR  the real game folders, when present
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux_build=$(cd "${1:-$root/build}" && pwd)
build="$root/build-windows"
start=$(date +%s)

"$root/scripts/build-windows.sh" "$build"
built=$(date +%s)

ZEMRA_WINE_PREFIX="$build/wineprefix"
source "$root/scripts/wine-env.sh"
start_wine
trap stop_wine EXIT

echo "== Windows unit tests under Wine"
ctest --test-dir "$build" --output-on-failure -j 4 </dev/null | tee "$build/ctest.log"
tested=$(date +%s)

echo "== Windows and Linux images"
games="${ZEMRA_AGI_GAMES_DIR:-$root/../shared/agi-games}"
if [ -d "$games" ]; then
  "$root/tests/windows/same_images.sh" "$linux_build" "$build" "$games"
else
  echo "no real game folders at $games: the image comparison is skipped"
fi
end=$(date +%s)
echo "Windows part: $((end - start)) s (build and zip $((built - start)) s, unit tests $((tested - built)) s," \
  "images $((end - tested)) s)"
