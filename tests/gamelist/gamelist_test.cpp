/*
 * Checks that the text of a game list becomes the right games, that games become text again, and
 * that both work through real files. Most tests parse a string under a made-up absolute list path,
 * because a relative folder is joined to the folder of that path. Faults arrive as Error, and the
 * tests compare their detail text, so the wording of the messages is held here too. The formatting
 * tests parse what was just formatted with the same path, since a different path would resolve the
 * relative folders elsewhere.
 */
#include "gamelist/gamelist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agiread/error.h"
#include "files/filepath.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

// An absolute folder on the system the test runs on, with its separators.
#ifdef _WIN32
const std::string kRoot = "C:\\";
#else
const std::string kRoot = "/";
#endif

// Puts one separator between the parts without looking for one at the end of folder. Callers
// therefore pass folders such as kRoot + "games", and not kRoot itself, which already ends in a
// separator.
std::string Under(const std::string& folder, const std::string& name) { return folder + kPathSeparator + name; }

const std::string kListFolder = kRoot + "lists";
const std::string kListPath = Under(kListFolder, "games.txt");

// Builds an expected game. Row 0 is a real profile, so -1 stands for a game without one and gives
// a null pointer. The line member is not set here and is checked on its own where it matters.
ListedGame Game(std::string folder, std::string name = {}, int row = -1, std::string id = {}) {
    ListedGame game;
    game.folder = std::move(folder);
    game.name = std::move(name);
    game.profile = row >= 0 ? ProfileAt(row) : nullptr;
    game.gameId = std::move(id);
    return game;
}

}  // namespace

// GoogleTest finds this by argument-dependent lookup, so it stands in the namespace of ListedGame.
// That is why the unnamed namespace is closed before it and opened again after it.
void PrintTo(const ListedGame& game, std::ostream* out) {
    *out << "{\"" << game.folder << "\", name \"" << game.name << "\", profile " << ProfileRow(game.profile)
         << ", id \"" << game.gameId << "\"}";
}

namespace {

// Returns the detail of the fault so that callers can compare its text. Kind and message are
// checked on the way with EXPECT, which lets the comparison still run when one of them is wrong.
// Text that parses gives "(no fault)", which matches no expected detail.
std::string FaultOf(const std::string& text, const std::string& listPath = "games.txt") {
    try {
        ParseGameList(text, listPath);
    } catch (const Error& error) {
        EXPECT_EQ(error.kind(), ErrorKind::GameList);
        EXPECT_EQ(error.message(), "The game list cannot be read");
        return error.detail();
    }
    return "(no fault)";
}

TEST(ParseGameList, ReadsEachFormOfAField) {
    struct Case {
        const char* text;
        ListedGame game;
    };
    const std::string abs = Under(kRoot + "games", "kq1");
    const std::vector<Case> cases = {
        {"kq1", Game(Under(kListFolder, "kq1"))},
        {"  kq1\t \r\n", Game(Under(kListFolder, "kq1"))},
        {"\xEF\xBB\xBFkq1\n", Game(Under(kListFolder, "kq1"))},
        {"\"My Games/King's Quest\tI\"", Game(Under(kListFolder, "My Games/King's Quest\tI"))},
        {"\"say \"\"hi\"\"\" name=x", Game(Under(kListFolder, "say \"hi\""), "x")},
        {"\"#1\"", Game(Under(kListFolder, "#1"))},
        {"kq1 name=\"King's Quest I\" profile=2 id=KQ", Game(Under(kListFolder, "kq1"), "King's Quest I", 2, "KQ")},
        {"kq1 id=KQ profile=\"Common version 3\"\tname=Zoë", Game(Under(kListFolder, "kq1"), "Zoë", 4, "KQ")},
        {"kq1 name=a=b", Game(Under(kListFolder, "kq1"), "a=b")},
#ifdef _WIN32
        {"C:\\Games\\kq1\\", Game("C:\\Games\\kq1\\")},
#else
        // A backslash is a character of a name here, as on the system.
        {"C:\\Games\\kq1\\", Game(Under(kListFolder, "C:\\Games\\kq1\\"))},
#endif
    };
    // Each text is a list of one game, so one comparison per case is enough.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<ListedGame> games = ParseGameList(c.text, kListPath);
        // ASSERT and not EXPECT, because the lines below index element 0.
        ASSERT_EQ(games.size(), 1u);
        EXPECT_EQ(games[0], c.game);
        // Holds the exact spelling of the folder, whatever the equality of two games takes into
        // account.
        EXPECT_EQ(games[0].folder, c.game.folder);
        EXPECT_EQ(games[0].line, 1);
    }
    // An absolute folder is not joined to the list's folder; a list named
    // without a folder leaves folders relative to the current one, which is
    // the list's.
    EXPECT_EQ(ParseGameList(abs, kListPath).at(0).folder, abs);
    // With no folder in the list's path there is nothing to join, so the result is "kq1" and not
    // "./kq1".
    EXPECT_EQ(ParseGameList("kq1", "games.txt").at(0).folder, "kq1");
}

