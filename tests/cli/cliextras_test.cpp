// The command line's game lists, JSON output and composed names, run
// in-process as `zemra` runs them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "cli/commands.h"
#include "clisupport.h"
#include "files/filepath.h"

namespace zemra {
namespace {

using clitest::Bytes;
using clitest::CommandRun;
using clitest::RunCommand;
using Json = nlohmann::json;
using testsupport::TempDir;

// Two games in folders under one folder, a space in one name, the
// interpreter and vocabulary files beside them, and a list file in a
// folder of its own.
class GamesFromTest : public ::testing::Test {
protected:
    // Relative entries in the list can reach "kq1" and "My Games/gr", which lie beside it. "other"
    // lies outside, for games given with --game. The list itself is not written here: a test calls
    // WriteList first.
    void SetUp() override {
        gamewriter::WriteGameFolder(clitest::SmallVersion2Game(), dir_.path() / "lists" / "kq1");
        gamewriter::WriteGameFolder(clitest::SmallVersion3Game(), dir_.path() / "lists" / "My Games" / "gr");
        gamewriter::WriteGameFolder(clitest::SmallVersion2Game(), dir_.path() / "other");
        list_ = Utf8FromPath(dir_.path() / "lists" / "games.txt");
    }

    std::string Path(const std::string& name) const { return Utf8FromPath(dir_.path() / PathFromUtf8(name)); }

    void WriteList(const std::string& text) const { clitest::WriteText(PathFromUtf8(list_), text); }

    // `games` holds whole arguments, options as well as folders, and they follow the common ones.
    // The interpreter and vocabulary are named outright, so the build does not look for the
    // defaults.
    CommandRun Build(const std::string& output, std::vector<std::string> games) const {
        std::vector<std::string> arguments = {"build", "--output", Path(output), "--interpreter", inputs_.interpreter,
                                              "--vocab", inputs_.vocab};
        arguments.insert(arguments.end(), games.begin(), games.end());
        return RunCommand(arguments);
    }

