// The harness on a test program whose every answer is known: booting from
// memory, frames, key presses and the frames they take, the screen's
// colours, the program counter check, and no file left behind.
#include <gtest/gtest.h>

#include <cstdlib>

#include "screens/memorymap.h"
#include "screens/screenssupport.h"
#include "screens/session.h"
#include "support/tempdir.h"

namespace zemra::screens {
namespace {

std::vector<std::uint8_t> Fixture() { return testsupport::ReadFileBytes(ZEMRA_SCREENS_FIXTURE); }

TEST(Harness, BootsTheProgramAndReadsItsProbeAndScreen) {
    SKIP_WITHOUT_PROGRAM(ZEMRA_SCREENS_FIXTURE, "the harness's test program");
    Session session(Fixture());
    ZemraProbe first = session.waitForFirstPage();
    EXPECT_EQ(static_cast<std::uint32_t>(kPageMenu), first.page);
    EXPECT_EQ(1u, first.drawCount);
    // Blue in the console's 15-bit form, and as 8-bit RGB in the screenshot.
    Screen screen = session.screen();
    EXPECT_EQ(0x7C00, screen.colour555(0, 0));
    EXPECT_EQ(0x7C00, screen.colour555(239, 159));
    EXPECT_EQ(0, screen.rgb[0]);
    EXPECT_EQ(0, screen.rgb[1]);
    EXPECT_GE(screen.rgb[2], 0xF8);
}

TEST(Harness, CountsTheFramesFromAKeyPressToThePageItAsksFor) {
    SKIP_WITHOUT_PROGRAM(ZEMRA_SCREENS_FIXTURE, "the harness's test program");
    Session session(Fixture());
    session.waitForFirstPage();
    session.idle(3);
    int frames = session.press(KEY_A);
    ZemraProbe after = session.probe();
    EXPECT_EQ(static_cast<std::uint32_t>(kPagePicture), after.page);
    EXPECT_EQ(7u, after.item);
    EXPECT_EQ(0x001F, session.screen().colour555(120, 80));
    // Filling the screen from the cartridge takes the program several frames;
    // the count covers them all.
    EXPECT_GT(frames, 1);
    // The emulator is exact: the same presses take the same frames.
    Session again(Fixture());
    again.waitForFirstPage();
    again.idle(3);
    EXPECT_EQ(frames, again.press(KEY_A));
}

TEST(Harness, ReportsAProgramCounterOutsideProgramMemory) {
    SKIP_WITHOUT_PROGRAM(ZEMRA_SCREENS_FIXTURE, "the harness's test program");
    Session session(Fixture());
    session.waitForFirstPage();
    EXPECT_THROW(session.press(KEY_B), ConsoleFault);
    EXPECT_FALSE(InsideProgramMemory(session.emulator().programCounter()));
}

TEST(Harness, GivesUpOnAProgramThatStopsAnswering) {
    SKIP_WITHOUT_PROGRAM(ZEMRA_SCREENS_FIXTURE, "the harness's test program");
    Session session(Fixture());
    session.waitForFirstPage();
    std::uint32_t framesBefore = session.emulator().frames();
    try {
        session.press(KEY_L);
        FAIL() << "a program that draws nothing more was taken for an answer";
    } catch (const ConsoleFault& fault) {
        EXPECT_NE(std::string::npos, std::string(fault.what()).find("no new page")) << fault.what();
    }
    EXPECT_EQ(framesBefore + Session::kPatienceFrames, session.emulator().frames())
        << "the session waits its whole patience and no longer";
}

TEST(Harness, LeavesNoFileBehind) {
    SKIP_WITHOUT_PROGRAM(ZEMRA_SCREENS_FIXTURE, "the harness's test program");
    testsupport::TempDir home;
    testsupport::TempDir work;
    std::vector<std::uint8_t> image = Fixture();
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    std::filesystem::path oldWork = std::filesystem::current_path();
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
    std::filesystem::current_path(work.path());
    {
        Session session(image);
        session.waitForFirstPage();
        session.press(KEY_A);
    }
    std::filesystem::current_path(oldWork);
    setenv("HOME", oldHome.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(std::filesystem::is_empty(home.path()));
    EXPECT_TRUE(std::filesystem::is_empty(work.path()));
}

TEST(Harness, RefusesAnImageTheCoreCannotLoad) {
    EXPECT_THROW(Session(std::vector<std::uint8_t>{}), std::runtime_error);
}

}  // namespace
}  // namespace zemra::screens
