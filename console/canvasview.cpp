#include "canvasview.h"

#include "hardware.h"
#include "picdraw/picdraw.h"
#include "screenrule.h"

namespace preview {
namespace {

// The picture canvas: about 107 KB, more than IWRAM holds.
zemra::PictureCanvas gCanvas __attribute__((section(".ewram")));

void ShowCanvas() {
    uint16_t* pixels = ScreenPixels();
    for (int y = 0; y < ZEMRA_SCREEN_HEIGHT; ++y) {
        const uint8_t* from = gCanvas.visual + SourceRowOfScreenRow(y) * zemra::kPictureWidth;
        uint16_t* to = pixels + y * ZEMRA_SCREEN_WIDTH + ZEMRA_PICTURE_LEFT;
        for (int x = 0; x < zemra::kPictureWidth; ++x) to[x] = kEgaScreenColours[from[x] & 15];
    }
}

}  // namespace

bool DrawPictureOnScreen(const uint8_t* data, size_t length) {
    const zemra::PictureDrawResult result = zemra::DrawPicture(data, length, gCanvas);
    ShowCanvas();
    return result.endCodeFound;
}

}  // namespace preview
