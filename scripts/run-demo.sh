#!/usr/bin/env bash
# The main job on bundled defaults: builds the tools, the console preview
# program and the demo games, builds build/demo.gba from them and shows its
# layout, then boots it in mGBA's emulator core and writes screenshots of
# what the console shows into build/demo-screens/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/packages.sh" build
cmake -S "$root" -B "$root/build" -G Ninja -DZEMRA_TESTS=OFF >/dev/null
cmake --build "$root/build"
cmake --build "$root/build" --target demo
cmake --build "$root/build" --target demo-screens
# The README shows the views page as the demo draws it.
cp "$root/build/demo-screens/views-1-000.png" "$root/docs/demo-views.png"
cat <<TEXT

The demo image is $root/build/demo.gba; what the console shows is in
$root/build/demo-screens/ (menu.png, game-1.png, picture-1-001.png,
picture-2-002.png, words-1-l.png, objects-2.png, sounds-1.png,
views-1-000.png; the last is also docs/demo-views.png).

To look at it yourself, open it in an emulator, for example Debian's mGBA:
  apt-get install mgba-qt
  mgba-qt $root/build/demo.gba
Up/Down and A choose, B goes back, L/R step through pictures (A, Select
and Start change how a picture is shown) and views (Up/Down choose the
loop, Left/Right the cel, A animates); on the sounds page A plays a sound
and stops it (turn the emulator's sound on to hear it). The image runs
the preview program, which shows what the image holds; playing the games
needs the real ZEMRA interpreter, zemra.bin, which ships separately.
TEXT