TEST(ParseGameList, SkipsCommentsAndBlankLinesAndCountsThem) {
    const std::string text =
        "# my games\r\n"
        "\r\n"
        "kq1 name=One\r\n"
        "   # kq2 is broken\n"
        "\t\n"
        "kq3 name=\"Three # not a comment\"\n"
        "kq4";
    const std::vector<ListedGame> games = ParseGameList(text, kListPath);
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].name, "One");
    EXPECT_EQ(games[0].line, 3);
    // Inside quotes a # is part of the name; it opens a comment only as the first character after
    // any leading blanks.
    EXPECT_EQ(games[1].name, "Three # not a comment");
    EXPECT_EQ(games[1].line, 6);
    EXPECT_EQ(games[2].folder, Under(kListFolder, "kq4"));
    EXPECT_EQ(games[2].line, 7);
    // The byte order mark has to be dropped before the line is looked at, or the # would not come
    // first. A list without games is an empty result and not a fault.
    EXPECT_TRUE(ParseGameList("\xEF\xBB\xBF# nothing\n\n", kListPath).empty());
}

TEST(ParseGameList, NamesTheFileTheLineAndTheFault) {
    struct Case {
        const char* text;
        // Only the beginning of the expected detail, so a case can stop before a long tail such as
        // the table of profiles.
        const char* detail;
    };
    const std::vector<Case> cases = {
        {"kq1\nMy Games/kq2 name=x", "games.txt: line 2: unexpected text \"Games/kq2\" after the folder; a folder "
                                     "with spaces is written in double quotes"},
        {"kq1 nmae=x", "games.txt: line 1: unknown field \"nmae=\""},
        {"kq1 name=", "games.txt: line 1: an empty name; leave name= out"},
        {"kq1 name=\"\"", "games.txt: line 1: an empty name"},
        {"kq1 name=a name=b", "games.txt: line 1: name= is given twice"},
        {"kq1 profile=6", "games.txt: line 1: unknown profile \"6\"; give a row or its exact name: 0 \"Early "
                          "version 2\", 1"},
        {"kq1 profile=\"common version 3\"", "games.txt: line 1: unknown profile \"common version 3\""},
        {"kq1 profile=1 profile=1", "games.txt: line 1: profile= is given twice"},
        {"kq1 id=ABCD", "games.txt: line 1: the game ID \"ABCD\" is 4 characters long; an ID has at most 3"},
        {"kq1 id=a/b", "games.txt: line 1: the game ID \"a/b\" holds a folder separator"},
        {"kq1 id=a\\b", "games.txt: line 1: the game ID \"a\\b\" holds a folder separator"},
        {"kq1 id=", "games.txt: line 1: an empty ID"},
        {"\"kq1 name=x", "games.txt: line 1: the folder \"kq1 name=x... has no closing double quote"},
        {"\"kq1\"name=x", "games.txt: line 1: text follows the closing quote of the folder \"kq1\" without a space"},
        {"kq\"1", "games.txt: line 1: the folder kq\"... holds a double quote; write the whole value in double "
                  "quotes"},
        {"kq1 name=Bob\"s", "games.txt: line 1: name= Bob\"... holds a double quote"},
        {"\"\" name=x", "games.txt: line 1: an empty folder"},
        {"# ok\nk\xE9q1", "games.txt: line 2: the byte \\xE9 is not UTF-8 (save the list as UTF-8)"},
        {"kq1 name=\"a\x01\"", "games.txt: line 1: the control character \\x01 cannot be part of a game list"},
        {"kq1\rkq2", "games.txt: line 1: the control character \\x0D"},
        {"\xFF\xFEk\0", "games.txt: the list is UTF-16 text; save it as UTF-8"},
    };
    // A const char* ends at its first zero byte, so the UTF-16 case arrives as the three bytes FF
    // FE 'k', and the mark alone must be enough to recognise it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string detail = FaultOf(c.text);
        // Compares as many characters as the case gives. A detail shorter than that is returned
        // whole by substr and then differs.
        EXPECT_EQ(detail.substr(0, std::string(c.detail).size()), c.detail) << detail;
    }
    // The length of 12 is given because the text holds a zero byte: ten characters up to the a,
    // the zero, and the b. Without it the string would end at "name=a" and parse without a fault.
    EXPECT_NE(FaultOf(std::string("kq1 name=a\0b", 12)).find("line 1: the control character \\x00"),
              std::string::npos);
}

