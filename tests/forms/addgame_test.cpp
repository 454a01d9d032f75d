// The Add Game dialog's rules without a toolkit: what SetFolder shows, the
// known-game presets, the ID box rule, the name box, Auto Detect and the
// GameSpec that OK builds.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addgame/addgame.h"
#include "gamewriter/gamewriter.h"
#include "support/smallgame.h"
#include "support/tempdir.h"
#include "forms/scriptedplatform.h"

namespace zemra {
namespace {

using uitest::Boxes;
using uitest::Choose;
using uitest::Click;
using uitest::FakeControl;
using uitest::FakeWindow;
using uitest::Message;
using uitest::ScriptedPlatform;
using uitest::Type;

// Drives the Add Game form through fake controls and checks what it shows, refuses and hands back.
// A Dialog pairs a scripted platform with a form built on it. SetFolder or SetGame fills the form,
// then Choose, Type and Click act for the user, and the tests read back control texts, recorded
// message boxes, Accepted and Spec. Tests whose rows press OK build a new Dialog for each row,
// because Accepted and the message list carry over between clicks. The Auto Detect tests add a
// temporary folder whose agidata.ovl and directory files decide the version and the ID.
const std::string kApp = ScriptedPlatform::kAppTitle;
const std::string kSep(1, kPathSeparator);

// Gives the first row whose text matches exactly, or -1 when there is none. Callers hand the
// result straight to Choose, so the text must be spelt just as the list shows it.
int RowOf(const Control* list, const std::string& text) {
    for (int row = 0; row < list->RowCount(); ++row)
        if (list->RowText(row) == text) return row;
    return -1;
}

std::vector<std::string> Rows(const Control* list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list->RowCount(); ++row) rows.push_back(list->RowText(row));
    return rows;
}

// A dialog as the main window opens it, on a fake window.
struct Dialog {
    // Declared before the form, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the platform outlives the form.
    ScriptedPlatform platform;
    TFormAddGame form{platform, nullptr};
    // The cast is to a reference, so a window of another type throws std::bad_cast instead of
    // giving a null pointer.
    FakeWindow& window() { return dynamic_cast<FakeWindow&>(form.window()); }

