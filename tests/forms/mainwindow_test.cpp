// The main window's rules without a toolkit: the start-up defaults, the
// enabling rule, Add Game, Edit, Up, Down and Remove Game with the linked
// list and the list box in step, the browse buttons, the link, and Build
// ROM on fixture games.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agiread/error.h"
#include "gamewriter/gamewriter.h"
#include "gamelist/gamelist.h"
#include "mainwindow/formmain.h"
#include "rombuild/imagelayout.h"
#include "rombuild/romtestsupport.h"
#include "support/smallgame.h"
#include "support/tempdir.h"
#include "forms/scriptedplatform.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using uitest::Boxes;
using uitest::Choose;
using uitest::Click;
using uitest::FakeControl;
using uitest::FakeWindow;
using uitest::Message;
using uitest::ScriptedPlatform;
using uitest::Type;
using Bytes = std::vector<std::uint8_t>;

// Drives TFormMain through fake windows and a scripted platform, with no toolkit behind it. A test
// queues the answers the pickers, dialogs and file choosers will give, then clicks, and afterwards
// compares the messages, the list box rows and the linked game list. The answers must be queued
// before the click, because the handler uses them while it runs. Three fixtures build on each
// other: one opens the window, the next adds input files and an output folder for real builds, and
// the last adds saved game lists.
const std::string kApp = ScriptedPlatform::kAppTitle;
// The separator as a string, so that it joins onto paths with +.
const std::string kSep(1, kPathSeparator);
// The success box's last line: where the list went.
const std::string kListCleared =
    "\nThe game list is cleared for the next image: File > Restore Built List puts it back.";

// The window with a hook where the driver sets the status line, so that a
// test can do there what a stage of the build would do: warn, give a
// message with detail, fail.
class HookedWindow : public TFormMain {
public:
    using TFormMain::TFormMain;
    // Left empty by default; a test that sets it may also throw from it, and the exception then
    // passes through the code that set the status.
    std::function<void(const std::string&)> onStatus;
    void SetStatus(const std::string& text) override {
        // The base class goes first, so the hook finds the new text already in txStatus.
        TFormMain::SetStatus(text);
        if (onStatus) onStatus(text);
    }
};

// Answers the Add Game dialog: the version row, the name and ID, then OK.
std::function<void(Window&)> FillAndAccept(const std::string& name, int versionRow, const std::string& id,
                                           const std::string& expectedPath = {}) {
    // Captures copies, because the script runs later, when the dialog opens, and the arguments are
    // gone by then.
    return [=](Window& dialog) {
        // An empty expectedPath leaves the path unchecked.
        if (!expectedPath.empty()) {
            EXPECT_EQ(dialog.Find("tbPath").Text(), expectedPath);
        }
        Choose(&dialog.Find("dropVersion"), versionRow);
        Type(&dialog.Find("tbName"), name);
        // SetText works on a disabled box too, while Type would skip it, so the ID goes in
        // whatever the version row does to the box.
        dialog.Find("tbId").SetText(id);
        Click(dialog.Find("btnOK"));
    };
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto hooked = std::make_unique<HookedWindow>(platform);
        // The raw pointer is taken before the move; form owns the window, and hook stays valid as
        // long as form does.
        hook = hooked.get();
        form = std::move(hooked);
        // Showing runs onShow, so every test starts with the start-up focus already given.
        window().Show();
    }

    // A cast to a reference throws if the window is of another kind, so no test goes on with a
    // null pointer.
    FakeWindow& window() { return dynamic_cast<FakeWindow&>(form->window()); }
    FakeControl& fake(Control* control) { return dynamic_cast<FakeControl&>(*control); }

    // Add Game as the user does it: the picker confirms `folder`, the dialog
    // gets the name (and version row and ID) and OK.
    void AddGame(const std::string& folder, const std::string& name, int versionRow = 1, const std::string& id = "") {
        // Each call queues one picker script and one dialog script, both used up by the click
        // below. The folder is also passed to FillAndAccept, which checks that the picker's choice
        // reached the dialog.
        platform.browseScripts.push_back(uitest::ChooseFolder(folder));
        platform.modalScripts.push_back(FillAndAccept(name, versionRow, id, folder));
        Click(form->btnAdd);
    }

    // Reads the list box and not the linked list; tests compare it with Linked() to show that the
    // two agree.
    std::vector<std::string> Rows() { return fake(form->listbox).Rows(); }

    // The names along the list, checking both directions of every link.
    std::vector<std::string> Linked() const {
        std::vector<std::string> names;
        const GameListEntry* previous = nullptr;
        for (const GameListEntry* entry = form->firstGame; entry; entry = entry->next) {
            // Each entry must point back to the one just visited, and the first to null.
            EXPECT_EQ(entry->prev, previous) << entry->spec.name;
            names.push_back(entry->spec.name);
            previous = entry;
        }
        // The last entry reached must be lastGame. For an empty list both are null.
        EXPECT_EQ(form->lastGame, previous);
        return names;
    }

    int SelectedRow() const { return form->listbox->SelectedRow(); }
    bool BuildEnabled() const { return form->btnBuild->IsEnabled(); }
    bool RemoveEnabled() const { return form->btnRemove->IsEnabled(); }

    // Declared before form so that it is destroyed after it: the window is built on this platform.
    ScriptedPlatform platform;
    std::unique_ptr<TFormMain> form;
    HookedWindow* hook = nullptr;
};

// Pins the state before the user does anything: default file names in the program's folder, no
// output name, no games, and the buttons that need a game or a selection turned off.
TEST_F(MainWindowTest, StartUp) {
    EXPECT_EQ(window().spec.title, "ZEMRA Injection Utility");
    EXPECT_EQ(window().Fake("Label1").Text(), "ZEMRA Injection Utility 1.2");
    EXPECT_EQ(form->programDir, "/opt/zemra");
    EXPECT_EQ(form->tbInput->Text(), "/opt/zemra" + kSep + "zemra.bin");
    EXPECT_EQ(form->tbVocab->Text(), "/opt/zemra" + kSep + "vocab.bin");
    EXPECT_EQ(form->tbOutput->Text(), "");
    for (Control* button : {form->btnBuild, form->btnRemove, form->btnEdit, form->btnUp, form->btnDown})
        EXPECT_FALSE(button->IsEnabled()) << fake(button).spec.name;
    EXPECT_TRUE(form->btnAdd->IsEnabled());
    EXPECT_EQ(form->txStatus->Text(), "");
    EXPECT_EQ(form->firstGame, nullptr);
    EXPECT_EQ(form->lastGame, nullptr);
    EXPECT_TRUE(form->tbOutput->HasFocus()) << "showing the window focuses the output name";
    EXPECT_EQ(form->dirDialog->InitialDir, "");
}

TEST_F(MainWindowTest, TheLinkOpensTheWebAddress) {
    Click(form->Label3);
    EXPECT_EQ(platform.urls, std::vector<std::string>{kWebAddress});
    EXPECT_TRUE(platform.messages.empty());
}

