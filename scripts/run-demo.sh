#!/usr/bin/env bash
# The main job on bundled defaults: builds the tools, writes the demo games,
# the vocabulary file and the placeholder interpreter image, builds
# build/demo.gba from them and shows its layout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/packages.sh" build
cmake -S "$root" -B "$root/build" -G Ninja -DZEMRA_TESTS=OFF >/dev/null
cmake --build "$root/build"
cmake --build "$root/build" --target demo