    std::string Version() const { return form.dropVersion->Text(); }
    std::string Name() const { return form.tbName->Text(); }
    std::string Id() const { return form.tbId->Text(); }
    std::string Note() const { return form.txNameNote->Text(); }
    // Checks the colour as well as returning the state, so a test that asks whether the box is
    // enabled also fails when the two disagree.
    bool IdBoxLooksEnabled() {
        bool enabled = form.tbId->IsEnabled();
        EXPECT_EQ(dynamic_cast<FakeControl&>(*form.tbId).background,
                  enabled ? SystemColour::Window : SystemColour::ButtonFace)
            << "the ID box's colour follows its state";
        return enabled;
    }
};

// Inherits Dialog so that tests can name form and platform directly. GoogleTest builds a new
// fixture for each test, so no selection or message leaks from one test into the next.
class AddGameTest : public ::testing::Test, public Dialog {
protected:
    // The open flag is set by hand after the form is filled, which gives later checks a true value
    // to see kept by a refusal or cleared by Cancel.
    void Open(const std::string& folder) {
        form.SetFolder(folder);
        window().open = true;
    }
};

TEST_F(AddGameTest, SetFolderFillsTheListsAndSelectsOtherAndCommonVersion2) {
    Open("/games/Space Quest 2 (AGI) Enhanced Version");
    EXPECT_EQ(window().spec.title, "FormAddGame");
    EXPECT_EQ(form.tbPath->Text(), "/games/Space Quest 2 (AGI) Enhanced Version");
    EXPECT_TRUE(dynamic_cast<FakeControl&>(*form.tbPath).spec.readOnly);
    EXPECT_EQ(Rows(form.dropVersion),
              (std::vector<std::string>{"Early version 2", "Common version 2", "Amiga version 2 equiv",
                                        "Early version 3", "Common version 3", "Amiga version 3 equiv"}));
    std::vector<std::string> games = Rows(form.dropGames);
    // An assertion that stops the test, since the next lines index into the rows. The 17 are
    // sixteen known games and the closing "<Other>" row.
    ASSERT_EQ(games.size(), 17u);
    EXPECT_EQ(games.front(), "King's Quest 1");
    EXPECT_EQ(games[7], "Manhunter 2:San Francisco");
    EXPECT_EQ(games.back(), "<Other>");
    EXPECT_EQ(form.dropGames->Text(), "<Other>");
    EXPECT_EQ(Version(), "Common version 2");
    EXPECT_FALSE(IdBoxLooksEnabled());
    EXPECT_EQ(Id(), "") << "selecting rows from code runs no handler";
    EXPECT_EQ(Name(), "Space Quest 2 (AGI) Enhan") << "the folder's last component, cut to 25 characters";
    EXPECT_EQ(Note(), "");
    EXPECT_EQ(form.Accepted, 0);
}

// The row counts stay at 6 and 17, so a second call refills the lists rather than adding to them.
// A preset is picked in between so that there is a changed name and selection for the second call
// to replace.
TEST_F(AddGameTest, SetFolderAgainStartsOver) {
    Open("/games/kq1");
    Choose(form.dropGames, RowOf(form.dropGames, "Gold Rush!"));
    Open("/games/sq1");
    EXPECT_EQ(form.dropVersion->RowCount(), 6);
    EXPECT_EQ(form.dropGames->RowCount(), 17);
    EXPECT_EQ(Version(), "Common version 2");
    EXPECT_EQ(Name(), "sq1");
    EXPECT_FALSE(IdBoxLooksEnabled());
}

// The version 3 game comes first on purpose of the order: King's Quest 1 then has to clear "MH2"
// from the ID box, move the version back and disable the box, where a new form would already look
// that way.
TEST_F(AddGameTest, KnownGamesSetNameIdAndVersion) {
    Open("/games/mh2");
    Choose(form.dropGames, RowOf(form.dropGames, "Manhunter 2:San Francisco"));
    EXPECT_EQ(Name(), "Manhunter 2:San Francisco");
    EXPECT_EQ(Id(), "MH2");
    EXPECT_EQ(Version(), "Common version 3");
    EXPECT_TRUE(IdBoxLooksEnabled());

    Choose(form.dropGames, RowOf(form.dropGames, "King's Quest 1"));
    EXPECT_EQ(Name(), "King's Quest 1");
    EXPECT_EQ(Id(), "");
    EXPECT_EQ(Version(), "Common version 2");
    EXPECT_FALSE(IdBoxLooksEnabled());
}

// Picking "<Other>" is not a reset: the name, ID and version of the preset chosen before it stay
// as a starting point for editing.
TEST_F(AddGameTest, OtherAfterAKnownGameKeepsItsValues) {
    Open("/games/dm");
    Choose(form.dropGames, RowOf(form.dropGames, "Demo Pack #4"));
    Choose(form.dropGames, RowOf(form.dropGames, "<Other>"));
    EXPECT_EQ(Name(), "Demo Pack #4");
    EXPECT_EQ(Id(), "DM");
    EXPECT_EQ(Version(), "Common version 3");
    // Row 1 is "Common version 2". Version rows follow the order of versionProfiles, so the same
    // number serves as the list row and as the index into that table.
    Choose(form.dropVersion, 1);
    EXPECT_FALSE(IdBoxLooksEnabled());
    EXPECT_EQ(Id(), "DM") << "the rule does not touch the text";
}

// For the early version 2 row, "XY" is typed while a version 3 profile is selected, then row 0 is
// chosen. OK builds an empty gameId although the box still shows "XY". The version 3 rows keep the
// ID.
TEST_F(AddGameTest, OkBuildsTheSpecAndDropsTheIdOfVersion2Profiles) {
    struct Case {
        const char* label;
        int versionRow;
        std::string expectedId;
    };
    const std::vector<Case> cases = {
        {"early v2", 0, ""}, {"amiga v2", 2, ""}, {"early v3", 3, "XY"}, {"amiga v3", 5, "XY"},
    };
    testsupport::TempDir games;
    const std::string folder = (games.path() / "My Game").string();
    std::filesystem::create_directories(folder);
    // The version 3 rows need this file: OK looks for the directory file that the ID names and
    // would refuse "XY" without it.
    games.write("My Game/XYdir", {0});
    for (const Case& c : cases) {
        Dialog d;
        d.form.SetFolder(folder);
        // A version 3 row is selected first so that the ID box is enabled while the ID is typed.
        // The row under test is chosen afterwards.
        Choose(d.form.dropVersion, 4);
        Type(d.form.tbId, "XY");
        Type(d.form.tbName, "Typed");
        Choose(d.form.dropVersion, c.versionRow);
        Click(d.form.btnOK);
        EXPECT_EQ(d.form.Accepted, 1) << c.label;
        EXPECT_EQ(d.window().result, 1) << c.label;
        // Compares addresses, not contents: the spec points into the shared versionProfiles table
        // and holds no profile of its own.
        EXPECT_EQ(d.form.Spec.profile, &versionProfiles[c.versionRow]) << c.label;
        EXPECT_EQ(d.form.Spec.gameId, c.expectedId) << c.label;
        EXPECT_EQ(d.form.tbId->Text(), "XY") << c.label << ": the box keeps showing it";
        EXPECT_EQ(d.form.Spec.name, "Typed") << c.label;
        // SetFolder was given the path without a trailing separator, and the spec carries it with
        // one.
        EXPECT_EQ(d.form.Spec.folder, folder + kSep) << c.label;
    }
}

// The root has no last component to make a default name from, so the form starts with an empty
// name and its note already showing. The root is also its own separator, so building the spec must
// not append another.
TEST_F(AddGameTest, AnEmptyNameIsRefusedAndTheRootKeepsOneSeparator) {
    Open(kSep);
    EXPECT_EQ(Name(), "");
    EXPECT_EQ(Note(), "A game needs a name.");
    Click(form.btnOK);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "The game needs a name: the list and the cartridge's menu show it."}}));
    EXPECT_EQ(form.Accepted, 0);
    EXPECT_TRUE(window().open) << "the dialog stays open";
    EXPECT_TRUE(form.tbName->HasFocus());

    // Typing a name clears the note at once, before OK is pressed. The default profile is a
    // version 2 one, so no directory file is needed for this click to succeed.
    Type(form.tbName, "Root");
    EXPECT_EQ(Note(), "");
    Click(form.btnOK);
    EXPECT_EQ(form.Accepted, 1);
    EXPECT_EQ(form.Spec.folder, kSep);
}