// The address is settled in the constructor, so each case builds a window of its own on a platform
// whose program folder is set beforehand.
TEST_F(MainWindowTest, TheLinkOpensTheReadmeFoundFromTheProgramsFolder) {
    struct Case {
        const char* label;
        std::vector<std::string> readmes;  // relative to the temp folder
        std::string programFolder;         // relative to it
        std::string page;                  // relative to it; empty for the installed address
    };
    // The first case has two readmes, one under share/doc and one beside the program, and expects
    // the first to win. The last has none and falls back to kWebAddress.
    const std::vector<Case> cases = {
        {"installed", {"share/doc/zemra/README.md", "bin/README.md"}, "bin", "share/doc/zemra/README.md"},
        {"build tree", {"build/README.md"}, "build", "build/README.md"},
        {"zip", {"zemra/README.txt"}, "zemra", "zemra/README.txt"},
        {"neither", {}, "bin", ""},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so that a readme from one cannot be found by the next.
        testsupport::TempDir tree;
        for (const std::string& readme : c.readmes) {
            fs::create_directories((tree.path() / readme).parent_path());
            tree.write(readme, {'#'});
        }
        // Made separately because a case may place no readme in the program's folder.
        fs::create_directories(tree.path() / c.programFolder);
        ScriptedPlatform local;
        local.programFolder = (tree.path() / c.programFolder).string();
        TFormMain other(local);
        std::string page = kWebAddress;
        if (!c.page.empty()) {
            std::string path = (tree.path() / c.page).lexically_normal().generic_string();
            // A file address has three slashes before the path proper. A path such as /tmp/x
            // brings the third itself; one that starts with a drive letter needs it added.
            page = path.front() == '/' ? "file://" + path : "file:///" + path;
        }
        EXPECT_EQ(other.webAddress, page) << c.label;
        EXPECT_EQ(other.Label3->Text(), page) << c.label;
        Click(other.Label3);
        EXPECT_EQ(local.urls, std::vector<std::string>{page}) << c.label;
    }
}

TEST_F(MainWindowTest, WhenNothingOpensTheLinkAMessageGivesTheAddress) {
    // Makes the platform report that the address did not open, so the handler must show it for the
    // user to copy.
    platform.urlOpens = false;
    Click(form->Label3);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "Could not open the page. Its address is:\n" + form->webAddress}}));
}

TEST_F(MainWindowTest, EachGameRowTellsItsFolderVersionAndIdAsATooltip) {
    testsupport::TempDir games;
    fs::create_directories(games.path() / "gr");
    // The game added with ID GR on row 4 gets a directory file of that name. The game on row 1 is
    // added with a folder this test does not create.
    games.write("gr/GRDIR", {0});
    AddGame("/games/kq1", "Same Name");
    AddGame((games.path() / "gr").string(), "Same Name", 4, "GR");
    ASSERT_EQ(Rows().size(), 2u);
    // Both rows carry the same name, so the tooltip is what tells the games apart. The folder is
    // shown with its closing separator, and a missing ID as "none".
    EXPECT_EQ(fake(form->listbox).ToolTip(0), "Folder: /games/kq1" + kSep + "\nVersion: Common version 2\nID: none");
    EXPECT_EQ(fake(form->listbox).ToolTip(1),
              "Folder: " + (games.path() / "gr").string() + kSep + "\nVersion: Common version 3\nID: GR");
}

TEST_F(MainWindowTest, ResizingKeepsEachEditBoxEndingWhereItsButtonBegins) {
    // Tries widths above and below the first one and the form's own minimum, in an order that both
    // grows and shrinks the window.
    for (int width : {536, 800, 400, window().spec.minimumWidth}) {
        window().Resize(width);
        for (Control* edit : {form->tbInput, form->tbVocab, form->tbOutput}) {
            // The left edge stays at 152 and 72 is kept free on the right, so the width follows
            // the window: 536 gives 312 and 800 gives 576.
            EXPECT_EQ(edit->Geometry(), (Rect{152, 0, width - 152 - 72, 21})) << fake(edit).spec.name << " at " << width;
        }
    }
}

// Build ROM needs both an output name and a game, while Remove Game needs just a game. The steps
// change one of the two at a time to show which button follows which.
TEST_F(MainWindowTest, OutputNameAloneDoesNotEnableBuild) {
    Type(form->tbOutput, "out.gba");
    EXPECT_FALSE(BuildEnabled());
    EXPECT_FALSE(RemoveEnabled());
    AddGame("/games/kq1", "King's Quest 1");
    EXPECT_TRUE(BuildEnabled());
    EXPECT_TRUE(RemoveEnabled());
    // Emptying the name turns Build ROM off again and leaves Remove Game alone.
    Type(form->tbOutput, "");
    EXPECT_FALSE(BuildEnabled());
    EXPECT_TRUE(RemoveEnabled());
    // The handler checks the input name when Build ROM is clicked, so an enabled button does not
    // mean that the names are complete.
    Type(form->tbInput, "");
    Type(form->tbVocab, "");
    Type(form->tbOutput, "o");
    EXPECT_TRUE(BuildEnabled()) << "the input and vocabulary names take no part in the rule";
}

TEST_F(MainWindowTest, AddGameAppendsTheDialogsSpec) {
    testsupport::TempDir games;
    fs::create_directories(games.path() / "mh2");
    games.write("mh2/MH2DIR", {0});
    const std::string mh2 = (games.path() / "mh2").string();
    AddGame(mh2, "Manhunter 2", 4, "MH2");
    ASSERT_NE(form->firstGame, nullptr);
    const GameSpec& spec = form->firstGame->spec;
    // The dialog's version row is also the index into versionProfiles, and the spec points into
    // that table.
    EXPECT_EQ(spec.profile, &versionProfiles[4]);
    EXPECT_EQ(spec.gameId, "MH2");
    EXPECT_EQ(spec.name, "Manhunter 2");
    // The picker returns the folder without a closing separator and the spec keeps it with one.
    EXPECT_EQ(spec.folder, mh2 + kSep);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Manhunter 2"});
    EXPECT_EQ(platform.modalShown, std::vector<std::string>{"FormAddGame"});
    // at() throws if no picker was opened, where [] would read past the end.
    const BrowseRequest& request = platform.browserRequests.at(0);
    EXPECT_EQ(request.title, "Please select the directory which the game you wish to add is located in.");
    EXPECT_EQ(request.flags, kBrowseOnlyFileSystem | kBrowseEditBox | kBrowseStatusText);
    EXPECT_EQ(platform.lastBrowser->title, "Add Game");
    // The folder is remembered as the picker gave it, without the separator added to the spec.
    EXPECT_EQ(form->dirDialog->InitialDir, mh2);

    AddGame(mh2, "Manhunter 2");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Manhunter 2", "Manhunter 2"})) << "the same game can be added twice";
    EXPECT_EQ(Linked(), Rows());
    // Rows count from 0, so the second game gets 1.
    EXPECT_EQ(form->lastGame->row, 1);
    EXPECT_EQ(platform.lastBrowser->calls.front(), "select " + mh2) << "the picker starts at the last folder";
}

// Cancelling is tried at both steps. The picker's folder is remembered as soon as it is confirmed,
// even when the dialog that follows is cancelled.
TEST_F(MainWindowTest, CancellingThePickerOrTheDialogLeavesTheList) {
    AddGame("/games/kq1", "King's Quest 1");
    platform.browseScripts.push_back(uitest::CancelBrowser());
    Click(form->btnAdd);
    EXPECT_EQ(Rows(), std::vector<std::string>{"King's Quest 1"});
    // The one dialog counted is the one from AddGame above.
    EXPECT_EQ(platform.modalShown.size(), 1u) << "no dialog after a cancelled picker";
    EXPECT_EQ(form->dirDialog->InitialDir, "/games/kq1");

    platform.browseScripts.push_back(uitest::ChooseFolder("/games/sq2"));
    platform.modalScripts.push_back([](Window& dialog) { Click(dialog.Find("btnCancel")); });
    Click(form->btnAdd);
    EXPECT_EQ(Rows(), std::vector<std::string>{"King's Quest 1"});
    EXPECT_EQ(Linked(), Rows());
    EXPECT_EQ(form->dirDialog->InitialDir, "/games/sq2") << "the chosen folder is remembered anyway";
    EXPECT_TRUE(platform.messages.empty());

    // Opened once more just to see where the picker starts: at sq2, the folder whose dialog was
    // cancelled.
    platform.browseScripts.push_back(uitest::CancelBrowser());
    Click(form->btnAdd);
    EXPECT_EQ(platform.lastBrowser->calls.front(), "select /games/sq2");
}

