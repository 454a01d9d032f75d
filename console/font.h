// The preview program's bitmap font: cells of 6 x 10 pixels, glyphs of at
// most 5 x 10, covering printable ASCII (0x20-0x7E) and the Windows-1252
// letters 0xC0-0xFF, which it shares with Latin-1.
#pragma once

#include <stdint.h>

namespace preview {

constexpr int kCellWidth = 6;
constexpr int kCellHeight = 10;

// The rows of the glyph of a Windows-1252 byte, top first; bit 4 is the
// leftmost pixel. Bytes without a glyph of their own get a hollow box.
const uint8_t* GlyphRows(uint8_t character);

}  // namespace preview
