/*
 * Rebuilds the cel area that a view should give and compares it with the emulated screen pixel by
 * pixel. The cel is decoded into a buffer of its own size, then each screen pixel of the placed
 * frame is traced back to a cel pixel through the shared view rule. Whether the record has a
 * description goes into both the area's height and the frame's placing, so the two must be given
 * the same answer.
 */
#include "screens/viewcheck.h"

#include <algorithm>
#include <cstdio>

#include "console/viewrule.h"
#include "viewdraw/viewdraw.h"

namespace zemra::screens {

namespace {

// Text that is absent, empty or unreadable counts as no description.
bool HasDescription(const std::vector<std::uint8_t>& view) {
    const char* text = nullptr;
    std::size_t length = 0;
    return ReadDescription(view.data(), view.size(), text, length) == ViewFault::kNone && text && length > 0;
}

// The view's frame: its widest and tallest cel over every loop.
void MeasureFrame(const std::vector<std::uint8_t>& view, int& width, int& height) {
    width = height = 0;
    ViewHeader header;
    if (ReadViewHeader(view.data(), view.size(), header) != ViewFault::kNone) return;
    for (int loop = 0; loop < header.loopCount; ++loop) {
        int cels = 0;
        // The fault can be ignored, as cels is 0 then and the loop adds nothing.
        CountCels(view.data(), view.size(), loop, cels);
        for (int cel = 0; cel < cels; ++cel) {
            ViewCel info;
            if (ReadCel(view.data(), view.size(), loop, cel, info) != ViewFault::kNone) continue;
            width = std::max<int>(width, info.width);
            height = std::max<int>(height, info.height);
        }
    }
}

}  // namespace

int CelAreaHeight(const std::vector<std::uint8_t>& view) { return ViewAreaHeight(HasDescription(view)); }

std::vector<std::uint16_t> ExpectedCelArea(const std::vector<std::uint8_t>& view, int loop, int cel) {
    const int rows = CelAreaHeight(view);
    // Paper is what stays outside the cel, and everywhere for a cel that cannot be read.
    std::vector<std::uint16_t> area(static_cast<std::size_t>(rows) * ZEMRA_SCREEN_WIDTH, ZEMRA_VIEW_PAPER);
    ViewCel info;
    if (ReadCel(view.data(), view.size(), loop, cel, info) != ViewFault::kNone) return area;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(info.width) * info.height);
    // A fault here is dropped: the rows decoded before it stay and the rest keeps the transparent
    // colour. CompareCel decodes again to report it.
    DrawCel(view.data(), view.size(), info, pixels.data(), info.width, info.height);
    int frameWidth = 0, frameHeight = 0;
    MeasureFrame(view, frameWidth, frameHeight);
    const ZemraViewBox box = PlaceViewFrame(frameWidth, frameHeight, HasDescription(view));
    // Cels larger than the grid the console decodes into are cut there.
    const int width = std::min<int>(info.width, ZEMRA_CEL_GRID_WIDTH);
    const int height = std::min<int>(info.height, ZEMRA_CEL_GRID_HEIGHT);
    for (int y = box.top; y < box.top + box.height; ++y) {
        // Cels stand on the frame's bottom edge: with a frame height of 40 and a cel height of 30,
        // frame row 10 is cel row 0, and frame rows 0 to 9 stay paper.
        const int row = FrameRowOfScreenRow(&box, y) - (box.frameHeight - height);
        if (row < 0) continue;
        for (int x = box.left; x < box.left + box.width; ++x) {
            const int column = FrameColumnOfScreenColumn(&box, x);
            if (column >= width) continue;
            // The buffer's stride is the full cel width, even where the cel is cut to the grid.
            const std::uint8_t colour = pixels[static_cast<std::size_t>(row) * info.width + column];
            area[static_cast<std::size_t>(y - ZEMRA_VIEW_AREA_TOP) * ZEMRA_SCREEN_WIDTH + x] =
                colour == info.transparent ? ViewCheckerColour(x, y) : kEgaScreenColours[colour & 15];
        }
    }
    return area;
}

ViewDifference CompareCel(const Screen& screen, const std::vector<std::uint8_t>& view, int loop, int cel) {
    ViewDifference difference;
    ViewCel info;
    ViewFault fault = ReadCel(view.data(), view.size(), loop, cel, info);
    if (fault == ViewFault::kNone) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(info.width) * info.height);
        fault = DrawCel(view.data(), view.size(), info, pixels.data(), info.width, info.height);
    }
    if (fault != ViewFault::kNone) difference.fault = DescribeViewFault(fault);
    // The pixels are compared even after a fault, against plain paper or a partly decoded cel.
    const std::vector<std::uint16_t> area = ExpectedCelArea(view, loop, cel);
    const int rows = static_cast<int>(area.size()) / ZEMRA_SCREEN_WIDTH;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < ZEMRA_SCREEN_WIDTH; ++x) {
            const std::uint16_t expected = area[static_cast<std::size_t>(y) * ZEMRA_SCREEN_WIDTH + x];
            const std::uint16_t shown = screen.colour555(x, y + ZEMRA_VIEW_AREA_TOP);
            if (shown == expected) continue;
            // Only the first difference leaves its place and colours; later ones are just counted.
            if (difference.differing++ == 0) {
                difference.x = x;
                difference.y = y + ZEMRA_VIEW_AREA_TOP;
                difference.shown = shown;
                difference.expected = expected;
            }
        }
    }
    return difference;
}

std::string ViewDifference::describe() const {
    // Speaks of pixels only; a decoder fault has to be read from `fault`.
    if (differing == 0) return "the cel matches";
    char text[160];
    std::snprintf(text, sizeof text, "%d screen pixels differ; the first at screen (%d, %d) shows 0x%04X, not 0x%04X",
                  differing, x, y, shown, expected);
    return text;
}

}  // namespace zemra::screens
