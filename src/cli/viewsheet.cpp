/*
 * Lays the cels of a view out on one sheet of palette indices in two passes. The first finds the
 * largest cel and the longest loop, which fix one cell size for the whole sheet; the second paints
 * each cel into its cell. A fault in one loop or cel becomes a warning and drawing goes on, while
 * an unreadable header or an oversized sheet ends it with the reason returned.
 */
#include "cli/viewsheet.h"

#include <algorithm>

#include "viewdraw/viewdraw.h"

namespace zemra {

// The three colours added after the 16 EGA ones must land at 16, 17 and 18, the values of
// kSheetBackground, kSheetCheckerDark and kSheetCheckerLight.
const std::vector<PictureColour> kViewSheetPalette = [] {
    std::vector<PictureColour> palette(kEgaPalette, kEgaPalette + 16);
    palette.push_back({0x30, 0x30, 0x48});
    palette.push_back({0x50, 0x50, 0x70});
    palette.push_back({0x68, 0x68, 0x90});
    return palette;
}();

namespace {

struct Frame {
    int width = 0;
    int height = 0;
    int columns = 0;  // the most cels of a loop
};

Frame MeasureFrame(const std::vector<std::uint8_t>& view, int loops) {
    Frame frame;
    for (int loop = 0; loop < loops; ++loop) {
        int cels = 0;
        // A fault is passed over here because DrawViewSheet counts the same loop again and reports
        // it.
        CountCels(view.data(), view.size(), loop, cels);
        frame.columns = std::max(frame.columns, cels);
        for (int cel = 0; cel < cels; ++cel) {
            ViewCel info;
            // An unreadable cel still takes a column but adds no size; PaintCel warns of it and
            // leaves its cell empty.
            if (ReadCel(view.data(), view.size(), loop, cel, info) != ViewFault::kNone) continue;
            frame.width = std::max<int>(frame.width, info.width);
            frame.height = std::max<int>(frame.height, info.height);
        }
    }
    return frame;
}

std::string Where(int loop, int cel) { return "loop " + std::to_string(loop) + " cel " + std::to_string(cel) + ": "; }

// Paints cel `cel` of loop `loop` into its cell, whose bottom-left corner is
// at (left, bottom) of the sheet.
void PaintCel(const std::vector<std::uint8_t>& view, int loop, int cel, int left, int bottom, ViewSheet& sheet) {
    ViewCel info;
    ViewFault fault = ReadCel(view.data(), view.size(), loop, cel, info);
    if (fault != ViewFault::kNone) {
        sheet.warnings.push_back(Where(loop, cel) + DescribeViewFault(fault));
        return;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(info.width) * info.height);
    fault = DrawCel(view.data(), view.size(), info, pixels.data(), info.width, info.height);
    if (fault != ViewFault::kNone) sheet.warnings.push_back(Where(loop, cel) + DescribeViewFault(fault));
    const int top = bottom - info.height;
    for (int y = 0; y < info.height; ++y) {
        // Each cel pixel is painted twice: a width of 3 gives x from 0 to 5 and source columns 0,
        // 0, 1, 1, 2, 2.
        for (int x = 0; x < 2 * info.width; ++x) {
            const int sx = left + x, sy = top + y;
            const std::uint8_t colour = pixels[static_cast<std::size_t>(y) * info.width + x / 2];
            std::uint8_t shown = colour;
            // The checker follows sheet coordinates, so its squares line up from cel to cel: (4,
            // 0) is light, (4, 4) dark.
            if (colour == info.transparent) shown = ((sx >> 2) ^ (sy >> 2)) & 1 ? kSheetCheckerLight : kSheetCheckerDark;
            // No bounds test is needed, since MeasureFrame sized the cells from the same ReadCel
            // results.
            sheet.pixels[static_cast<std::size_t>(sy) * sheet.width + sx] = shown;
        }
    }
}

}  // namespace

std::string DrawViewSheet(const std::vector<std::uint8_t>& view, ViewSheet& sheet) {
    sheet = ViewSheet{};
    ViewHeader header;
    ViewFault fault = ReadViewHeader(view.data(), view.size(), header);
    if (fault != ViewFault::kNone) return DescribeViewFault(fault);
    const Frame frame = MeasureFrame(view, header.loopCount);
    const int cellWidth = 2 * frame.width, cellHeight = frame.height;
    // Three columns of cels 10 wide give 4 + 3 * (20 + 4) = 76.
    const int width = kSheetMargin + std::max(frame.columns, 1) * (cellWidth + kSheetMargin);
    const int height = kSheetMargin + std::max<int>(header.loopCount, 1) * (cellHeight + kSheetMargin);
    if (width > kMaxSheetSide || height > kMaxSheetSide)
        return "its " + std::to_string(header.loopCount) + " loops of up to " + std::to_string(frame.columns) +
               " cels of up to " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
               " pixels make a sheet of " + std::to_string(width) + " x " + std::to_string(height) +
               ", more than " + std::to_string(kMaxSheetSide) + " a side";
    sheet.width = width;
    sheet.height = height;
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * sheet.height, kSheetBackground);
    if (header.loopCount == 0) sheet.warnings.push_back("the view has no loops");
    for (int loop = 0; loop < header.loopCount; ++loop) {
        int cels = 0;
        fault = CountCels(view.data(), view.size(), loop, cels);
        if (fault != ViewFault::kNone) sheet.warnings.push_back("loop " + std::to_string(loop) + ": " + DescribeViewFault(fault));
        // One past the cell's last row: with cells 20 high, loop 0 has 24, and a cel 5 high fills
        // rows 19 to 23.
        const int bottom = kSheetMargin + loop * (cellHeight + kSheetMargin) + cellHeight;
        for (int cel = 0; cel < cels; ++cel)
            PaintCel(view, loop, cel, kSheetMargin + cel * (cellWidth + kSheetMargin), bottom, sheet);
    }
    return "";
}

}  // namespace zemra