TEST_F(MainWindowTest, SixteenGamesAtMost) {
    // Fills the list to its limit. The counts below are written as 16, so they also hold kMaxGames
    // to that number.
    for (int i = 0; i < kMaxGames; ++i) AddGame("/games/g" + std::to_string(i), "Game " + std::to_string(i));
    EXPECT_EQ(Rows().size(), 16u);
    // No script is queued for this click, as the limit must be noticed before the picker opens.
    Click(form->btnAdd);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "Maximum games added to game list"}}));
    EXPECT_EQ(platform.browserRequests.size(), 16u) << "no picker for the seventeenth";
    EXPECT_EQ(Linked().size(), 16u);
}

// Removes from the middle first, where both neighbours have to be linked anew, then empties the
// list from the front.
TEST_F(MainWindowTest, RemovingTheMiddleGameKeepsTheOthersInOrder) {
    AddGame("/games/a", "A");
    AddGame("/games/b", "B");
    AddGame("/games/c", "C");
    Choose(form->listbox, 1);
    Click(form->btnRemove);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Linked(), Rows());
    EXPECT_EQ(SelectedRow(), -1) << "no row is selected after a removal";
    // The entry's row keeps the number it got when added. C has row 2 here but stands second, so
    // row must not be used as a position after a removal.
    EXPECT_EQ(form->lastGame->row, 2) << "rows are not renumbered";
    EXPECT_FALSE(form->btnEdit->IsEnabled()) << "nothing chosen to change";

    Click(form->btnRemove);  // nothing selected: nothing happens
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "C"}));

    // Row 0 twice: once A is gone, C has moved up into its place.
    for (int row : {0, 0}) {
        Choose(form->listbox, row);
        Click(form->btnRemove);
    }
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(form->firstGame, nullptr);
    EXPECT_EQ(form->lastGame, nullptr);
    EXPECT_FALSE(RemoveEnabled());
    EXPECT_FALSE(BuildEnabled());
}

// Calls the list methods directly, without the buttons. They count positions from 0, and
// RemoveGameAt returns 0 for a removal and -1 when there is no such position.
TEST_F(MainWindowTest, ListOperations) {
    AddGame("/games/a", "A");
    AddGame("/games/b", "B");
    AddGame("/games/c", "C");
    EXPECT_EQ(form->FindGame(0)->spec.name, "A");
    EXPECT_EQ(form->FindGame(2)->spec.name, "C");
    EXPECT_EQ(form->FindGame(3), nullptr);
    EXPECT_EQ(form->FindGame(-1), nullptr);
    EXPECT_EQ(form->RemoveGameAt(3), -1);
    // Takes the last entry and then the first, so that lastGame and firstGame each have to move;
    // the one left must be both ends at once.
    EXPECT_EQ(form->RemoveGameAt(2), 0);
    EXPECT_EQ(form->lastGame->spec.name, "B");
    EXPECT_EQ(form->RemoveGameAt(0), 0);
    EXPECT_EQ(form->firstGame->spec.name, "B");
    EXPECT_EQ(form->firstGame, form->lastGame);
    EXPECT_EQ(form->firstGame->prev, nullptr);
    EXPECT_EQ(form->firstGame->next, nullptr);
    form->ClearGames();
    EXPECT_EQ(form->firstGame, nullptr);
    // RemoveGameAt does not touch the list box, so three rows were still there for one entry.
    // Clearing that entry deletes one row and leaves two.
    EXPECT_EQ(Rows().size(), 2u) << "ClearGames deletes one row for each entry it removes";
}

TEST_F(MainWindowTest, UpAndDownMoveTheChosenGameAndKeepItChosen) {
    AddGame("/games/a", "A");
    AddGame("/games/b", "B");
    AddGame("/games/c", "C");
    struct Step {
        // A pointer to the member, so the table can name a button and the loop can click it on
        // this test's form.
        Control* TFormMain::*button;
        std::vector<std::string> rows;
        int selected;
        bool up, down;  // enabled afterwards
    };
    // Choosing runs the list's change handler, which sets Up and Down for the new row.
    Choose(form->listbox, 0);
    EXPECT_FALSE(form->btnUp->IsEnabled()) << "the first row cannot go up";
    EXPECT_TRUE(form->btnDown->IsEnabled());
    // The steps carry on from each other, starting with A chosen in the first row. A goes down to
    // the end, is refused there, and comes back to the top.
    const std::vector<Step> steps = {
        {&TFormMain::btnDown, {"B", "A", "C"}, 1, true, true},
        {&TFormMain::btnDown, {"B", "C", "A"}, 2, true, false},
        {&TFormMain::btnDown, {"B", "C", "A"}, 2, true, false},  // disabled at the end: nothing moves
        {&TFormMain::btnUp, {"B", "A", "C"}, 1, true, true},
        {&TFormMain::btnUp, {"A", "B", "C"}, 0, false, true},
    };
    for (const Step& step : steps) {
        // get() is needed because unique_ptr has no ->* of its own.
        Click(form.get()->*step.button);
        EXPECT_EQ(Rows(), step.rows);
        EXPECT_EQ(Linked(), step.rows) << "the list and its rows move together";
        EXPECT_EQ(SelectedRow(), step.selected);
        EXPECT_EQ(form->btnUp->IsEnabled(), step.up);
        EXPECT_EQ(form->btnDown->IsEnabled(), step.down);
    }
    // The steps ended with A, B, C again, so row 1 is B and one move down puts it in row 2.
    Choose(form->listbox, 1);
    Click(form->btnDown);
    EXPECT_EQ(form->FindGame(2)->spec.folder, "/games/b" + kSep) << "the whole game moves, not only its name";
    EXPECT_EQ(fake(form->listbox).ToolTip(2), "Folder: /games/b" + kSep + "\nVersion: Common version 2\nID: none");
}

