#include "screens/picturecheck.h"

#include <cstdio>

#include "console/screenrule.h"

namespace zemra::screens {

std::string PictureDifference::describe() const {
    if (differing == 0) return "the picture matches";
    char text[160];
    std::snprintf(text, sizeof text,
                  "%d screen pixels differ; the first at screen (%d, %d) shows 0x%04X where picture (%d, %d) "
                  "gives 0x%04X",
                  differing, x, y, shown, SourceColumnOfScreenColumn(x), SourceRowOfScreenRow(y), expected);
    return text;
}

PictureDifference ComparePicture(const Screen& screen, const std::uint8_t* visual) {
    PictureDifference difference;
    for (int y = 0; y < ZEMRA_SCREEN_HEIGHT; ++y) {
        int row = SourceRowOfScreenRow(y);
        for (int x = 0; x < ZEMRA_SCREEN_WIDTH; ++x) {
            int column = SourceColumnOfScreenColumn(x);
            if (column < 0) continue;
            std::uint16_t expected = kEgaScreenColours[visual[row * 160 + column] & 0x0F];
            std::uint16_t shown = screen.colour555(x, y);
            if (shown == expected) continue;
            if (difference.differing++ == 0) {
                difference.x = x;
                difference.y = y;
                difference.shown = shown;
                difference.expected = expected;
            }
        }
    }
    return difference;
}

}  // namespace zemra::screens
