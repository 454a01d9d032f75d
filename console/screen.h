// Text and colour on the 240 x 160 direct-colour screen: 40 columns of
// 16 text lines in the 6 x 10 font.
#pragma once

#include <stdint.h>

namespace preview {

constexpr int kTextColumns = 40;
constexpr int kTextLines = 16;

constexpr uint16_t kInk = 0x7FFF;        // white
constexpr uint16_t kPaper = 0x2800;      // dark blue
constexpr uint16_t kHighlight = 0x5140;  // the selected line's background
constexpr uint16_t kDim = 0x4E73;        // grey: hints and notes
constexpr uint16_t kWarn = 0x1CFF;       // orange-red: faults

// Makes the functions below draw into `pixels`, a page of 240 x 160 off
// the screen (nullptr: the screen again), so that a page can be composed
// whole and then shown at once in place of the one before.
void DrawInto(uint16_t* pixels);
void ShowComposedPage(const uint16_t* pixels);

void FillRectangle(int x, int y, int width, int height, uint16_t colour);
void ClearScreen();
// Draws `text` (Windows-1252, zero-terminated) from text column `column`
// of text line `line`, cut at the right edge; returns the next column.
int DrawText(int column, int line, const char* text, uint16_t ink = kInk);
// Draws `text` from character `offset` on in the `width` columns from
// `column`: a text that goes on past them shows kMoreMark in its last
// column, so that nothing is cut without a sign. Returns whether it went on.
bool DrawTextIn(int column, int line, const char* text, int offset, int width, uint16_t ink);
// The mark of a text that goes on (an ellipsis).
constexpr char kMoreMark = '\x85';
// Same, at pixel position x, y, with the given background behind it.
void DrawTextAt(int x, int y, const char* text, uint16_t ink, uint16_t paper);
// Paints line `line` in the highlight colour, for a selected entry.
void HighlightLine(int line);

}  // namespace preview
