// The harness's own pieces that need no emulator: the page names of
// zemra-screens and the comparison of a screen with a picture.
#include <gtest/gtest.h>

#include "console/screenrule.h"
#include "screens/navigator.h"
#include "screens/picturecheck.h"

namespace zemra::screens {
namespace {

struct RequestCase {
    const char* text;
    bool valid;
    int page, game, item;
    const char* file;
};

TEST(ParsePageRequest, NamesEachPageAndRefusesTheRest) {
    const RequestCase cases[] = {
        {"menu", true, kPageMenu, 0, 0, "menu.png"},
        {"game:1", true, kPageGame, 0, 0, "game-1.png"},
        {"game:16", true, kPageGame, 15, 0, "game-16.png"},
        {"picture:2:0", true, kPagePicture, 1, 0, "picture-2-000.png"},
        {"picture:1:255", true, kPagePicture, 0, 255, "picture-1-255.png"},
        {"words:3", true, kPageWords, 2, 0, "words-3.png"},
        {"words:3:q", true, kPageWords, 2, 16, "words-3-q.png"},
        {"objects:4", true, kPageObjects, 3, 0, "objects-4.png"},
        {"game:0", false, 0, 0, 0, ""},  // games count from 1, as the menu shows them
        {"game:17", false, 0, 0, 0, ""},
        {"picture:1:256", false, 0, 0, 0, ""},
        {"picture:1", false, 0, 0, 0, ""},
        {"words:1:Q", false, 0, 0, 0, ""},
        {"game:1x", false, 0, 0, 0, ""},
        {"pictures:1", false, 0, 0, 0, ""},
        {"", false, 0, 0, 0, ""},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<PageRequest> request = ParsePageRequest(c.text);
        ASSERT_EQ(c.valid, request.has_value());
        if (!request) continue;
        EXPECT_EQ(c.page, request->page);
        EXPECT_EQ(c.game, request->game);
        EXPECT_EQ(c.item, request->item);
        EXPECT_EQ(c.file, request->fileName());
    }
}

// A screen that shows `visual` by the screen rule, as 8-bit RGB the way the
// core gives it (each 5-bit level widened with its top bits repeated).
Screen ShowOnScreen(const std::uint8_t* visual) {
    Screen screen;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            int column = SourceColumnOfScreenColumn(x);
            std::uint16_t colour =
                column < 0 ? 0x2800 : kEgaScreenColours[visual[SourceRowOfScreenRow(y) * 160 + column]];
            std::uint8_t* pixel = &screen.rgb[(y * kScreenWidth + x) * 3];
            for (int channel = 0; channel < 3; ++channel) {
                int level = (colour >> (5 * channel)) & 0x1F;
                pixel[channel] = static_cast<std::uint8_t>((level << 3) | (level >> 2));
            }
        }
    return screen;
}

TEST(ComparePicture, FindsTheFirstScreenPixelThatDoesNotShowItsPicturePixel) {
    std::vector<std::uint8_t> visual(160 * 168);
    for (std::size_t i = 0; i < visual.size(); ++i) visual[i] = static_cast<std::uint8_t>((i * 7 + i / 160) % 16);
    Screen screen = ShowOnScreen(visual.data());
    EXPECT_EQ(0, ComparePicture(screen, visual.data()).differing);
    // Row 20 of the picture is not shown: changing it changes nothing.
    std::vector<std::uint8_t> hidden = visual;
    for (int x = 0; x < 160; ++x) hidden[20 * 160 + x] ^= 1;
    EXPECT_EQ(0, ComparePicture(screen, hidden.data()).differing);
    // Picture pixel (5, 21) is shown at screen (45, 20).
    std::vector<std::uint8_t> changed = visual;
    changed[21 * 160 + 5] ^= 1;
    PictureDifference difference = ComparePicture(screen, changed.data());
    EXPECT_EQ(1, difference.differing);
    EXPECT_EQ(45, difference.x);
    EXPECT_EQ(20, difference.y);
    EXPECT_EQ(kEgaScreenColours[visual[21 * 160 + 5]], difference.shown);
    EXPECT_EQ(kEgaScreenColours[changed[21 * 160 + 5]], difference.expected);
}

}  // namespace
}  // namespace zemra::screens