// OK refuses a version 3 profile whose directory file the build would not
// find, naming the file or asking for the ID, and stays open for the ID or
// version to be put right.
TEST_F(AddGameTest, OkWantsTheDirectoryFileOfAVersion3Game) {
    testsupport::TempDir games;
    // Upper case on disk, while the refusals spell the name with "dir". The "mh2" row is still
    // accepted, so the lookup has to ignore letter case even where the file system does not.
    games.write("MH2DIR", {0});
    const std::string askForId =
        "A version 3 game needs its game ID: the letters before DIR in the name of its directory file (GR for GRDIR).";
    struct Case {
        const char* label;
        int versionRow;
        std::string id;
        std::string message;  // the refusal; empty when OK is taken
    };
    const std::string folder = games.path().string() + kSep;
    const std::string why = "\nA version 3 game is read through the directory file its ID names.";
    // With ID "MH" the form looks for MHdir and refuses, although MH2DIR begins with the same
    // letters: the whole name has to match. An empty ID gets the request for an ID instead of a
    // file name. The version 2 row passes with "MH" because the check is for version 3 profiles.
    const std::vector<Case> cases = {
        {"wrong ID", 4, "MH", "Could not find file: " + folder + "MHdir" + why},
        {"empty ID", 3, "", askForId},
        {"Amiga version 3", 5, "KQ4", "Could not find file: " + folder + "KQ4dir" + why},
        {"ID in another letter case", 4, "mh2", ""},
        {"version 2 needs none", 1, "MH", ""},
    };
    for (const Case& c : cases) {
        Dialog d;
        d.form.SetFolder(games.path().string());
        d.window().open = true;
        Choose(d.form.dropVersion, c.versionRow);
        // Put straight into the control, because the version 2 row leaves the ID box disabled.
        d.form.tbId->SetText(c.id);
        Click(d.form.btnOK);
        if (c.message.empty()) {
            EXPECT_TRUE(d.platform.messages.empty()) << c.label;
            EXPECT_EQ(d.form.Accepted, 1) << c.label;
            continue;
        }
        EXPECT_EQ(d.platform.messages, Boxes({{kApp, c.message}})) << c.label;
        EXPECT_EQ(d.form.Accepted, 0) << c.label;
        EXPECT_TRUE(d.window().open) << c.label << ": the dialog stays open";
        EXPECT_TRUE(d.form.tbId->HasFocus()) << c.label;
        Type(d.form.tbId, "MH2");  // put right
        // The same dialog is used again after its refusal, so a failed OK must leave nothing
        // behind that blocks the next one.
        Click(d.form.btnOK);
        EXPECT_EQ(d.form.Accepted, 1) << c.label;
        EXPECT_EQ(d.form.Spec.gameId, "MH2") << c.label;
    }
    // Written after the loop because it changes the answer for an empty ID: the empty prefix plus
    // "dir" is not what is matched here, the file "dirs" is. Were it there earlier, the "empty ID"
    // row would be accepted.
    games.write("dirs", {0});
    Dialog d;
    d.form.SetFolder(games.path().string());
    Choose(d.form.dropVersion, 4);
    Click(d.form.btnOK);
    EXPECT_EQ(d.form.Accepted, 1) << "an empty ID with a dirs file";
    EXPECT_EQ(d.form.Spec.gameId, "");
}

