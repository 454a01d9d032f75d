#!/usr/bin/env bash
# Makes the PNG sizes of the application icon from its SVG source with
# rsvg-convert (Debian's librsvg2-bin) into data/icons/hicolor/, where the
# install finds them. The PNG files are kept in the repository so that a
# build needs no SVG renderer; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --output "hicolor/${size}x${size}/apps/zemra-inject.png" zemra-inject.svg
done