// Edit uses the same dialog as Add Game, filled from the entry, and writes the result back into
// that entry, so its place and the selection stay.
TEST_F(MainWindowTest, EditChangesTheChosenGameThroughTheAddGameDialog) {
    testsupport::TempDir games;
    fs::create_directories(games.path() / "gr");
    games.write("gr/GRDIR", {0});
    const std::string gr = (games.path() / "gr").string();
    AddGame("/games/a", "A");
    AddGame(gr, "Gold", 4, "GR");
    AddGame("/games/c", "C");

    // The dialog opens on the game as the list holds it.
    Choose(form->listbox, 1);
    // Capturing by reference is enough here, as the script runs inside the click below while gr
    // still exists.
    platform.modalScripts.push_back([&](Window& dialog) {
        // The spec holds the folder with a closing separator, but the dialog shows it without one.
        EXPECT_EQ(dialog.Find("tbPath").Text(), gr);
        EXPECT_EQ(dialog.Find("tbName").Text(), "Gold");
        EXPECT_EQ(dialog.Find("tbId").Text(), "GR");
        EXPECT_EQ(dialog.Find("dropVersion").SelectedRow(), 4);
        EXPECT_TRUE(dialog.Find("tbId").IsEnabled());
        Type(&dialog.Find("tbName"), "Gold Rush!");
        // Another version is chosen and the ID left alone; the entry must then point to the other
        // profile and keep its folder.
        Choose(&dialog.Find("dropVersion"), 3);
        Click(dialog.Find("btnOK"));
    });
    Click(form->btnEdit);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "Gold Rush!", "C"}));
    EXPECT_EQ(Linked(), Rows());
    EXPECT_EQ(form->FindGame(1)->spec.profile, &versionProfiles[3]);
    EXPECT_EQ(form->FindGame(1)->spec.folder, gr + kSep);
    EXPECT_EQ(SelectedRow(), 1);
    // Three requests are the three games added; the edit has made no fourth.
    EXPECT_TRUE(platform.browserRequests.size() == 3u) << "editing opens no picker";

    // A double-click edits too; Cancel changes nothing.
    platform.modalScripts.push_back([](Window& dialog) {
        Type(&dialog.Find("tbName"), "Changed");
        Click(dialog.Find("btnCancel"));
    });
    // Row 2 is C. The double-click selects the row and then runs the list's click handler, which
    // opens the dialog.
    uitest::DoubleClick(form->listbox, 2);
    // Five dialogs: three from adding and two from editing.
    EXPECT_EQ(platform.modalShown.size(), 5u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "Gold Rush!", "C"}));
}

TEST_F(MainWindowTest, BrowseButtons) {
    struct Case {
        Control* button;
        Control* edit;
        std::string filter;
        std::string extension;
        unsigned options;
        bool save;
    };
    // Files to be read must exist. The output need not, so its case below leaves kFileMustExist
    // out and asks before overwriting.
    const unsigned openOptions = kHideReadOnly | kPathMustExist | kFileMustExist | kEnableSizing;
    const std::vector<Case> cases = {
        {form->btnBrowseInp, form->tbInput, "ZEMRA.BIN|zemra.bin|Console programs (*.bin)|*.bin|All files|*.*", "",
         openOptions, false},
        {form->btnBrowseVoc, form->tbVocab, "VOCAB.BIN|vocab.bin", "", openOptions, false},
        {form->btnBrowseOut, form->tbOutput, "GBA ROM (*.gba)|*.gba", "gba",
         kOverwritePrompt | kHideReadOnly | kPathMustExist | kEnableSizing, true},
    };
    for (const Case& c : cases) {
        std::string name = fake(c.button).spec.name;
        c.edit->SetText("before");
        // Emptied for each case so that the count of two below covers just this button's two
        // clicks.
        platform.fileRequests.clear();
        // An answer without a value is a cancelled dialog.
        platform.fileAnswers.push_back(std::nullopt);
        Click(c.button);
        EXPECT_EQ(c.edit->Text(), "before") << name << ": a cancelled dialog keeps the text";
        platform.fileAnswers.push_back("/chosen/file");
        Click(c.button);
        EXPECT_EQ(c.edit->Text(), "/chosen/file") << name;
        // back() needs at least one request, so the test stops here if there are none.
        ASSERT_EQ(platform.fileRequests.size(), 2u) << name;
        const auto& request = platform.fileRequests.back();
        EXPECT_EQ(request.request.filter, c.filter) << name;
        EXPECT_EQ(request.request.defaultExtension, c.extension) << name;
        EXPECT_EQ(request.request.options, c.options) << name;
        EXPECT_EQ(request.save, c.save) << name;
    }
    // With a game in the list, the output name is the one thing Build ROM still lacks.
    AddGame("/games/a", "A");
    form->tbOutput->SetText("");
    platform.fileAnswers.push_back("/roms/new.gba");
    Click(form->btnBrowseOut);
    EXPECT_TRUE(BuildEnabled()) << "the chosen output name runs the change handler";
}

TEST_F(MainWindowTest, ExitClosesTheWindow) {
    // SetUp has shown the window; without that, the check after Exit would prove nothing.
    ASSERT_TRUE(window().open);
    Click(form->btnExit);
    EXPECT_FALSE(window().open);
}

TEST_F(MainWindowTest, BuildChecksTheNamesAndTheListFirst) {
    // Calls the handler directly, because the button is disabled at this point and Click would do
    // nothing.
    form->btnBuildClick();
    EXPECT_EQ(platform.messages, Boxes({{kApp, "You must specify an input and output file name!"}}));
    Type(form->tbOutput, "out.gba");
    platform.messages.clear();
    form->btnBuildClick();
    // The output name is now given, so the check goes on to the list. Names are checked before
    // games.
    EXPECT_EQ(platform.messages, Boxes({{kApp, "You must add games to embed in the ROM!"}}));

    AddGame("/games/a", "A");
    Type(form->tbInput, "");
    platform.messages.clear();
    // The button is on although the input name is empty, so this time the handler is reached by a
    // real click and must refuse by itself.
    ASSERT_TRUE(BuildEnabled());
    Click(form->btnBuild);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "You must specify an input and output file name!"}}));
    // After a refusal the window must take input again and the list must be as it was.
    EXPECT_TRUE(window().IsEnabled());
    EXPECT_EQ(Rows(), std::vector<std::string>{"A"});
}

// Building from the window on games written by the game writer.
class WindowBuildTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The base class creates the form, so it has to run before the fields can be filled.
        MainWindowTest::SetUp();
        // The input program is 1000 equal bytes and the vocabulary has one word; these tests look
        // at the window and at the game table, not at the program.
        form->tbInput->SetText(dir.write("zemra.bin", Bytes(1000, 0x5A)).string());
        form->tbVocab->SetText(dir.write("vocab.bin", romtest::VocabularyFile({{"look", 0x0080}})).string());
        output = (dir.path() / "out.gba").string();
        form->tbOutput->SetText(output);
        // Records the window's state at the moment each box appears. By the time the click
        // returns, the handler has changed it again, so this is the way to see the state during a
        // build.
        platform.onMessage = [this](const Message&) {
            enabledAtMessage.push_back(window().IsEnabled());
            statusAtMessage.push_back(form->txStatus->Text());
            selectionAtMessage.push_back(SelectedRow());
        };
    }

    static gamewriter::Game SmallGame(int major) { return testsupport::SmallGame(major); }

    std::string WriteGame(const std::string& folderName, const gamewriter::Game& game) {
        fs::path folder = dir.path() / folderName;
        gamewriter::WriteGameFolder(game, folder);
        return folder.string();
    }

    void AddFixture(const std::string& name, const gamewriter::Game& game) {
        // The folder's name doubles as the display name. Games of major version 3 take version row
        // 4, others row 1.
        AddGame(WriteGame(name, game), name, game.major == 3 ? 4 : 1, game.gameId);
    }

    // The display names in the output's game table.
    std::vector<std::string> TableNames() const {
        Bytes file = romtest::ReadBytes(output);
        std::vector<std::string> names;
        // 0x20019 bytes is the smallest file that holds the count byte. A shorter file gives an
        // empty list, so the comparison fails and nothing is read past the end.
        if (file.size() < 0x20019) return names;
        for (int i = 0; i < file[0x20018]; ++i)
            names.emplace_back(reinterpret_cast<const char*>(&file[0x20020 + 80 * i + 6]));
        return names;
    }

    // Takes the size from the output file, so it has to be called after the build; file_size
    // throws when there is no file.
    std::string Finished() const { return BuildFinishedText(fs::file_size(output)) + kListCleared; }

    testsupport::TempDir dir;
    std::string output;
    // These three get one element for each message box, so their length also tells how many boxes
    // there were.
    std::vector<bool> enabledAtMessage;
    std::vector<std::string> statusAtMessage;
    std::vector<int> selectionAtMessage;
};