    TempDir dir_;
    // Stays below dir_: members are initialised in the order of their declaration, and this one is
    // built from dir_.
    clitest::BuildInputs inputs_{dir_};
    std::string list_;
};

// The list tries its syntax on the way: CRLF line ends, a comment line, and quotes round a folder
// or a value with a space. The same two games are then spelled out as options, with the same
// profile, ID and names.
TEST_F(GamesFromTest, BuildsTheSameImageAsTheSameGamesGivenAsOptions) {
    // Relative folders are the list's own folder's, not the current one.
    WriteList("# two games\r\nkq1 name=\"King's Quest\"\r\n\"My Games/gr\" profile=4 id=T3 name=Gr\r\n");
    const CommandRun listed = Build("listed.gba", {"--games-from", list_});
    ASSERT_EQ(listed.status, kExitSuccess) << listed.err;
    EXPECT_NE(listed.out.find("Adding Game: King's Quest\n"), std::string::npos) << listed.out;
    const CommandRun given = Build("given.gba", {"--game", Path("lists/kq1"), "--name", "King's Quest", "--game",
                                             Path("lists/My Games/gr"), "--profile", "4", "--id", "T3", "--name",
                                             "Gr"});
    ASSERT_EQ(given.status, kExitSuccess) << given.err;
    // The outputs have different file names, so equal bytes also show that the output's name does
    // not get into the image.
    EXPECT_EQ(clitest::ReadBytes(Path("listed.gba")), clitest::ReadBytes(Path("given.gba")));
}

TEST_F(GamesFromTest, TakesListsAndGamesInTheOrderGiven) {
    WriteList("kq1 name=One\n\"My Games/gr\" name=Two\n");
    const CommandRun answer = Build("out.gba", {"--game", Path("other"), "--name", "Zero", "--games-from", list_,
                                            "--game", Path("other"), "--name", "Three"});
    ASSERT_EQ(answer.status, kExitSuccess) << answer.err;
    const std::size_t zero = answer.out.find("Adding Game: Zero");
    const std::size_t one = answer.out.find("Adding Game: One");
    const std::size_t two = answer.out.find("Adding Game: Two");
    const std::size_t three = answer.out.find("Adding Game: Three");
    // Only the last position needs this check. A missing line gives npos, the largest value, so
    // for Zero, One or Two the comparison below fails by itself, while a missing Three would pass
    // as the greatest.
    ASSERT_NE(three, std::string::npos) << answer.out;
    EXPECT_TRUE(zero < one && one < two && two < three) << answer.out;
}

TEST_F(GamesFromTest, FaultsNameTheListAndTheLine) {
    struct Case {
        const char* list;
        int status;
        const char* err;
    };
    const Case cases[] = {
        {"kq1\nkq1 nmae=x\n", kExitFailure, "games.txt: line 2: unknown field \"nmae=\""},
        {"kq1\n\n\"My Games/gr\" name=\"\xC5\x91\"\n", kExitFailure,
         "games.txt: line 3: the name \"\xC5\x91\" holds \"\xC5\x91\" (U+0151)"},
        {"kq1 name=\"A name of more than 25 letters\"\n", kExitFailure, "games.txt: line 1: the name"},
        {"kq1\nkq2\n", kExitFailure, "games.txt: line 2: game folder not found: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        WriteList(c.list);
        const CommandRun answer = Build("out.gba", {"--games-from", list_});
        EXPECT_EQ(answer.status, c.status);
        EXPECT_NE(answer.err.find(c.err), std::string::npos) << answer.err;
        // A good first line must not leave an image behind when a later line is at fault. The
        // cases share this output name, so a file left by one would show up in the next too.
        EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(Path("out.gba"))));
    }
    const CommandRun missing = Build("out.gba", {"--games-from", Path("none.txt")});
    EXPECT_EQ(missing.status, kExitFailure);
    EXPECT_NE(missing.err.find("none.txt: "), std::string::npos) << missing.err;
}

// Standard input holds a list too; its relative folders are the current
// folder's, as no list file gives one.
TEST_F(GamesFromTest, ReadsAListFromStandardInput) {
    // The folder is given in full because standard input has no folder of its own to start from,
    // and quoted in case the temporary path holds a space.
    std::istringstream input("\"" + Path("lists/kq1") + "\" name=Piped\n");
    // The commands run in this process, so exchanging the buffer of std::cin is enough to feed
    // them.
    std::streambuf* saved = std::cin.rdbuf(input.rdbuf());
    const CommandRun answer = Build("out.gba", {"--games-from", "-"});
    std::istringstream faulty("kq1 nmae=x\n");
    // Setting a buffer also clears the stream's state, so the end of input reached by the first
    // list does not carry over to this one.
    std::cin.rdbuf(faulty.rdbuf());
    const CommandRun fault = Build("out.gba", {"--games-from", "-"});
    // Put back before the first ASSERT, which may leave the function: the two string streams end
    // with it, and std::cin would be left with a buffer that no longer exists.
    std::cin.rdbuf(saved);
    ASSERT_EQ(answer.status, kExitSuccess) << answer.err;
    EXPECT_NE(answer.out.find("Adding Game: Piped\n"), std::string::npos) << answer.out;
    EXPECT_EQ(fault.status, kExitFailure);
    EXPECT_NE(fault.err.find("standard input: line 1: unknown field"), std::string::npos) << fault.err;
    // Standard input can be read through only once, so asking for it twice is a fault of the
    // command line.
    EXPECT_EQ(Build("out.gba", {"--games-from", "-", "--games-from", "-"}).status, kExitUsage);
}

TEST_F(GamesFromTest, CountsListedGamesTowardsSixteen) {
    std::string text;
    for (int i = 0; i < 16; ++i) text += "kq1\n";
    WriteList(text);
    EXPECT_EQ(Build("out.gba", {"--games-from", list_}).status, kExitSuccess);
    // The list has used up the sixteen places, so the one --game behind it is the seventeenth:
    // both sources share one count.
    const CommandRun more = Build("out.gba", {"--games-from", list_, "--game", Path("other")});
    EXPECT_NE(more.status, kExitSuccess);
    EXPECT_NE(more.err.find("Maximum games added to game list"), std::string::npos) << more.err;
}

// A game option after a list would apply to the list's last game, which
// the command line does not show: the list's own fields say that.
TEST_F(GamesFromTest, GameOptionsDoNotFollowAList) {
    WriteList("kq1\n");
    const CommandRun answer = Build("out.gba", {"--games-from", list_, "--name", "X"});
    // Usage, not failure: here the list is in order and the command line is at fault.
    EXPECT_EQ(answer.status, kExitUsage);
    EXPECT_NE(answer.err.find("--name"), std::string::npos) << answer.err;
}

TEST_F(GamesFromTest, NamesInDecomposedUnicodeAreComposed) {
    // The bytes CC 88 are the combining diaeresis U+0308, which follows the "e". Composed, the two
    // become "ë", U+00EB, which Windows-1252 can hold; left apart, the mark has no byte there and
    // the name would be refused.
    WriteList("kq1 name=\"Zoe\xCC\x88\"\n");
    CommandRun answer = Build("out.gba", {"--games-from", list_});
    ASSERT_EQ(answer.status, kExitSuccess) << answer.err;
    EXPECT_NE(answer.out.find("Adding Game: Zo\xC3\xAB\n"), std::string::npos) << answer.out;
    // The same name as an option, so that both ways into the build are seen to compose it.
    answer = Build("out.gba", {"--game", Path("other"), "--name", "Zoe\xCC\x88"});
    ASSERT_EQ(answer.status, kExitSuccess) << answer.err;
    EXPECT_NE(answer.out.find("Adding Game: Zo\xC3\xAB\n"), std::string::npos) << answer.out;
}

TEST(JsonCommands, InspectWritesTheDocumentAndFailsOnAFault) {
    TempDir dir;
    const Bytes image = clitest::BuildImage(dir, {clitest::SmallVersion2Game()});
    ASSERT_FALSE(image.empty());
    const std::string path = Utf8FromPath(dir.path() / "out.gba");
    CommandRun answer = RunCommand({"inspect", "--json", path});
    ASSERT_EQ(answer.status, kExitSuccess) << answer.err;
    Json json = Json::parse(answer.out);
    EXPECT_EQ(json["format"], 1);
    EXPECT_EQ(json["image"], path);
    EXPECT_EQ(json["games"][0]["name"], "Game 1");
    EXPECT_TRUE(json["fault"].is_null());

    Bytes damaged = image;
    // Losing its last four bytes damages the image but leaves it readable enough for a document,
    // so the fault is reported inside the JSON.
    damaged.resize(damaged.size() - 4);
    clitest::WriteBytes(dir.path() / "cut.gba", damaged);
    answer = RunCommand({"inspect", "--json", Utf8FromPath(dir.path() / "cut.gba")});
    EXPECT_EQ(answer.status, kExitFailure);
    json = Json::parse(answer.out);
    // Games in a fault are numbered from 1, while the "games" array starts at 0. The image holds
    // one game, so the fault is in game 1.
    EXPECT_EQ(json["fault"]["game"], 1);
    // The reason goes to the error stream as well, in the same words, so a caller that drops the
    // document still sees it.
    EXPECT_NE(answer.err.find(json["fault"]["text"].get<std::string>()), std::string::npos) << answer.err;

    // An image that cannot be read gives no document, only the reason.
    answer = RunCommand({"inspect", "--json", Utf8FromPath(dir.path() / "none.gba")});
    EXPECT_EQ(answer.status, kExitFailure);
    EXPECT_EQ(answer.out, "");
}

TEST(JsonCommands, DetectDescribesEveryFolderAndFailsForOneThatIsNoGame) {
    TempDir dir;
    gamewriter::WriteGameFolder(clitest::SmallVersion3Game(), dir.path() / "gr");
    const std::string game = Utf8FromPath(dir.path() / "gr");
    const std::string missing = Utf8FromPath(dir.path() / "missing");
    CommandRun answer = RunCommand({"detect", "--json", game});
    ASSERT_EQ(answer.status, kExitSuccess) << answer.err;
    EXPECT_EQ(Json::parse(answer.out)["folders"][0]["gameId"], "T3");
    // One bad folder fails the run but does not cut it short: both folders are described, in the
    // order given.
    answer = RunCommand({"detect", "--json", game, missing});
    EXPECT_EQ(answer.status, kExitFailure);
    const Json json = Json::parse(answer.out);
    ASSERT_EQ(json["folders"].size(), 2u);
    EXPECT_EQ(json["folders"][1]["folder"], missing);
    EXPECT_EQ(json["folders"][1]["outcome"], "no folder");
}

}  // namespace
}  // namespace zemra
