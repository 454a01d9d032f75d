// The folder picker: the words.tok check, its status line and OK rule, and
// what Execute hands back.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/filepath.h"
#include "dirdialog/dirdialog.h"
#include "support/tempdir.h"
#include "forms/scriptedplatform.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
// Runs the folder picker against a fake browser window and checks the calls it makes and the
// result it stores. A test sets the picker's fields and queues a script, and Execute then plays
// that script as the user: Open initialises the window, MoveTo changes the selection, and the
// returned BrowseResult is the user's answer. The picker's callback responds by setting the status
// line and the OK button, which the fake records in order. Fields such as StatusText and
// InitialDir have to be set before the run.
const std::string kSep(1, kPathSeparator);
using uitest::BrowseScript;
using uitest::FakeBrowser;
using uitest::ScriptedPlatform;

// The separator is a parameter, so the Windows rows can be checked on any platform. "C:\" gets no
// second separator, while "C:" gets one. "kq1" is also three characters long but still gets a
// separator, so length alone does not make a root.
TEST(WordsTokProbePath, DriveRootsAndTheRootAlreadyEndInTheirSeparator) {
    struct Case {
        std::string folder;
        char separator;
        std::string probe;
    };
    const std::vector<Case> cases = {
        {"C:\\", '\\', "C:\\words.tok"},  // a drive root as the shell returns it
        {"C:", '\\', "C:\\words.tok"},    // a drive root as the picker remembers it
        {"C:\\Games\\KQ1", '\\', "C:\\Games\\KQ1\\words.tok"},
        {"C:\\Games\\", '\\', "C:\\Games\\\\words.tok"},  // only three characters count as a root
        {"/", '/', "/words.tok"},
        {"/games/kq1", '/', "/games/kq1/words.tok"},
        {"kq1", '/', "kq1/words.tok"},
    };
    for (const Case& c : cases) EXPECT_EQ(WordsTokProbePath(c.folder, c.separator), c.probe) << c.folder;
}

// A folder tree: an AGI game spelt the DOS way, one spelt in lower case,
// one whose words.tok is a folder, and a folder without a game.
class PickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(upper());
        dir.write("KQ1/WORDS.TOK", {1, 2});
        fs::create_directories(lower());
        dir.write("sq2/words.tok", {1, 2});
        fs::create_directories(dir.path() / "odd" / "words.tok");
        fs::create_directories(empty());
        // Goes through PathFromUtf8 because on Windows a path built from a narrow string is read
        // in the ANSI code page, which would spoil this name.
        fs::create_directories(PathFromUtf8(named()));
        dir.write("Zo\u00EB \u6E38\u620F/words.tok", {1});
    }

    std::string upper() const { return (dir.path() / "KQ1").string(); }
    std::string lower() const { return (dir.path() / "sq2").string(); }
    std::string empty() const { return (dir.path() / "empty").string(); }
    // A folder whose name the ANSI code page of Windows cannot hold.
    std::string named() const { return Utf8FromPath(dir.path()) + kSep + "Zo\u00EB \u6E38\u620F"; }

    // The script has to be queued before Execute, which plays it before returning. The result is
    // Execute's own: true when the user confirmed.
    bool Run(const BrowseScript& script) {
        platform.browseScripts.push_back(script);
        return picker.Execute();
    }
    // Refers to the browser of the latest run, so it needs a Run before it.
    FakeBrowser& browser() { return *platform.lastBrowser; }

    testsupport::TempDir dir;
    ScriptedPlatform platform;
    // Declared after the platform it refers to, so it is destroyed first.
    TDirDialog picker{platform};
};

TEST_F(PickerTest, StatusLineAndOkFollowTheFolderTheUserMovesTo) {
    picker.StatusText = 1;
    struct Case {
        std::string folder;
        bool game;
    };
    // The answers change back and forth, so each move must refresh both the status line and OK.
    // The last row is the parent of the game folders and reports NO: the check looks in the
    // selected folder itself and not below it.
    const std::vector<Case> cases = {
        {upper(), true},
        {empty(), false},
        {named(), true},
        {lower(), true},
        {(dir.path() / "odd").string(), true},  // any directory entry named words.tok
        {(dir.path() / "gone").string(), false},
        {dir.path().string(), false},
    };
    Run([&](FakeBrowser& browser) {
        browser.Open();
        for (const Case& c : cases) {
            browser.MoveTo(c.folder);
            EXPECT_EQ(browser.status, c.game ? "AGI Game exists: YES" : "AGI Game exists: NO") << c.folder;
            EXPECT_EQ(browser.okEnabled, c.game) << c.folder;
        }
        // An empty result stands for Cancel. What matters here was checked while the browser was
        // open.
        return BrowseResult{};
    });
}