// Follows a build of three games to the end. The box appears while the window is still in its
// building state, and the clearing comes after it.
TEST_F(WindowBuildTest, SuccessClearsTheOutputNameAndTheList) {
    AddFixture("One", SmallGame(2));
    AddFixture("Two", SmallGame(3));
    AddFixture("Three", SmallGame(2));
    // Copied before the build to show later that these two names survive it, unlike the output
    // name.
    std::string input = form->tbInput->Text(), vocab = form->tbVocab->Text();
    Click(form->btnBuild);
    EXPECT_EQ(platform.messages, Boxes({{kApp, Finished()}}));
    EXPECT_EQ(enabledAtMessage, std::vector<bool>{false}) << "the window is disabled while the build runs";
    // The status line still names the last game while the box is up and is emptied afterwards.
    EXPECT_EQ(statusAtMessage, std::vector<std::string>{"Adding Game: Three"});
    EXPECT_EQ(selectionAtMessage, std::vector<int>{2}) << "the driver moved the selection to the last game";
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"One", "Two", "Three"}));
    // At least one repaint for each of the three games; more are allowed.
    EXPECT_GE(window().repaints, 3) << "the window is painted as each game starts";

    EXPECT_TRUE(window().IsEnabled());
    EXPECT_EQ(form->tbOutput->Text(), "");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(form->firstGame, nullptr);
    EXPECT_EQ(form->lastGame, nullptr);
    EXPECT_FALSE(BuildEnabled());
    EXPECT_FALSE(RemoveEnabled());
    EXPECT_EQ(form->txStatus->Text(), "");
    EXPECT_EQ(form->tbInput->Text(), input);
    EXPECT_EQ(form->tbVocab->Text(), vocab);
    EXPECT_TRUE(form->btnAdd->HasFocus()) << "Build ROM is off: the focus goes to the next step";
}

TEST(BuildFinishedText, SaysHowLargeTheImageIsAndWhatIsLeft) {
    // The cartridge is 32 * 1024 * 1024 = 33554432 bytes. Less 1048576 that leaves 32505856, which
    // is 96.875% and is shown as 96.9%.
    EXPECT_EQ(BuildFinishedText(1048576),
              "ROM Build finished. Enjoy!\nImage size: 1048576 bytes (1.00 MB); 32505856 bytes (96.9%) of the 32 MB "
              "cartridge left");
    // An image that fills the cartridge exactly still gives a plain message with nothing left.
    EXPECT_EQ(BuildFinishedText(32u * 1024 * 1024),
              "ROM Build finished. Enjoy!\nImage size: 33554432 bytes (32.00 MB); 0 bytes (0.0%) of the 32 MB "
              "cartridge left");
}

TEST_F(WindowBuildTest, AfterARemovalTheBuildTakesTheRestFirstToLast) {
    AddFixture("First", SmallGame(2));
    AddFixture("Middle", SmallGame(3));
    AddFixture("Last", SmallGame(3));
    // After this removal the last game's row number is still 2 although it stands second, so the
    // build has to take the games by their order in the list.
    Choose(form->listbox, 1);
    Click(form->btnRemove);
    Click(form->btnBuild);
    EXPECT_EQ(platform.messages, Boxes({{kApp, Finished()}}));
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"First", "Last"}));
}

TEST_F(WindowBuildTest, TheBuildTakesTheGamesInTheOrderUpAndDownGaveThem) {
    AddFixture("First", SmallGame(2));
    AddFixture("Second", SmallGame(3));
    // Moves the second game up into the first row; the image's table must then start with it.
    Choose(form->listbox, 1);
    Click(form->btnUp);
    Click(form->btnBuild);
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"Second", "First"}));
}

// What the driver says of a game whose directory files are empty.
const char* const kEmptyGameDetail =
    "the directory files hold no resources (logdir is 0 bytes, picdir is 0 bytes, viewdir is 0 bytes, snddir is 0 bytes)";

TEST_F(WindowBuildTest, FailureKeepsTheListTheNamesAndTheDriversSelection) {
    gamewriter::Game empty = SmallGame(2);
    empty.resources.clear();  // nothing to pack: the game fails as a game
    AddFixture("Good", SmallGame(2));
    AddFixture("Empty", empty);
    AddFixture("Never", SmallGame(2));
    // The user's choice is the third game, so a selection on the second afterwards must come from
    // the driver.
    Choose(form->listbox, 2);
    Click(form->btnBuild);
    EXPECT_EQ(platform.messages, Boxes({{kApp, std::string("Error adding game: Empty\n") + kEmptyGameDetail}}))
        << "the reason is in the box's text";
    EXPECT_EQ(enabledAtMessage, std::vector<bool>{false});
    // The status at the box names the failing game, so the third was not started.
    EXPECT_EQ(statusAtMessage, std::vector<std::string>{"Adding Game: Empty"});

    EXPECT_TRUE(window().IsEnabled());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Good", "Empty", "Never"}));
    EXPECT_EQ(Linked(), Rows());
    EXPECT_EQ(form->tbOutput->Text(), output);
    EXPECT_EQ(SelectedRow(), 1) << "the selection stays where the driver left it";
    EXPECT_EQ(form->txStatus->Text(), "");
    EXPECT_TRUE(BuildEnabled());
    EXPECT_TRUE(RemoveEnabled());
    EXPECT_TRUE(form->btnUp->IsEnabled()) << "the buttons follow the selection the driver left";
    EXPECT_TRUE(form->btnBuild->HasFocus()) << "the focus comes back to Build ROM";
    EXPECT_FALSE(fs::exists(output)) << "a failed build leaves no partial output";

    // The same list fails again in the same way, which adds a second box.
    Click(form->btnBuild);
    EXPECT_EQ(platform.messages.size(), 2u) << "Build ROM works again";
}