// Typed text is taken whole or refused whole, and the note names the first character that does not
// fit: for two Japanese letters it quotes just the first. A letter with a combining mark fits when
// the pair composes to one Windows-1252 character.
TEST_F(AddGameTest, TheNameBoxTakesOnlyWhatWindows1252HoldsAndSaysWhy) {
    Open("/games/kq1");
    struct Case {
        std::string typed;
        bool taken;
        std::string note;
    };
    const std::vector<Case> cases = {
        {"J\u00F5ulumaa", true, ""},
        {"\u20AC \u0152 \u017D \u2122", true, ""},  // the letters of 0x80 to 0x9F
        {"Zoe\u0308", true, ""},                          // a letter and its combining mark
        {"K\u00F6\u0301", false, "A name cannot hold \"\u0301\"."},  // a mark nothing composes with
        {"K\u0151", false, "A name cannot hold \"\u0151\"."},
        {"\u65E5\u672C", false, "A name cannot hold \"\u65E5\"."},
        {"\U0001F600", false, "A name cannot hold \"\U0001F600\"."},
        {"tab\there", false, "A name holds no control characters."},
        {"new\nline", false, "A name holds no control characters."},
    };
    for (const Case& c : cases) {
        // Gives the box a known good text to fall back on, and clears the note that a refused row
        // before it may have left.
        Type(form.tbName, "before");
        Type(form.tbName, c.typed);
        // An accepted text is shown exactly as typed, so "Zoe" with its combining mark stays in
        // two code points in the box. Composing is left to the building of the spec.
        EXPECT_EQ(Name(), c.taken ? c.typed : "before") << c.typed << ": a refused text leaves the box as it was";
        EXPECT_EQ(Note(), c.note) << c.typed;
    }
    Type(form.tbName, "Cafe\u0301");
    EXPECT_EQ(Note(), "") << "the next good text clears the note";
    Click(form.btnOK);
    EXPECT_EQ(form.Spec.name, "Caf\xE9") << "the name is held one byte a character, composed";
}

TEST_F(AddGameTest, DefaultNamesFromFolderNamesReplaceWhatTheImageCannotHold) {
    struct Case {
        std::string folder;
        // The box text is UTF-8, while held is the spec's name with one byte for each character.
        std::string shown;
        std::string held;
    };
    // In the second row the folder name has 15 + 12 = 27 characters and is cut to 15 + 10 = 25. In
    // the third the literal is split after \xFF because the b of "byte" is a hex digit and would
    // be read as part of the escape. In the last the box shows the composed letter, unlike typed
    // text.
    const std::vector<Case> cases = {
        {"/games/\u00C4gypten \u65E5\u672C", "\u00C4gypten ??", "\xC4gypten ??"},
        {"/games/" + std::string(15, 'x') + "\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9",
         std::string(15, 'x') + "\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9",
         std::string(15, 'x') + std::string(10, '\xE9')},  // 25 characters, not 25 bytes of UTF-8
        {"/games/bad\xFF" "byte", "bad?byte", "bad?byte"},
        {"/games/Zoe\u0308", "Zo\u00EB", "Zo\xEB"},  // as macOS names folders
    };
    for (const Case& c : cases) {
        Dialog d;
        d.form.SetFolder(c.folder);
        EXPECT_EQ(d.form.tbName->Text(), c.shown) << c.folder;
        Click(d.form.btnOK);
        EXPECT_EQ(d.form.Spec.name, c.held) << c.folder;
    }
}

