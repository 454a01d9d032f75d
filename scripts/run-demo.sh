#!/usr/bin/env bash
# The main job on bundled defaults: builds the tools and the console preview
# program, writes the demo games and the vocabulary file, builds
# build/demo.gba from them with the preview program in the interpreter's
# place, shows its layout and takes screenshots of the console's pages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/packages.sh" build
cmake -S "$root" -B "$root/build" -G Ninja -DZEMRA_TESTS=OFF >/dev/null
cmake --build "$root/build"
cmake --build "$root/build" --target demo

# Screenshots of what the console shows, taken in mGBA's core with no window.
shots="$root/build/screens"
if [ -x "$root/build/zemra-screens" ]; then
  "$root/build/zemra-screens" "$root/build/demo.gba" "$shots" menu picture:1:1 picture:2:2 >/dev/null
  echo
  echo "Screenshots of the console's pages: $shots/menu.png, picture-1-001.png and picture-2-002.png"
fi
echo "build/demo.gba boots in an emulator and shows its games, e.g.: mgba-qt build/demo.gba"
