// A view drawn by the view decoder the console uses, as one sheet for
// `zemra render --view`: a row of cels for each loop, in loop order, the
// cels of a loop from left to right, mirrored loops drawn mirrored. Each
// cel pixel is two sheet pixels wide, as on the PC screen, and every cel of
// the view stands in a cell as wide as its widest cel and as tall as its
// tallest, at the cell's bottom-left corner (where the interpreter places
// an object). Transparent pixels show a checker of 4 x 4 squares in two
// blue-greys, and the cell outside the cel and the space around the cells
// a darker one: none of the three is an EGA colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picdraw/picdraw.h"

namespace zemra {

struct ViewSheet {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // indices into kViewSheetPalette, row by row
    // What could not be drawn whole ("loop 1 cel 2: a cel's rows run past
    // the record"); the rest is drawn.
    std::vector<std::string> warnings;
};

// The 16 EGA colours, then the background and the checker's two colours.
extern const std::vector<PictureColour> kViewSheetPalette;
constexpr std::uint8_t kSheetBackground = 16;
constexpr std::uint8_t kSheetCheckerDark = 17;
constexpr std::uint8_t kSheetCheckerLight = 18;
constexpr int kSheetMargin = 4;  // around and between the cells
// No real view comes near it (the largest has 16 loops, 32 cels, cels of
// 160 x 168): a larger sheet is a record that only claims to be a view.
constexpr int kMaxSheetSide = 16384;

// Draws the view record `view`. Returns the empty text, or why the view
// cannot be drawn at all (its header or loop table lies outside it, or its
// sheet would be larger than kMaxSheetSide).
std::string DrawViewSheet(const std::vector<std::uint8_t>& view, ViewSheet& sheet);

}  // namespace zemra