TEST_F(PickerTest, InitialisationSelectsTheStartingFolderThenTitlesThenReports) {
    picker.StatusText = 1;
    picker.Caption = "Add Game";
    picker.Prompt = "Pick one.";
    picker.InitialDir = upper();
    Run(uitest::CancelBrowser());
    EXPECT_EQ(browser().request.title, "Pick one.");
    // The status line flag is requested because StatusText is set. With 0 the request carries just
    // the other two.
    EXPECT_EQ(browser().request.flags, kBrowseOnlyFileSystem | kBrowseEditBox | kBrowseStatusText);
    // No pointer to the picker travels with the request. The callback finds its picker through
    // ActiveDirDialog instead.
    EXPECT_EQ(browser().request.data, 0);
    // The selection's own notice comes before the picker knows the window,
    // so only the report after the title reaches the status line.
    EXPECT_EQ(browser().calls, (std::vector<std::string>{"select " + upper(), "title Add Game",
                                                          "status AGI Game exists: YES", "ok on"}));
}

// With InitialDir empty no "select" call is made, but the report still runs and turns OK off. A
// browser opens with OK usable, so without that first report a folder with no game could be
// confirmed.
TEST_F(PickerTest, FirstUseWithoutStartingFolderReportsNoGameAndKeepsOkOff) {
    picker.StatusText = 1;
    Run([&](FakeBrowser& browser) {
        browser.Open();
        EXPECT_EQ(browser.calls, (std::vector<std::string>{"title ", "status AGI Game exists: NO", "ok off"}))
            << "no selection is asked for, and an empty caption still titles the window";
        browser.MoveTo(lower());
        EXPECT_TRUE(browser.okEnabled);
        return BrowseResult{true, lower()};
    });
    EXPECT_EQ(picker.Directory, lower());
}

// No selection is sent for a missing folder, yet the check still runs on InitialDir. OK therefore
// starts off, whatever the browser has selected by default.
TEST_F(PickerTest, StartingFolderThatIsGoneReportsOnItself) {
    picker.StatusText = 1;
    picker.InitialDir = (dir.path() / "gone").string();
    Run(uitest::CancelBrowser());
    EXPECT_FALSE(browser().selection.has_value()) << "the browser keeps its default selection";
    EXPECT_EQ(browser().status, "AGI Game exists: NO");
    EXPECT_FALSE(browser().okEnabled);
}

// The calls stop after the title: two moves, one to a game and one away from it, add neither a
// status nor an OK call. The picker then accepts a folder without words.tok.
TEST_F(PickerTest, WithoutStatusTextThereIsNoCheckAndOkFollowsTheBrowser) {
    picker.StatusText = 0;
    picker.InitialDir = empty();
    Run([&](FakeBrowser& browser) {
        browser.Open();
        browser.MoveTo(upper());
        browser.MoveTo(empty());
        return BrowseResult{true, empty()};
    });
    EXPECT_EQ(browser().request.flags, kBrowseOnlyFileSystem | kBrowseEditBox);
    EXPECT_EQ(browser().calls, (std::vector<std::string>{"select " + empty(), "title "}));
    EXPECT_TRUE(browser().okEnabled);
    EXPECT_EQ(picker.Directory, empty());
}

// A selection without a path (a virtual folder, or a typed name of no
// folder) holds no game: OK cannot confirm the folder that was selected
// before it.
TEST_F(PickerTest, ASelectionWithoutAPathReportsNoGameAndTurnsOkOff) {
    picker.StatusText = 1;
    Run([&](FakeBrowser& browser) {
        browser.Open();
        // Moving to a game first turns OK on, so the virtual folder has something to turn off.
        browser.MoveTo(upper());
        EXPECT_TRUE(browser.okEnabled);
        browser.MoveToVirtualFolder();
        EXPECT_EQ(browser.status, "AGI Game exists: NO");
        EXPECT_FALSE(browser.okEnabled);
        return BrowseResult{};
    });
}