// Covers errors that do not belong to a single game. The reason after the fixed beginning may
// differ between systems, so the beginning is compared and the rest is checked for length.
TEST_F(WindowBuildTest, DriverMessagesKeepTheListAndGiveTheReasonInTheirText) {
    AddFixture("Good", SmallGame(2));
    struct Case {
        const char* label;
        std::function<void()> breakIt;
        std::string start;
    };
    // The cases add up: the output name is still unusable in the second, which nevertheless
    // expects the vocabulary's message.
    const std::vector<Case> cases = {
        {"output", [&] { form->tbOutput->SetText((dir.path() / "no such folder" / "out.gba").string()); },
         "Error opening file for output!\n"},
        {"vocabulary", [&] { form->tbVocab->SetText((dir.path() / "missing.bin").string()); },
         "Error opening vocab definition file!"},
    };
    for (const Case& c : cases) {
        c.breakIt();
        platform.messages.clear();
        Click(form->btnBuild);
        ASSERT_EQ(platform.messages.size(), 1u) << c.label;
        const Message& box = platform.messages[0];
        EXPECT_EQ(box.text.rfind(c.start, 0), 0u) << box.text;
        // More than five characters must follow the fixed beginning, so a bare line end or full
        // stop would not pass for a reason.
        EXPECT_GT(box.text.size(), c.start.size() + 5) << c.label << ": the reason follows: " << box.text;
        EXPECT_EQ(box.detail, "") << c.label;
        EXPECT_EQ(Rows(), std::vector<std::string>{"Good"}) << c.label;
        EXPECT_TRUE(window().IsEnabled()) << c.label;
    }
    // Checks the path SetUp chose, which neither case may have written.
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(WindowBuildTest, AFatalReadErrorShowsItsBoxAndKeepsTheWindowAsAfterAFailedBuild) {
    AddFixture("Good", SmallGame(2));
    AddFixture("Broken", SmallGame(2));
    AddFixture("Never", SmallGame(3));
    // Deleted after the game was added, so the failure comes when the build reads the file and not
    // while adding.
    fs::remove(dir.path() / "Broken" / "logdir");
    // A fatal error gets its own title, and the system's reason goes into the detail. The driver's
    // own messages use the application's title and carry the reason in the text.
    const Message box("Error", "Unable to open file: " + (dir.path() / "Broken").string() + kSep + "logdir, for reading!",
                      "No such file or directory");
    Click(form->btnBuild);
    EXPECT_EQ(platform.messages, std::vector<Message>{box});
    EXPECT_EQ(enabledAtMessage, std::vector<bool>{false});

    EXPECT_TRUE(window().IsEnabled());
    // The list holds the games before and after the broken one, so the user can put the files
    // right and build again.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Good", "Broken", "Never"}));
    EXPECT_EQ(Linked(), Rows());
    EXPECT_EQ(form->tbOutput->Text(), output);
    EXPECT_EQ(SelectedRow(), 1) << "the selection stays on the game that failed";
    EXPECT_EQ(form->txStatus->Text(), "");
    EXPECT_TRUE(BuildEnabled());
    EXPECT_TRUE(RemoveEnabled());

    // Put right, the same list builds.
    gamewriter::WriteGameFolder(SmallGame(2), dir.path() / "Broken");
    Click(form->btnBuild);
    // The messages were not cleared in between, so the first box is still there ahead of the
    // success box.
    EXPECT_EQ(platform.messages, (std::vector<Message>{box, {kApp, Finished()}}));
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"Good", "Broken", "Never"}));
}

TEST_F(WindowBuildTest, TheDetailOfAFatalErrorIsTheBoxsDetailedText) {
    AddFixture("Good", SmallGame(2));
    // The status is set as a game starts, so this exception rises from the middle of a build, just
    // as a damaged game's would. Its last argument has to arrive as the box's detail.
    hook->onStatus = [](const std::string&) { throw Error(ErrorKind::DamagedGame, "lzw: error in code expansion.", "view 3 in vol.1"); };
    Click(form->btnBuild);
    EXPECT_EQ(platform.messages, Boxes({{"Error", "lzw: error in code expansion.", "view 3 in vol.1"}}));
    EXPECT_TRUE(window().IsEnabled());
    EXPECT_EQ(Rows(), std::vector<std::string>{"Good"});
}

TEST_F(WindowBuildTest, DriverMessagesShowNamesReadable) {
    // The result is made by hand and handed to ShowBuildResult, so the text can be checked without
    // a build that fails in this way.
    BuildResult result;
    result.error = Error(ErrorKind::GameNotAdded, "Error adding game: J\xF5ulumaa", "vol.0 is missing");
    form->ShowBuildResult(result);
    ASSERT_FALSE(platform.messages.empty());
    // The byte F5 in the error must come out as the two UTF-8 bytes of the same letter.
    EXPECT_EQ(platform.messages[0], Message(kApp, "Error adding game: J\u00F5ulumaa\nvol.0 is missing"))
        << "the name, held in Windows-1252, is shown readable";
}

TEST_F(WindowBuildTest, WarningsFollowTheSuccessMessageInOneMoreBox) {
    struct Case {
        const char* label;
        std::vector<std::string> warnings;
        std::vector<std::string> texts;  // after the success box
        std::string detail;
    };
    std::vector<std::string> many;
    std::string manyText = "The ROM was built with these warnings:", manyDetail;
    // Builds the twelve warnings along with what is expected of them: the text takes the first ten
    // and the detail takes all twelve.
    for (int i = 1; i <= 12; ++i) {
        many.push_back("warning " + std::to_string(i));
        if (i <= 10) manyText += "\nwarning " + std::to_string(i);
        manyDetail += (i > 1 ? "\n" : "") + many.back();
    }
    // Twelve warnings less the ten shown leave two.
    manyText += "\n(2 more: all of them are in the details)";
    const std::vector<Case> cases = {
        {"none", {}, {}, ""},
        {"two",
         {"vol.1 is missing: 3 views dropped", "logic 0 is absent"},
         {"The ROM was built with these warnings:\nvol.1 is missing: 3 views dropped\nlogic 0 is absent"},
         ""},
        {"twelve", many, {manyText}, manyDetail},
    };
    for (const Case& c : cases) {
        platform.messages.clear();
        BuildResult result;
        // No error is set, so the result counts as a success and the success box comes first.
        result.warnings = c.warnings;
        result.imageSize = 1048576;
        form->ShowBuildResult(result);
        std::vector<Message> boxes = {{kApp, BuildFinishedText(1048576) + kListCleared}};
        // The detail is filled just for the long list; two warnings fit in the text and leave it
        // empty.
        for (const std::string& text : c.texts) boxes.emplace_back(kApp, text, c.detail);
        EXPECT_EQ(platform.messages, boxes) << c.label;
    }
}

TEST_F(WindowBuildTest, WarningsOfAFailedBuildFollowItsErrorAndGoWithIt) {
    gamewriter::Game empty = SmallGame(2);
    empty.resources.clear();
    gamewriter::Game withoutLogic0 = SmallGame(2);
    // The first resource is logic 0, as the warning expected below says. Without it the game is
    // still packed, but with a warning.
    withoutLogic0.resources.erase(withoutLogic0.resources.begin());
    // The game that warns comes before the one that fails, so the build has a warning in hand when
    // it stops.
    AddFixture("Good", withoutLogic0);
    AddFixture("Empty", empty);
    const Message failed(kApp, std::string("Error adding game: Empty\n") + kEmptyGameDetail);
    Click(form->btnBuild);
    EXPECT_EQ(platform.messages,
              (std::vector<Message>{
                  failed, {kApp, "Before it stopped, the build warned:\nGood: the game has no logic 0, so it cannot start"}}));
    // Written into the same folder, so the entry in the list now points to a complete game. The
    // second build fails as before, but without the warning.
    WriteGame("Good", SmallGame(2));
    platform.messages.clear();
    Click(form->btnBuild);
    EXPECT_EQ(platform.messages, std::vector<Message>{failed}) << "each build starts without warnings";
}

// Follows one name through typing, storing, showing and the image. UTF-8 is used on the screen and
// Windows-1252 in the spec and the game table.
TEST_F(WindowBuildTest, NamesAreHeldInWindows1252AndShownReadable) {
    std::string folder = WriteGame("estonian", SmallGame(2));
    std::vector<std::string> shownStatus;
    // Reads the control and not the argument, so what is compared is the text the user sees.
    hook->onStatus = [&](const std::string&) { shownStatus.push_back(form->txStatus->Text()); };
    AddGame(folder, "J\u00F5ulumaa \u00C4\u20AC");
    ASSERT_NE(form->firstGame, nullptr);
    // The typed name takes 15 bytes in UTF-8 and 11 here; the euro sign alone shrinks from three
    // bytes to the single byte 80.
    EXPECT_EQ(form->firstGame->spec.name, "J\xF5ulumaa \xC4\x80") << "one byte a character";
    EXPECT_EQ(Rows(), std::vector<std::string>{"J\u00F5ulumaa \u00C4\u20AC"});
    Click(form->btnBuild);
    EXPECT_EQ(shownStatus, std::vector<std::string>{"Adding Game: J\u00F5ulumaa \u00C4\u20AC"});
    EXPECT_EQ(TableNames(), std::vector<std::string>{"J\xF5ulumaa \xC4\x80"});
}

