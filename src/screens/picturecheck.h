// The console's picture page compared with a picture drawn on the host: the
// screen must show, by the preview program's screen rule, every shown pixel
// of the 160 x 168 visual screen in its console colour.
#pragma once

#include <cstdint>
#include <string>

#include "screens/emulator.h"

namespace zemra::screens {

struct PictureDifference {
    int differing = 0;  // screen pixels that do not show their picture pixel
    // The first of them, row by row: its place and what it shows and should.
    int x = -1, y = -1;
    std::uint16_t shown = 0, expected = 0;

    std::string describe() const;
};

// Compares the picture area of `screen` with `visual` (160 x 168 colours 0 to 15).
PictureDifference ComparePicture(const Screen& screen, const std::uint8_t* visual);

}  // namespace zemra::screens