TEST_F(PickerTest, ExecuteResults) {
    struct Case {
        const char* label;
        BrowseResult answer;
        bool confirmed;
        std::string directory;
    };
    const std::string start = empty();
    // One trailing separator is removed at most: a path ending in two keeps one. The root is left
    // whole, since removing its separator would leave an empty path. When the user confirms but
    // the browser gives no path, Execute still returns true and Directory falls back to the
    // starting folder.
    const std::vector<Case> cases = {
        {"cancelled", BrowseResult{}, false, start},
        {"chosen", BrowseResult{true, upper()}, true, upper()},
        {"trailing separator dropped", BrowseResult{true, upper() + kSep}, true, upper()},
        {"only one separator dropped", BrowseResult{true, upper() + kSep + kSep}, true, upper() + kSep},
#ifdef _WIN32
        {"a drive root loses its backslash", BrowseResult{true, "C:\\"}, true, "C:"},
#else
        {"the root keeps its separator", BrowseResult{true, "/"}, true, "/"},
#endif
        {"confirmed without a path", BrowseResult{true, std::nullopt}, true, start},
    };
    for (const Case& c : cases) {
        picker.InitialDir = start;
        // A stale value, so the cancelled row shows that Execute overwrites Directory with the
        // starting folder even when nothing was chosen.
        picker.Directory = "left over";
        BrowseResult answer = c.answer;
        EXPECT_EQ(Run([answer](FakeBrowser& browser) {
                      browser.Open();
                      return answer;
                  }),
                  c.confirmed)
            << c.label;
        EXPECT_EQ(picker.Directory, c.directory) << c.label;
        EXPECT_EQ(picker.InitialDir, start) << c.label << ": Execute never changes the starting folder";
        EXPECT_EQ(picker.Handle, nullptr) << c.label << ": the browser window is gone";
    }
}

// The early move goes to a folder with a game, yet the report after Open says NO: a notice that
// arrives too soon is dropped, not kept for later.
TEST_F(PickerTest, NoticesBeforeInitialisationAreNotReported) {
    picker.StatusText = 1;
    Run([&](FakeBrowser& browser) {
        browser.MoveTo(upper());
        EXPECT_TRUE(browser.calls.empty()) << "the picker does not know the window yet";
        browser.Open();
        EXPECT_EQ(browser.status, "AGI Game exists: NO") << "the report is on the (empty) starting folder";
        return BrowseResult{};
    });
}

// The callback is static and serves whichever picker ActiveDirDialog points to, which each Execute
// sets anew. The two pickers start in folders with different answers, so the YES at the end can
// come only from the second one's folder.
TEST_F(PickerTest, TheCallbackServesThePickerThatRanLast) {
    TDirDialog other(platform);
    other.StatusText = 1;
    other.InitialDir = upper();
    picker.StatusText = 1;
    picker.InitialDir = empty();
    Run(uitest::CancelBrowser());
    platform.browseScripts.push_back(uitest::CancelBrowser());
    other.Execute();
    EXPECT_EQ(ActiveDirDialog, &other);
    EXPECT_EQ(browser().status, "AGI Game exists: YES") << "the second browser reported on its own folder";
    {
        // Lives in its own block so that it is destroyed before the check. The pointer then
        // becomes null and does not go back to the picker that ran before, which still exists.
        TDirDialog gone(platform);
        platform.browseScripts.push_back(uitest::CancelBrowser());
        gone.Execute();
    }
    EXPECT_EQ(ActiveDirDialog, nullptr) << "a destroyed picker is not left active";
    // A stray notice with no picker open is ignored.
    FakeBrowser stray(BrowseRequest{"", 0, &TDirDialog::BrowseCallback, 0});
    // With no active picker the callback returns 0 and makes no call on the window it was given.
    EXPECT_EQ(TDirDialog::BrowseCallback(&stray, BrowseNotice::Initialised, std::nullopt, 0), 0);
    EXPECT_TRUE(stray.calls.empty());
}

}  // namespace
}  // namespace zemra
