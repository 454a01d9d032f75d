#include "canvasview.h"

#include "hardware.h"
#include "picdraw/picdraw.h"
#include "screenrule.h"

namespace preview {
namespace {

// The picture canvas: about 107 KB, more than IWRAM holds.
zemra::PictureCanvas gCanvas __attribute__((section(".ewram")));

}  // namespace

bool DrawPictureOffScreen(const uint8_t* data, size_t length, int interpreterMajor) {
    return zemra::DrawPicture(data, length, interpreterMajor, gCanvas).endCodeFound;
}

// Three screen columns for each two picture columns, the even one doubled
// (SourceColumnOfScreenColumn), written a row at a time.
void ShowCanvas(bool priority, int top) {
    const uint8_t* plane = priority ? gCanvas.priority : gCanvas.visual;
    uint16_t* to = ScreenPixels();
    for (int y = 0; y < ZEMRA_SCREEN_HEIGHT; ++y) {
        const uint8_t* from = plane + SourceRowOfScreenRow(y, top) * zemra::kPictureWidth;
        for (int x = 0; x < zemra::kPictureWidth; x += 2) {
            const uint16_t even = kEgaScreenColours[from[x] & 15];
            to[0] = even;
            to[1] = even;
            to[2] = kEgaScreenColours[from[x + 1] & 15];
            to += 3;
        }
    }
}

}  // namespace preview
