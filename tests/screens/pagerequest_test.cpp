// The harness's own pieces that need no emulator: the page names of
// zemra-screens, the words it reports a page in, and the comparison of a
// screen with a picture.
#include <gtest/gtest.h>

#include "console/screenrule.h"
#include "screens/navigator.h"
#include "screens/picturecheck.h"
#include "screens/probe.h"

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
        {"views:2", true, kPageViews, 1, -1, "views-2.png"},
        {"views:2:7", true, kPageViews, 1, 7, "views-2-007.png"},
        {"sounds:16", true, kPageSounds, 15, 0, "sounds-16.png"},
        {"sounds:1:2", false, 0, 0, 0, ""},
        {"game:0", false, 0, 0, 0, ""},  // games count from 1, as the menu shows them
        {"game:17", false, 0, 0, 0, ""},
        {"picture:1:256", false, 0, 0, 0, ""},
        {"picture:1", false, 0, 0, 0, ""},
        {"words:1:Q", false, 0, 0, 0, ""},
        {"game:1x", false, 0, 0, 0, ""},
        {"pictures:1", false, 0, 0, 0, ""},
        {"views:1:256", false, 0, 0, 0, ""},
        {"views:1:2:3", false, 0, 0, 0, ""},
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

// A screen that shows `visual` by the screen rule, squeezed or from row
// `top`, as 8-bit RGB the way the core gives it (each 5-bit level widened
// with its top bits repeated).
Screen ShowOnScreen(const std::uint8_t* visual, int top) {
    Screen screen;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            std::uint16_t colour =
                kEgaScreenColours[visual[SourceRowOfScreenRow(y, top) * 160 + SourceColumnOfScreenColumn(x)]];
            std::uint8_t* pixel = &screen.rgb[(y * kScreenWidth + x) * 3];
            for (int channel = 0; channel < 3; ++channel) {
                int level = (colour >> (5 * channel)) & 0x1F;
                pixel[channel] = static_cast<std::uint8_t>((level << 3) | (level >> 2));
            }
        }
    return screen;
}

// What zemra-screens prints for the page it reached (and says where it was
// when it did not get there): games counted from 1, as the menu counts
// them, and the page of a game with none of its kind said in words, not as
// item -1.
TEST(DescribeProbe, CountsGamesFromOneAndNamesAnEmptyPage) {
    struct Case {
        std::uint32_t page, game, item;
        const char* text;
    };
    const Case cases[] = {
        {kPageMenu, 0, 0, "menu, game 1 highlighted"},
        {kPageGame, 15, 0, "game page of game 16"},
        {kPagePicture, 1, 3, "picture 3 of game 2"},
        {kPagePicture, 0, 0xFFFFFFFF, "pictures page of game 1, which has no pictures"},
        {kPageSounds, 2, 0xFFFFFFFF, "sounds page of game 3, which has no sounds"},
        {kPageViews, 1, 0xFFFFFFFF, "views page of game 2, which has no views"},
        {kPageViews, 1, 7, "view 7 of game 2, loop 0, cel 0"},
    };
    for (const Case& c : cases) {
        ZemraProbe probe{};
        probe.magic = ZEMRA_PROBE_MAGIC;
        probe.page = c.page;
        probe.game = c.game;
        probe.item = c.item;
        EXPECT_EQ(c.text, DescribeProbe(probe));
    }
}

TEST(ComparePicture, FindsTheFirstScreenPixelThatDoesNotShowItsPicturePixel) {
    std::vector<std::uint8_t> visual(160 * 168);
    for (std::size_t i = 0; i < visual.size(); ++i) visual[i] = static_cast<std::uint8_t>((i * 7 + i / 160) % 16);
    const PictureView squeezed;
    Screen screen = ShowOnScreen(visual.data(), -1);
    EXPECT_EQ(0, ComparePicture(screen, visual.data(), squeezed).differing);
    // Row 20 of the picture is not shown squeezed: changing it changes nothing.
    std::vector<std::uint8_t> hidden = visual;
    for (int x = 0; x < 160; ++x) hidden[20 * 160 + x] ^= 1;
    EXPECT_EQ(0, ComparePicture(screen, hidden.data(), squeezed).differing);
    // Picture pixel (5, 21), an odd column, is shown at screen (8, 20) alone;
    // (4, 21) at (6, 20) and (7, 20).
    std::vector<std::uint8_t> changed = visual;
    changed[21 * 160 + 5] ^= 1;
    PictureDifference difference = ComparePicture(screen, changed.data(), squeezed);
    EXPECT_EQ(1, difference.differing);
    EXPECT_EQ(8, difference.x);
    EXPECT_EQ(20, difference.y);
    EXPECT_EQ(kEgaScreenColours[visual[21 * 160 + 5]], difference.shown);
    EXPECT_EQ(kEgaScreenColours[changed[21 * 160 + 5]], difference.expected);
    changed = visual;
    changed[21 * 160 + 4] ^= 1;
    difference = ComparePicture(screen, changed.data(), squeezed);
    EXPECT_EQ(2, difference.differing);
    EXPECT_EQ(6, difference.x);
    // One to one from row 8, the last row is shown and row 0 is not; the
    // label's cells are left out of the comparison.
    Screen bottom = ShowOnScreen(visual.data(), 8);
    PictureView rows;
    rows.top = 8;
    EXPECT_EQ(0, ComparePicture(bottom, visual.data(), rows).differing);
    EXPECT_EQ(240, ComparePicture(bottom, hidden.data(), rows).differing);  // row 20, all 240 columns
    std::vector<std::uint8_t> top = visual;
    for (int x = 0; x < 160; ++x) top[x] ^= 1;
    EXPECT_EQ(0, ComparePicture(bottom, top.data(), rows).differing);
    for (int x = 0; x < 240; ++x) bottom.rgb[(5 * kScreenWidth + x) * 3] ^= 0x80;  // screen row 5
    rows.label = " 12 rows ";
    EXPECT_EQ(240 - 9 * 6, ComparePicture(bottom, visual.data(), rows).differing);
    // The keys' bars (screen rows 140 to 159) come and go with the label.
    for (int x = 0; x < 240; ++x) bottom.rgb[(5 * kScreenWidth + x) * 3] ^= 0x80;  // row 5 as it was
    for (int x = 0; x < 240; ++x) bottom.rgb[(150 * kScreenWidth + x) * 3] ^= 0x80;
    EXPECT_EQ(0, ComparePicture(bottom, visual.data(), rows).differing);
    rows.label.clear();
    EXPECT_EQ(240, ComparePicture(bottom, visual.data(), rows).differing);
}

}  // namespace
}  // namespace zemra::screens