TEST_F(WindowBuildTest, ErrorsEscapingAHandlerAreShownAndTheWindowGoesOn) {
    // Whatever escapes a handler is shown in a box, as the toolkit's own
    // exception box would, and the window stays usable.
    AddFixture("Good", SmallGame(2));
    // The return type is spelled out because a lambda that just throws would be taken to return
    // void and would not fit the script's type.
    platform.browseScripts.push_back([](uitest::FakeBrowser&) -> BrowseResult {
        throw std::runtime_error("the shell failed");
    });
    Click(form->btnAdd);
    // An ordinary exception is shown under the application's title with its what() text. An Error,
    // tried below, gets the title "Error" and its detail.
    EXPECT_EQ(platform.messages, Boxes({{kApp, "the shell failed"}}));
    EXPECT_TRUE(window().IsEnabled());
    EXPECT_EQ(Rows(), std::vector<std::string>{"Good"});

    // A fatal read error outside a build gets the Error box; the window goes on.
    platform.messages.clear();
    platform.browseScripts.push_back([](uitest::FakeBrowser&) -> BrowseResult {
        throw Error(ErrorKind::GameFile, "Unable to open file: words.tok, for reading!", "permission denied");
    });
    Click(form->btnAdd);
    EXPECT_EQ(platform.messages,
              Boxes({{"Error", "Unable to open file: words.tok, for reading!", "permission denied"}}));
    EXPECT_TRUE(window().open);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Good"});
}

// The game list saved and opened again through the File menu, and the
// list of the last build put back.
class GameListTest : public WindowBuildTest {
protected:
    // A game folder that passes for an AGI game: a WORDS.TOK and, for a
    // version 3 game, its directory file.
    std::string FakeGameFolder(const std::string& name, const std::string& directoryFile = {}) {
        // Names are UTF-8 in these tests, so they are converted before they become paths.
        fs::create_directories(dir.path() / PathFromUtf8(name));
        dir.write(name + kSep + "WORDS.TOK", Bytes(4, 0));
        if (!directoryFile.empty()) dir.write(name + kSep + directoryFile, Bytes(8, 0));
        return Utf8FromPath(dir.path() / PathFromUtf8(name));
    }

    std::string WriteList(const std::string& name, const std::string& text) {
        // The bytes go out unchanged, so the list file holds just the UTF-8 text the test gives.
        return dir.write(name, Bytes(text.begin(), text.end())).string();
    }

    // What the window's entries hold, one line each.
    std::vector<std::string> Specs() const {
        // Each line holds the name, folder, profile name and ID with bars between them, as in
        // "gr|.../gr/|Common version 3|GR". Comparing lines shows that whole entries came back,
        // not just their names.
        std::vector<std::string> specs;
        for (const GameListEntry* entry = form->firstGame; entry; entry = entry->next)
            specs.push_back(entry->spec.name + "|" + entry->spec.folder + "|" + entry->spec.profile->name + "|" +
                            entry->spec.gameId);
        return specs;
    }

    bool SaveEnabled() const { return form->mnuSaveList->IsEnabled(); }
    bool RestoreEnabled() const { return form->mnuRestoreList->IsEnabled(); }
};

// Saves a list, builds it, opens it again and builds once more. Equal images show that nothing the
// build uses was lost in the file.
TEST_F(GameListTest, ASavedListOpensToTheSameGamesAndBuildsTheSameImage) {
    EXPECT_FALSE(SaveEnabled()) << "an empty list is not saved";
    EXPECT_FALSE(RestoreEnabled()) << "nothing was built yet";
    EXPECT_TRUE(form->mnuOpenList->IsEnabled());
    AddFixture("One", SmallGame(2));
    // A space in the folder, quotation marks and a letter outside ASCII: the characters most
    // likely to suffer on the way through a text file.
    AddGame(WriteGame("Zwei Spiele", SmallGame(3)), "J\u00F5ulumaa \"2\"", 4, "TG");
    AddFixture("Three", SmallGame(2));
    EXPECT_TRUE(SaveEnabled());
    const std::vector<std::string> specs = Specs();

    std::string list = (dir.path() / "my games.txt").string();
    platform.fileAnswers.push_back(list);
    Click(form->mnuSaveList);
    ASSERT_EQ(platform.fileRequests.size(), 1u);
    EXPECT_TRUE(platform.fileRequests[0].save);
    EXPECT_EQ(platform.fileRequests[0].request.filter, "Game lists (*.txt)|*.txt|All files|*.*");
    EXPECT_EQ(platform.fileRequests[0].request.defaultExtension, "txt");
    EXPECT_EQ(platform.fileRequests[0].request.options,
              unsigned{kOverwritePrompt | kHideReadOnly | kPathMustExist | kEnableSizing});
    // The streamed part runs just on failure, when there is a first message for at(0) to return.
    EXPECT_TRUE(platform.messages.empty()) << platform.messages.at(0);
    // The text that `zemra build --games-from` reads: the same games.
    std::vector<ListedGame> listed = ReadGameListFile(list);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1].name, "J\u00F5ulumaa \"2\"") << "names in UTF-8";
    EXPECT_EQ(listed[1].gameId, "TG");
    EXPECT_EQ(listed[1].profile, &versionProfiles[4]);
    EXPECT_EQ(fs::path(listed[1].folder), dir.path() / "Zwei Spiele");

    Click(form->btnBuild);
    // Kept in memory because the second build writes to the same name.
    const Bytes first = romtest::ReadBytes(output);
    EXPECT_TRUE(Rows().empty());

    // Opened again, into a list that holds another game: the list's games
    // take its place.
    AddFixture("Other", SmallGame(2));
    platform.fileAnswers.push_back(list);
    Click(form->mnuOpenList);
    ASSERT_EQ(platform.fileRequests.size(), 2u);
    EXPECT_FALSE(platform.fileRequests[1].save);
    EXPECT_EQ(platform.fileRequests[1].request.filter, "Game lists (*.txt)|*.txt|All files|*.*");
    EXPECT_EQ(platform.fileRequests[1].request.options,
              unsigned{kHideReadOnly | kPathMustExist | kFileMustExist | kEnableSizing});
    EXPECT_EQ(Specs(), specs);
    // The rows show UTF-8, while the next line compares the entries, which hold the same letter as
    // the one byte F5.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"One", "J\u00F5ulumaa \"2\"", "Three"}));
    EXPECT_EQ(Linked(), (std::vector<std::string>{"One", "J\xF5ulumaa \"2\"", "Three"}));
    EXPECT_EQ(fake(form->listbox).ToolTip(1), "Folder: " + (dir.path() / "Zwei Spiele").string() + kSep +
                                                  "\nVersion: Common version 3\nID: TG");
    EXPECT_EQ(platform.messages.size(), 1u) << "no box but the build's";
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_TRUE(RemoveEnabled());
    // A successful build has emptied the output name, so it is given again before the next one.
    form->tbOutput->SetText(output);
    Click(form->btnBuild);
    // Compared inside EXPECT_TRUE so that a difference does not print the contents of two images.
    EXPECT_TRUE(romtest::ReadBytes(output) == first) << "the opened list builds the same image";

    // Cancelled, the dialogs change nothing.
    platform.fileAnswers.push_back(std::nullopt);
    Click(form->mnuOpenList);
    EXPECT_TRUE(Rows().empty());
}

