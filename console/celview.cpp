/*
 * Decodes a cel into one shared grid, then maps each pixel of the box back to a cel pixel and
 * writes its colour into the page.
 */
#include "celview.h"

namespace preview {
namespace {

// The cel decoded, before it is painted.
uint8_t gCel[ZEMRA_CEL_GRID_WIDTH * ZEMRA_CEL_GRID_HEIGHT] __attribute__((section(".ewram")));

}  // namespace

zemra::ViewFault PaintCel(uint16_t* page, const uint8_t* data, size_t length, const zemra::ViewCel& cel,
                          const ZemraViewBox& box) {
    const zemra::ViewFault fault = zemra::DrawCel(data, length, cel, gCel, ZEMRA_CEL_GRID_WIDTH, ZEMRA_CEL_GRID_HEIGHT);
    const int width = cel.width < ZEMRA_CEL_GRID_WIDTH ? cel.width : ZEMRA_CEL_GRID_WIDTH;
    const int height = cel.height < ZEMRA_CEL_GRID_HEIGHT ? cel.height : ZEMRA_CEL_GRID_HEIGHT;
    int16_t columns[ZEMRA_SCREEN_WIDTH];
    // The column map is the same for every row, so it is worked out once, ahead of the row loop.
    for (int x = 0; x < box.width; ++x) columns[x] = static_cast<int16_t>(FrameColumnOfScreenColumn(&box, box.left + x));
    for (int y = box.top; y < box.top + box.height; ++y) {
        // A cel shorter than the frame stands on its bottom: with frameHeight 50 and height 40,
        // frame row 9 gives -1 and is skipped, and frame row 10 is cel row 0.
        const int row = FrameRowOfScreenRow(&box, y) - (box.frameHeight - height);
        if (row < 0) continue;
        const uint8_t* from = gCel + row * ZEMRA_CEL_GRID_WIDTH;
        uint16_t* to = page + y * ZEMRA_SCREEN_WIDTH + box.left;
        for (int x = 0; x < box.width; ++x) {
            const int column = columns[x];
            if (column >= width) continue;
            const uint8_t colour = from[column];
            to[x] = colour == cel.transparent ? ViewCheckerColour(box.left + x, y) : kEgaScreenColours[colour & 15];
        }
    }
    return fault;
}

}  // namespace preview
