// The console's views page compared with the host's view decoder: the cel
// area of the screen must show, by the preview program's view rule
// (console/viewrule.h), the cel the probe names, drawn by the decoder from
// the view record the host holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/emulator.h"

namespace zemra::screens {

struct ViewDifference {
    int differing = 0;  // screen pixels of the cel area that do not show what they should
    int x = -1, y = -1;  // the first of them, row by row
    std::uint16_t shown = 0, expected = 0;
    std::string fault;  // the decoder's fault on the record, if any

    std::string describe() const;
};

// What the cel area of the views page shows for cel `cel` of loop `loop`
// of `view`, all 240 columns of its rows (console/viewrule.h), row by row.
std::vector<std::uint16_t> ExpectedCelArea(const std::vector<std::uint8_t>& view, int loop, int cel);

// The rows of the cel area of `view` on the screen.
int CelAreaHeight(const std::vector<std::uint8_t>& view);

ViewDifference CompareCel(const Screen& screen, const std::vector<std::uint8_t>& view, int loop, int cel);

}  // namespace zemra::screens