// Cancel closes the window with result 0, where OK gives 1. A caller can therefore tell the two
// apart by the result or by Accepted.
TEST_F(AddGameTest, CancelLeavesAcceptedAtZero) {
    Open("/games/kq1");
    Click(form.btnCancel);
    EXPECT_EQ(form.Accepted, 0);
    EXPECT_FALSE(window().open);
    EXPECT_EQ(window().result, 0);
    EXPECT_EQ(form.Spec.folder, "") << "nothing was built";
}

// The reverse of building a spec: the one-byte name is turned into UTF-8 for the box, and the
// folder loses the trailing separator that the spec carries. The games list stays on "<Other>"
// even though the ID and the start of the name resemble a preset.
TEST_F(AddGameTest, SetGameShowsAGameOfTheList) {
    GameSpec game{&versionProfiles[4], "GR", "Gold Rush! \xC4", "/games/gr" + kSep};
    form.SetGame(game);
    EXPECT_EQ(form.tbPath->Text(), "/games/gr");
    EXPECT_EQ(Name(), "Gold Rush! \u00C4");
    EXPECT_EQ(Id(), "GR");
    EXPECT_EQ(Version(), "Common version 3");
    EXPECT_TRUE(IdBoxLooksEnabled());
    EXPECT_EQ(form.dropGames->Text(), "<Other>");
    // Called on the same form, so the version 2 profile has to disable the ID box that the first
    // game left enabled.
    form.SetGame({&versionProfiles[0], "", "Root", kSep});
    EXPECT_EQ(form.tbPath->Text(), kSep) << "the root keeps its only separator";
    EXPECT_FALSE(IdBoxLooksEnabled());
}

// Auto Detect reads the folder's agidata.ovl.
class AutoDetectTest : public AddGameTest {
protected:
    // The temporary folder is a member and so exists before SetUp runs. It starts without an
    // agidata.ovl, and each test writes its own.
    void SetUp() override { Open(dir.path().string()); }
    void Detect() { Click(form.btnAutodetect); }
    testsupport::TempDir dir;
};

// A failed read leaves the version that SetFolder selected. The box carries the application's
// title, unlike the two outcomes of a file that could be read.
TEST_F(AutoDetectTest, MissingFileIsNamedInThePlainBox) {
    Detect();
    EXPECT_EQ(platform.messages, Boxes({{kApp, "Could not find file: " + dir.path().string() + kSep + "agidata.ovl"}}));
    EXPECT_EQ(Version(), "Common version 2");
}

// The number reported belongs to the matched profile and need not be the one in the file: "2.440"
// is reported as 2.0917 and "3.002.098" as 3.2149. Digits in front do not hide a version, so
// "v12.345" still counts as version 2.
TEST_F(AutoDetectTest, FoundVersionsSelectTheirProfile) {
    struct Case {
        std::vector<std::uint8_t> file;
        std::string version;
        std::string text;
    };
    auto text = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    const std::vector<Case> cases = {
        {gamewriter::EncodeAgidata("2.272"), "Early version 2", "Found Version: Early version 2, 2.0272"},
        {gamewriter::EncodeAgidata("3.002.086"), "Early version 3", "Found Version: Early version 3, 3.2086"},
        {gamewriter::EncodeAgidata("3.002.098"), "Common version 3", "Found Version: Common version 3, 3.2149"},
        {text("2.440"), "Common version 2", "Found Version: Common version 2, 2.0917"},
        {text("v12.345"), "Early version 2", "Found Version: Early version 2, 2.0272"},
    };
    for (const Case& c : cases) {
        // The rows share the fixture's one dialog, so earlier messages are dropped before each
        // click.
        platform.messages.clear();
        // Row 5 is "Amiga version 3 equiv", which no case expects, so a row passes only if
        // detection really moved the selection.
        Choose(form.dropVersion, 5);
        dir.write("agidata.ovl", c.file);
        Detect();
        EXPECT_EQ(platform.messages, Boxes({{"Version found!", c.text}})) << c.version;
        EXPECT_EQ(Version(), c.version);
        EXPECT_EQ(IdBoxLooksEnabled(), c.version.find("version 3") != std::string::npos) << c.version;
    }
}

