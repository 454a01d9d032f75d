#!/usr/bin/env bash
# The main job on bundled defaults: builds the tools and the console preview
# program, writes the demo games and the vocabulary file, builds
# build/demo.gba from them with the preview program in the interpreter's
# place and shows its layout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/packages.sh" build
cmake -S "$root" -B "$root/build" -G Ninja -DZEMRA_TESTS=OFF >/dev/null
cmake --build "$root/build"
cmake --build "$root/build" --target demo
echo
echo "build/demo.gba boots in an emulator and shows its games, e.g.: mgba-qt build/demo.gba"
