// The preview program's bitmap font: cells of 6 x 10 pixels, glyphs of at
// most 5 x 10, covering every character of Windows-1252 (0x20-0x7E and
// 0x80-0xFF, the five bytes it leaves undefined sharing one marked glyph),
// which is what display names, object names and words are written in.
#pragma once

#include <stdint.h>

namespace preview {

constexpr int kCellWidth = 6;
constexpr int kCellHeight = 10;

// The glyphs of the marks that a list goes on above or below what it shows.
constexpr uint8_t kMarkMoreAbove = 0x1E;
constexpr uint8_t kMarkMoreBelow = 0x1F;

// The rows of the glyph of a Windows-1252 byte, top first; bit 4 is the
// leftmost pixel. The control bytes and 0x7F get a hollow box.
const uint8_t* GlyphRows(uint8_t character);

}  // namespace preview