TEST_F(AutoDetectTest, AVersion3GameGetsItsIdFromItsDirectoryFile) {
    struct Case {
        const char* label;
        std::string agidata;
        std::vector<std::string> directoryFiles;  // besides none
        std::string typedId;
        std::string id;       // afterwards
        std::string idLine;  // the line after "Found Version", empty for none
    };
    // In the last row three directory files are present, dirs among them. They are listed in the
    // order ABdir, TGdir, dirs and the first gives the ID "AB". A typed "XX" wins even though no
    // XXdir exists, and a version 2 result leaves the ID empty although TGdir is there.
    const std::vector<Case> cases = {
        {"the game's file", "3.002.149", {"TGdir"}, "", "TG", ""},
        {"dirs gives the empty ID", "3.002.149", {"dirs"}, "", "", ""},
        {"no directory file", "3.002.086", {}, "", "", ""},
        {"a typed ID stays", "3.002.149", {"TGdir", "ABdir"}, "XX", "XX", ""},
        {"version 2 takes none", "2.917", {"TGdir"}, "", "", ""},
        {"the first of several, said", "3.002.149", {"TGdir", "ABdir", "dirs"}, "", "AB",
         "The folder holds 3 directory files (ABdir, TGdir, dirs): the ID is read from ABdir; type another ID to "
         "use another."},
    };
    for (const Case& c : cases) {
        testsupport::TempDir folder;
        gamewriter::WriteGameFolder(testsupport::SmallGame(3), folder.path());  // TGdir
        // The sample game brings its own directory file. It is removed so that the folder holds
        // just those the row lists.
        std::filesystem::remove(folder.path() / "TGdir");
        for (const std::string& file : c.directoryFiles) folder.write(file, {0});
        folder.write("agidata.ovl", gamewriter::EncodeAgidata(c.agidata));
        Dialog d;
        d.form.SetFolder(folder.path().string());
        Choose(d.form.dropVersion, 4);
        Type(d.form.tbId, c.typedId);
        Click(d.form.btnAutodetect);
        EXPECT_EQ(d.form.tbId->Text(), c.id) << c.label;
        // Stops the test here if there is no message, since the next lines read messages[0].
        ASSERT_EQ(d.platform.messages.size(), 1u) << c.label;
        EXPECT_EQ(d.platform.messages[0].title, "Version found!") << c.label;
        std::string text = d.platform.messages[0].text;
        std::size_t newline = text.find('\n');
        // Takes what follows the first line break. A message of one line gives an empty string,
        // which matches the rows that expect no remark.
        EXPECT_EQ(newline == std::string::npos ? "" : text.substr(newline + 1), c.idLine) << c.label;
    }
}

// Auto Detect must find the file whatever its letter case, also on file systems that tell the
// cases apart.
TEST_F(AutoDetectTest, UpperCaseFileNameIsFound) {
    dir.write("AGIDATA.OVL", gamewriter::EncodeAgidata("3.002.149"));
    Detect();
    EXPECT_EQ(platform.messages, Boxes({{"Version found!", "Found Version: Common version 3, 3.2149"}}));
}

// "2.91" and "3.1" have too few digits after the point to count, while three digits as in "2.440"
// are enough. An empty file ends the same way as one without digits.
TEST_F(AutoDetectTest, NoVersionKeepsTheSelection) {
    auto text = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    for (const auto& file : {text(""), text("no digits here"), text("3.1 then 2.9"), text("Version 2.91")}) {
        platform.messages.clear();
        // Row 4 is not the default, so a form that fell back to "Common version 2" would be
        // caught.
        Choose(form.dropVersion, 4);
        dir.write("agidata.ovl", file);
        Detect();
        EXPECT_EQ(platform.messages, Boxes({{"Version not found!", "Unable to find version"}}));
        EXPECT_EQ(Version(), "Common version 3");
        EXPECT_TRUE(IdBoxLooksEnabled());
    }
}

}  // namespace
}  // namespace zemra
