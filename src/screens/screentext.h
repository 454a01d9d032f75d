// Text read back from the console's screen, glyph by glyph, with the
// preview program's own font: every cell of 6 x 10 pixels whose lit pixels
// (those not in the cell's background colour) match a glyph exactly gives
// that glyph's character.
#pragma once

#include <string>

#include "screens/emulator.h"

namespace zemra::screens {

constexpr int kTextColumns = 40;
constexpr int kTextLines = 16;

// The `count` cells from pixel (x, y) rightwards, as Windows-1252 bytes, or
// 0x1E and 0x1F for a list's marks that it goes on above and below. A cell
// that matches no glyph reads '\x7F'. Trailing spaces are cut.
std::string ReadTextAt(const Screen& screen, int x, int y, int count);

// Text line `line` (0 to 15) of the page's 40-column grid.
std::string ReadTextLine(const Screen& screen, int line);

// All 16 lines, each ending in a newline: what a failing test shows.
std::string ReadScreenText(const Screen& screen);

// `text` as the reader gives it back: characters whose glyphs the font
// shares read as the first character of that glyph, and those the font has
// no glyph for as its hollow box's first character.
std::string AsRead(const std::string& text);

}  // namespace zemra::screens