// A successful build sets its list aside before clearing it. Restore is offered while the window's
// list is empty, so it cannot overwrite games added since.
TEST_F(GameListTest, TheBuiltListIsPutBackInOneCommand) {
    AddFixture("One", SmallGame(2));
    AddFixture("Two", SmallGame(3));
    const std::vector<std::string> specs = Specs();
    Click(form->btnBuild);
    EXPECT_EQ(platform.messages, Boxes({{kApp, Finished()}})) << "the box says where the list went";
    const Bytes first = romtest::ReadBytes(output);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(RestoreEnabled());
    EXPECT_FALSE(SaveEnabled());

    Click(form->mnuRestoreList);
    EXPECT_EQ(Specs(), specs);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"One", "Two"}));
    EXPECT_FALSE(RestoreEnabled()) << "it comes back only in the place of an empty list";
    EXPECT_TRUE(SaveEnabled());
    EXPECT_EQ(form->tbOutput->Text(), "") << "a new image gets a name of its own";
    form->tbOutput->SetText(output);
    Click(form->btnBuild);
    EXPECT_TRUE(romtest::ReadBytes(output) == first);

    // A failed build is no built list: the last good one stays.
    Click(form->mnuRestoreList);
    // The restored games stay, and an empty one joins them to make the next build fail.
    gamewriter::Game empty = SmallGame(2);
    empty.resources.clear();
    AddFixture("Empty", empty);
    form->tbOutput->SetText(output);
    Click(form->btnBuild);
    // Empties the list by hand: row 2 is the failing game, and the two others are each row 0 in
    // turn.
    Choose(form->listbox, 2);
    Click(form->btnRemove);
    Choose(form->listbox, 0);
    Click(form->btnRemove);
    Choose(form->listbox, 0);
    Click(form->btnRemove);
    EXPECT_TRUE(RestoreEnabled());
    Click(form->mnuRestoreList);
    // What comes back is the list of the build that succeeded, without the game added later.
    EXPECT_EQ(Specs(), specs);
}

// Opens a list with many faults at once. Usable games are taken, and one box names each game left
// out and each name that had to change.
TEST_F(GameListTest, AListWhoseGamesAreGoneOpensWithTheRestAndNamesThem) {
    std::string kept = FakeGameFolder("kq1");
    FakeGameFolder("not a game");
    // The folder stays but loses the file that marks it as a game, so its reason differs from that
    // of a missing folder.
    fs::remove(dir.path() / "not a game" / "WORDS.TOK");
    std::string version3 = FakeGameFolder("gr", "GRDIR");
    // Folders in the list are relative to the list file's own folder, which is why "gone" is
    // reported below as a path inside dir.
    std::string text = "kq1 name=\"King's Quest\"\n"
                       "gone\n"
                       "\"not a game\" name=Nothing\n"
                       "gr\n"
                       "kq1 name=\"A name far longer than a cartridge holds\"\n"
                       "kq1 name=\"Kő\" profile=0\n";
    // Six lines above and fourteen here make twenty. Two have no usable folder, which leaves
    // eighteen for sixteen places, so Copy12 and Copy13 are left out.
    for (int i = 0; i < 14; ++i) text += "kq1 name=Copy" + std::to_string(i) + "\n";
    std::string list = WriteList("games.txt", text);
    // This game must be gone afterwards; opening a list replaces what was there.
    AddFixture("Before", SmallGame(2));
    platform.fileAnswers.push_back(list);
    Click(form->mnuOpenList);

    const std::string gone = Utf8FromPath(dir.path() / "gone"), notAGame = Utf8FromPath(dir.path() / "not a game");
    // The games left out come first in the order of the list, then those changed. The long name is
    // cut after 25 characters, and the 25th is the space at the end.
    std::string message = "4 games of the list were left out:\n"
                          "gone (" + gone + "): the folder is not there\n"
                          "Nothing (" + notAGame + "): the folder holds no AGI game (no WORDS.TOK)\n"
                          "Copy12 (" + kept + "): the cartridge holds 16 games\n"
                          "Copy13 (" + kept + "): the cartridge holds 16 games\n\n"
                          "Changed to fit the cartridge:\n"
                          "A name far longer than a cartridge holds (" + kept + "): the name is longer than 25 "
                          "characters; it is shown as \"A name far longer than a \"\n"
                          "K\u0151 (" + kept + "): the name cannot hold \"\u0151\"; it is shown as \"K?\"";
    EXPECT_EQ(platform.messages, Boxes({{kApp, message}}));
    ASSERT_EQ(Rows().size(), 16u);
    EXPECT_EQ(Rows()[0], "King's Quest");
    // The line in the list gives just the folder. The name is then the folder's, and version and
    // ID follow from GRDIR.
    EXPECT_EQ(Specs()[1], "gr|" + version3 + kSep + "|Common version 3|GR")
        << "what the list leaves out takes the folder's defaults, as zemra build gives them";
    // Windows-1252 has no such letter, so a question mark takes its place. The profile given as 0
    // is used as written.
    EXPECT_EQ(Specs()[3], "K?|" + kept + kSep + "|Early version 2|");
    // Four named games fill rows 0 to 3, so the last row, 15, holds Copy11.
    EXPECT_EQ(Rows()[15], "Copy11");
    EXPECT_EQ(Linked().size(), 16u);
}

TEST_F(GameListTest, AListThatCannotBeReadOrWrittenSaysWhyAndChangesNothing) {
    AddFixture("One", SmallGame(2));
    std::string broken = WriteList("broken.txt", "One\n\"unclosed name\n");
    platform.fileAnswers.push_back(broken);
    Click(form->mnuOpenList);
    ASSERT_EQ(platform.messages.size(), 1u);
    // Compared up to the line number; the wording of the reason that follows is left open.
    EXPECT_EQ(platform.messages[0].text.rfind("The game list cannot be read\n" + broken + ": line 2: ", 0), 0u)
        << platform.messages[0];
    EXPECT_EQ(Rows(), std::vector<std::string>{"One"}) << "the window's list stays";

    platform.messages.clear();
    // A comment and an empty line are valid, so this file is read without an error and simply has
    // no games.
    std::string empty = WriteList("empty.txt", "# nothing here yet\n\n");
    platform.fileAnswers.push_back(empty);
    Click(form->mnuOpenList);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "The game list " + empty + " holds no games."}}));
    EXPECT_EQ(Rows(), std::vector<std::string>{"One"}) << "an empty list takes no list's place";

    platform.messages.clear();
    // The folder does not exist, so the file cannot be created there. The message must name the
    // file, and the window's list must stay.
    std::string nowhere = (dir.path() / "no such folder" / "games.txt").string();
    platform.fileAnswers.push_back(nowhere);
    Click(form->mnuSaveList);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text.rfind("The game list cannot be saved\n", 0), 0u) << platform.messages[0];
    EXPECT_NE(platform.messages[0].text.find("games.txt"), std::string::npos) << platform.messages[0];
    EXPECT_FALSE(fs::exists(nowhere));
    EXPECT_EQ(Rows(), std::vector<std::string>{"One"});
}

}  // namespace
}  // namespace zemra
