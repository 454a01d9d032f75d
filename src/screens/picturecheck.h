// The console's picture page compared with a picture drawn on the host: the
// screen must show, by the preview program's screen rule, every shown pixel
// of the 160 x 168 screen in its console colour, in the view the page is in.
#pragma once

#include <cstdint>
#include <string>

#include "console/probe.h"
#include "screens/emulator.h"

namespace zemra::screens {

// How the picture page shows its picture, as its probe tells.
struct PictureView {
    bool priority = false;  // the priority screen rather than the visual one
    int top = -1;           // the first row shown one to one; -1 for the whole picture squeezed
    std::string label;      // the label's text in the top text line from the left, "" when hidden

    static PictureView Of(const ZemraProbe& probe);
};

struct PictureDifference {
    int differing = 0;  // screen pixels that do not show their picture pixel
    // The first of them, row by row: its place and what it shows and should.
    int x = -1, y = -1;
    int top = -1;
    std::uint16_t shown = 0, expected = 0;

    std::string describe() const;
};

// Compares the picture on `screen`, outside the label and the keys' bars,
// with `plane` (160 x 168 colours 0 to 15) as `view` shows it.
PictureDifference ComparePicture(const Screen& screen, const std::uint8_t* plane, const PictureView& view);

}  // namespace zemra::screens