TEST(FormatGameList, IsReadBackToTheSameGames) {
    // Picks values that break a careless writer: a leading #, quotes, a tab, a name that is just
    // "=", a trailing separator and the list's own folder.
    const std::vector<ListedGame> games = {
        Game(Under(kListFolder, "kq1")),
        Game(Under(Under(kListFolder, "My Games"), "King's Quest\tII") + kPathSeparator, "King's Quest II", 1),
        Game(Under(kRoot + "elsewhere", "#sq"), "Space \"Quest\" # 1", 4, "SQ"),
        Game(Under(kListFolder, "#hash"), "Ünïcödé €", 5, "a b"),
        Game(kListFolder + kPathSeparator, "the list's own folder"),
        Game(Under(kRoot + "listsandmore", "kq3"), "=", 0),
    };
    const std::string text = FormatGameList(games, kListPath);
    // The parsed games stand on different lines while the built ones were given no line, so this
    // comparison relies on line not being part of equality.
    EXPECT_EQ(ParseGameList(text, kListPath), games) << text;
    // Inside the list's folder the folders are written relative to it, so
    // that the list moves with its games; the others stay absolute.
    EXPECT_NE(text.find("\nkq1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"My Games"), std::string::npos) << text;
    // "listsandmore" begins with the letters of "lists" but is a different folder. The test for
    // being inside must compare up to a separator, or this path would be cut wrongly.
    EXPECT_NE(text.find(Under(kRoot + "listsandmore", "kq3")), std::string::npos) << text;
    // The profile is written by its quoted name and not by its row number.
    EXPECT_NE(text.find("profile=\"Common version 2\""), std::string::npos) << text;
    // The same list saved elsewhere keeps every folder.
    const std::string moved = Under(kRoot + "other", "list.txt");
    // Text and path must belong together, so the list is formatted for the moved path and parsed
    // with that same path.
    EXPECT_EQ(ParseGameList(FormatGameList(games, moved), moved), games);
}

TEST(FormatGameList, RefusesWhatNoListCanHold) {
    // These are values the parser would refuse or split into other lines, so writing them would
    // make a list that cannot be read back.
    const std::vector<ListedGame> cases = {
        Game("kq1", "two\nlines"),
        Game("kq\r1"),
        Game("kq1", "caf\xE9"),
        Game(""),
        Game("kq1", "x", 4, "ABCD"),
        Game("kq1", "x", 4, "a/b"),
    };
    for (const ListedGame& game : cases) {
        SCOPED_TRACE(game.folder + " " + game.name);
        try {
            // A good game goes first, so the fault has to be found beyond the first entry.
            FormatGameList({Game("good"), game}, "games.txt");
            ADD_FAILURE() << "formatted";
        } catch (const Error& error) {
            EXPECT_EQ(error.kind(), ErrorKind::GameList);
            EXPECT_EQ(error.message(), "The game list cannot be saved");
            // rfind with position 0 looks only at the beginning, so this asks whether the detail
            // starts with the list's name.
            EXPECT_EQ(error.detail().rfind("games.txt: ", 0), 0u) << error.detail();
        }
    }
}

TEST(GameListFile, IsWrittenAndReadThroughTheFileLayer) {
    testsupport::TempDir dir;
    // The non-ASCII name sends the path through both UTF-8 conversions. One game lies inside the
    // list's folder and one outside, so a relative and an absolute folder both pass through the
    // file.
    const std::string path = Utf8FromPath(dir.path() / PathFromUtf8("Zoë's games.txt"));
    const std::vector<ListedGame> games = {Game(dir.folder() + "kq1", "One", 1),
                                           Game(Under(kRoot + "far", "away"), "Two")};
    WriteGameListFile(path, games);
    EXPECT_EQ(ReadGameListFile(path), games);

    try {
        ReadGameListFile(dir.folder() + "missing.txt");
        ADD_FAILURE() << "read a missing list";
    } catch (const Error& error) {
        EXPECT_EQ(error.kind(), ErrorKind::GameList);
        EXPECT_EQ(error.detail().rfind(dir.folder() + "missing.txt: ", 0), 0u) << error.detail();
    }
    try {
        // A folder can exist and still not be readable as a list, so it has to end in the same
        // kind of error as a missing file.
        ReadGameListFile(Utf8FromPath(dir.path()));
        ADD_FAILURE() << "read a folder";
    } catch (const Error& error) {
        EXPECT_EQ(error.kind(), ErrorKind::GameList);
    }
    // A list that cannot be formatted leaves the file as it was.
    EXPECT_THROW(WriteGameListFile(path, {Game("a\nb")}), Error);
    // Reads the old games again: formatting has to fail before the file is opened for writing, or
    // the list would be lost.
    EXPECT_EQ(ReadGameListFile(path), games);
}

}  // namespace
}  // namespace zemra
