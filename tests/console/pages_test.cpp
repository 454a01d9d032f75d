// The preview program's pages as the keys walk them: pictures shown by the
// screen rule of console/screenrule.h and stepped with L and R, words
// browsed from the letter index, objects scrolled.
#include <gtest/gtest.h>

#include <memory>

#include "console/probe.h"
#include "console/screenrule.h"
#include "picdraw/picdraw.h"
#include "previewsupport.h"
#include "screens/probe.h"
#include "screens/session.h"

namespace zemra::previewtest {
namespace {

using screens::KEY_A;
using screens::KEY_B;
using screens::KEY_DOWN;
using screens::KEY_L;
using screens::KEY_LEFT;
using screens::KEY_R;
using screens::KEY_RIGHT;
using screens::KEY_UP;

// Lines of three colours on rows 19, 20 and 21 (the screen leaves out row
// 20), on both edge columns and across the last row, and a filled corner.
Bytes RulePicture() {
    gamewriter::PictureBuilder picture;
    picture.visual(1).line({{0, 19}, {159, 19}});
    picture.visual(2).line({{0, 20}, {159, 20}});
    picture.visual(3).line({{0, 21}, {159, 21}});
    picture.visual(4).line({{0, 0}, {0, 167}}).line({{159, 0}, {159, 167}});
    picture.visual(5).line({{0, 166}, {159, 166}});
    picture.visual(6).line({{0, 167}, {159, 167}});
    picture.visual(12).line({{10, 30}, {150, 160}});
    picture.visual(14).rectangle(100, 40, 140, 80).fill({{120, 60}});
    return picture.build();
}

gamewriter::Game PictureGame() {
    gamewriter::Game game = clitest::SmallVersion2Game();
    game.resources.erase(std::remove_if(game.resources.begin(), game.resources.end(),
                                        [](const gamewriter::Resource& r) { return r.kind == PICTURE; }),
                         game.resources.end());
    game.resources.push_back({PICTURE, 5, RulePicture(), 0, gamewriter::Storage::Plain});
    game.resources.push_back({PICTURE, 0, Bytes{0xF0, 0x01, 0xFF}, 0, gamewriter::Storage::Plain});
    game.resources.push_back({PICTURE, 200, Bytes{0xF0, 0x02, 0xFF}, 0, gamewriter::Storage::Plain});
    return game;
}

class PreviewPages : public ::testing::Test {
protected:
    void Start(const std::vector<gamewriter::Game>& games) {
        testsupport::TempDir dir;
        Bytes image = BuildPreviewImage(dir, games);
        ASSERT_FALSE(image.empty());
        session = std::make_unique<screens::Session>(image);
        session->waitForFirstPage();
        session->idle(2);
    }
    // Presses `keys` and returns the page drawn then.
    ZemraProbe Press(std::uint32_t keys) {
        session->press(keys);
        session->idle(1);  // the page is whole on the screen from the next frame
        return session->probe();
    }
    std::unique_ptr<screens::Session> session;
};

TEST_F(PreviewPages, PicturesStepWithLAndRThroughThePresentOnesAndWrap) {
    SKIP_WITHOUT_PREVIEW();
    Start({PictureGame()});
    EXPECT_EQ(static_cast<std::uint32_t>(kPageGame), Press(KEY_A).page);
    ZemraProbe first = Press(KEY_A);
    EXPECT_EQ(static_cast<std::uint32_t>(kPagePicture), first.page);
    EXPECT_EQ(0u, first.item);
    const std::uint32_t forward[] = {5, 200, 0, 5};
    for (std::uint32_t expected : forward) EXPECT_EQ(expected, Press(KEY_R).item);
    const std::uint32_t backward[] = {0, 200};
    for (std::uint32_t expected : backward) EXPECT_EQ(expected, Press(KEY_L).item);
    ZemraProbe back = Press(KEY_B);
    EXPECT_EQ(static_cast<std::uint32_t>(kPageGame), back.page);
    EXPECT_EQ(0u, back.item);  // the Pictures entry stays chosen
}

TEST_F(PreviewPages, APictureIsShownByTheScreenRule) {
    SKIP_WITHOUT_PREVIEW();
    Start({PictureGame()});
    Press(KEY_A);
    Press(KEY_A);
    ZemraProbe probe = Press(KEY_R);
    ASSERT_EQ(5u, probe.item) << screens::DescribeProbe(probe);
    EXPECT_EQ(0u, probe.sub);  // the stream has its end code; the whole visual screen, with the label
    auto canvas = std::make_unique<PictureCanvas>();
    const Bytes stream = RulePicture();
    DrawPicture(stream.data(), stream.size(), 2, *canvas);  // a version 2 game
    screens::Screen screen = session->screen();
    int wrong = 0;
    for (int y = 0; y < ZEMRA_KEY_BARS_TOP; ++y) {  // above the keys' bars, which come with the label
        for (int x = y < 10 ? 4 * 6 : 0; x < ZEMRA_SCREEN_WIDTH; ++x) {  // right of the label " 5 "
            const int colour =
                canvas->visual[SourceRowOfScreenRow(y, -1) * kPictureWidth + SourceColumnOfScreenColumn(x)];
            if (screen.colour555(x, y) != kEgaScreenColours[colour] && ++wrong <= 5) {
                ADD_FAILURE() << "screen pixel " << x << "," << y << " is " << screen.colour555(x, y)
                              << ", picture colour " << colour;
            }
        }
    }
    EXPECT_EQ(0, wrong);
    // The rule itself: 160 columns across 240, the even ones doubled; rows
    // 20 and 167 left out when squeezed, every row one to one.
    const int columns[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {237, 158}, {238, 158}, {239, 159}};
    for (const auto& c : columns) EXPECT_EQ(c[1], SourceColumnOfScreenColumn(c[0])) << "screen column " << c[0];
    EXPECT_EQ(19, SourceRowOfScreenRow(19, -1));
    EXPECT_EQ(21, SourceRowOfScreenRow(20, -1));
    EXPECT_EQ(166, SourceRowOfScreenRow(159, -1));
    EXPECT_EQ(20, SourceRowOfScreenRow(20, 0));
    EXPECT_EQ(167, SourceRowOfScreenRow(159, ZEMRA_LAST_TOP));
}

// Drawing the next picture leaves the one before on the screen until the
// new one replaces it: no frame in between shows the page's background.
TEST_F(PreviewPages, ThePictureBeforeStaysUntilTheNextIsShown) {
    SKIP_WITHOUT_PREVIEW();
    gamewriter::Game game = PictureGame();
    gamewriter::PictureBuilder slow;  // a picture that takes frames to draw
    for (int i = 0; i < 400; ++i)
        slow.visual(static_cast<std::uint8_t>(i % 15)).line({{0, i % 168}, {159, 167 - i % 168}});
    game.resources.push_back({PICTURE, 6, slow.build(), 0, gamewriter::Storage::Plain});
    Start({game});
    Press(KEY_A);
    Press(KEY_A);
    ASSERT_EQ(5u, Press(KEY_R).item);
    const std::uint32_t before = session->probe().drawCount;
    session->emulator().holdKeys(KEY_R);
    int frames = 0;
    for (; frames < 200; ++frames) {
        session->runFrame();
        session->emulator().holdKeys(0);
        screens::Screen screen = session->screen();
        int paper = 0;
        for (int y = 10; y < ZEMRA_KEY_BARS_TOP; ++y)  // between the label and the keys' bars
            for (int x = 0; x < ZEMRA_SCREEN_WIDTH; ++x) paper += screen.colour555(x, y) == 0x2800;
        EXPECT_EQ(0, paper) << "frame " << frames << " after R shows the background";
        const ZemraProbe probe = session->probe();
        if (probe.drawCount != before && probe.busy == 0) break;
    }
    EXPECT_EQ(6u, session->probe().item);
    EXPECT_GT(frames, 2) << "the picture drew too fast to show anything";
}

TEST_F(PreviewPages, APictureWithoutItsEndCodeIsShownAndMarked) {
    SKIP_WITHOUT_PREVIEW();
    gamewriter::Game game = PictureGame();
    game.resources.push_back({PICTURE, 7, Bytes{0xF0, 0x04, 0xF8, 10, 10}, 0, gamewriter::Storage::Plain});
    Start({game});
    Press(KEY_A);
    Press(KEY_A);
    Press(KEY_R);
    ZemraProbe probe = Press(KEY_R);
    ASSERT_EQ(7u, probe.item);
    EXPECT_EQ(1u, probe.sub);
}

// Left and Right step over the letters no word begins with, and stop at
// the first and the last letter with words.
TEST_F(PreviewPages, WordsAreBrowsedByLetterFromTheIndex) {
    SKIP_WITHOUT_PREVIEW();
    gamewriter::Game game = clitest::SmallVersion2Game();  // apple, axe and bag
    game.words.push_back({"dog", 15});
    game.words.push_back({"zebra", 16});
    Start({game});
    Press(KEY_A);
    Press(KEY_DOWN);
    ZemraProbe words = Press(KEY_A);
    EXPECT_EQ(static_cast<std::uint32_t>(kPageWords), words.page);
    EXPECT_EQ(0u, words.item);  // a
    EXPECT_EQ(0u, words.sub);
    EXPECT_EQ(1u, Press(KEY_DOWN).sub);
    EXPECT_FALSE(session->tryPress(KEY_LEFT, 20)) << "Left went before a, the first letter";
    ZemraProbe b = Press(KEY_RIGHT);
    EXPECT_EQ(1u, b.item);
    EXPECT_EQ(0u, b.sub);
    EXPECT_EQ(3u, Press(KEY_RIGHT).item);   // d: c has no words
    EXPECT_EQ(25u, Press(KEY_RIGHT).item);  // z
    EXPECT_FALSE(session->tryPress(KEY_RIGHT, 20)) << "Right went past z";
    EXPECT_EQ(3u, Press(KEY_LEFT).item);
    ZemraProbe back = Press(KEY_B);
    EXPECT_EQ(static_cast<std::uint32_t>(kPageGame), back.page);
    EXPECT_EQ(1u, back.item);
}

// A held Down moves one line at once, then, after a short delay, a line
// every few frames, and stops when it is let go; the list's marks follow.
TEST_F(PreviewPages, AHeldKeyRepeatsAfterAShortDelay) {
    SKIP_WITHOUT_PREVIEW();
    gamewriter::Game game = clitest::SmallVersion2Game();
    for (int i = 2; i < 40; ++i) game.objects.push_back({"thing " + std::to_string(i), 1});
    Start({game});
    Press(KEY_A);
    Press(KEY_DOWN);
    Press(KEY_DOWN);
    ASSERT_EQ(static_cast<std::uint32_t>(kPageObjects), Press(KEY_A).page);
    session->emulator().holdKeys(KEY_DOWN);
    session->idle(12);
    EXPECT_EQ(1u, session->probe().item) << "the key repeated before its delay";
    session->idle(48);
    const std::uint32_t held = session->probe().item;
    EXPECT_GE(held, 6u);  // 60 frames held: the press and a repeat every few frames after the delay
    EXPECT_LE(held, 12u);
    session->emulator().holdKeys(0);
    session->idle(30);
    EXPECT_EQ(held, session->probe().item) << "the key went on repeating once let go";
    // One more press moves one line.
    EXPECT_EQ(held + 1, Press(KEY_DOWN).item);
}

TEST_F(PreviewPages, ObjectsScrollAndTheMenuReachesEveryGame) {
    SKIP_WITHOUT_PREVIEW();
    Start({clitest::SmallVersion2Game(), clitest::SmallVersion3Game(), clitest::SmallVersion2Game()});
    EXPECT_EQ(1u, Press(KEY_DOWN).item);
    EXPECT_EQ(2u, Press(KEY_DOWN).item);
    EXPECT_EQ(1u, Press(KEY_UP).item);
    ZemraProbe game = Press(KEY_A);
    EXPECT_EQ(static_cast<std::uint32_t>(kPageGame), game.page);
    EXPECT_EQ(1u, game.game);
    Press(KEY_DOWN);
    Press(KEY_DOWN);
    ZemraProbe objects = Press(KEY_A);
    EXPECT_EQ(static_cast<std::uint32_t>(kPageObjects), objects.page);
    EXPECT_EQ(0u, objects.item);
    EXPECT_EQ(1u, Press(KEY_DOWN).item);
    EXPECT_EQ(0u, Press(KEY_L).item);
}

}  // namespace
}  // namespace zemra::previewtest
