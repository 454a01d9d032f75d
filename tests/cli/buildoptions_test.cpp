#include "cli/buildoptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/commands.h"
#include "clisupport.h"

namespace zemra {
namespace {

using testsupport::TempDir;

const std::string kProgramFolder = "/opt/zemra/";

// A folder under `dir` holding words.tok and the given files.
std::string MakeFolder(const TempDir& dir, const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& files = {}) {
    std::filesystem::path folder = dir.path() / name;
    std::filesystem::create_directories(folder);
    clitest::WriteText(folder / "words.tok", "");
    for (const auto& [file, content] : files) clitest::WriteText(folder / file, content);
    return folder.string();
}

BuildArguments Parse(const std::vector<std::string>& arguments) {
    return ParseBuildArguments(arguments, kProgramFolder);
}

TEST(BuildArguments, DefaultsForAPlainFolder) {
    TempDir dir;
    std::string folder = MakeFolder(dir, "King's Quest 1 (AGI) Enhanced");
    BuildArguments parsed = Parse({"--output", "x.gba", "--game", folder});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.warnings.empty());
    const BuildRequest& request = parsed.request;
    EXPECT_EQ(request.outputName, "x.gba");
    EXPECT_EQ(request.interpreterName, "/opt/zemra/zemra.bin");
    EXPECT_EQ(request.vocabName, "/opt/zemra/vocab.bin");
    ASSERT_EQ(request.games.size(), 1u);
    const GameSpec& game = request.games[0];
    EXPECT_EQ(ProfileRow(game.profile), 1);
    EXPECT_EQ(game.gameId, "");
    EXPECT_EQ(game.name, "King's Quest 1 (AGI) Enha");
    EXPECT_EQ(game.folder, folder + kPathSeparator);
}

TEST(BuildArguments, DefaultsFromTheFolderContents) {
    TempDir dir;
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        int row;
        const char* id;
    };
    const Case cases[] = {
        {{{"AGIDATA.OVL", "Version 2.272"}}, 0, ""},
        {{{"agidata.ovl", "Version 3.002.086"}, {"KQ4DIR", ""}}, 3, "KQ4"},
        {{{"Kq4Dir", ""}}, 4, "Kq4"},
        {{{"dirs", ""}}, 4, ""},
        {{{"agidata.ovl", "2.917"}, {"MHDIR", ""}}, 1, ""},
    };
    int index = 0;
    for (const Case& c : cases) {
        std::string folder = MakeFolder(dir, "game" + std::to_string(index++), c.files);
        BuildArguments parsed = Parse({"--output", "x.gba", "--game", folder});
        ASSERT_EQ(parsed.error, "") << folder;
        EXPECT_EQ(ProfileRow(parsed.request.games[0].profile), c.row) << folder;
        EXPECT_EQ(parsed.request.games[0].gameId, c.id) << folder;
    }
}

TEST(BuildArguments, OptionsApplyToThePrecedingGame) {
    TempDir dir;
    std::string a = MakeFolder(dir, "a", {{"GRDIR", ""}});
    std::string b = MakeFolder(dir, "b");
    std::string c = MakeFolder(dir, "c", {{"MHDIR", ""}});
    BuildArguments parsed = Parse({"--game", a, "--name", "Gold Rush!", "--version", "Early version 3",
                                   "--output", "out.gba", "--vocab", "v.bin", "--game", b, "--version", "0",
                                   "--game", c, "--id", "MH2", "--interpreter", "i.bin"});
    ASSERT_EQ(parsed.error, "");
    const auto& games = parsed.request.games;
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].name, "Gold Rush!");
    EXPECT_EQ(ProfileRow(games[0].profile), 3);
    EXPECT_EQ(games[0].gameId, "GR");
    EXPECT_EQ(games[1].name, "b");
    EXPECT_EQ(ProfileRow(games[1].profile), 0);
    EXPECT_EQ(games[2].name, "c");
    EXPECT_EQ(ProfileRow(games[2].profile), 4);
    EXPECT_EQ(games[2].gameId, "MH2");
    EXPECT_EQ(parsed.request.interpreterName, "i.bin");
    EXPECT_EQ(parsed.request.vocabName, "v.bin");
}

TEST(BuildArguments, ProfileByRowOrExactName) {
    for (int row = 0; row < kProfileCount; ++row) {
        EXPECT_EQ(ParseProfile(std::to_string(row)), ProfileAt(row));
        EXPECT_EQ(ParseProfile(ProfileAt(row)->name), ProfileAt(row));
    }
    for (const char* bad : {"6", "-1", "01", "", "common version 2", "Common version 2 ", "Common", "1.0"})
        EXPECT_EQ(ParseProfile(bad), nullptr) << bad;
}

TEST(BuildArguments, IdFollowsTheChosenProfile) {
    TempDir dir;
    std::string folder = MakeFolder(dir, "g", {{"agidata.ovl", "2.917"}, {"sqdir", ""}});
    // A version 3 profile chosen by hand still finds the ID in the file name.
    BuildArguments v3 = Parse({"--output", "x", "--game", folder, "--version", "4"});
    ASSERT_EQ(v3.error, "");
    EXPECT_EQ(v3.request.games[0].gameId, "sq");
    // An explicit empty ID stands.
    BuildArguments empty = Parse({"--output", "x", "--game", folder, "--version", "4", "--id", ""});
    ASSERT_EQ(empty.error, "");
    EXPECT_EQ(empty.request.games[0].gameId, "");
    // Version 2 profiles carry no ID: a given one is dropped with a warning.
    BuildArguments v2 = Parse({"--output", "x", "--game", folder, "--id", "SQ"});
    ASSERT_EQ(v2.error, "");
    EXPECT_EQ(v2.request.games[0].gameId, "");
    ASSERT_EQ(v2.warnings.size(), 1u);
    EXPECT_NE(v2.warnings[0].find("dropped"), std::string::npos);
}

TEST(BuildArguments, LengthLimitsOfNameAndId) {
    TempDir dir;
    std::string folder = MakeFolder(dir, "g");
    auto parse = [&](const std::string& option, const std::string& value) {
        return Parse({"--output", "x", "--game", folder, "--version", "4", option, value});
    };
    EXPECT_EQ(parse("--name", std::string(25, 'n')).error, "");
    EXPECT_NE(parse("--name", std::string(26, 'n')).error.find("at most 25"), std::string::npos);
    EXPECT_EQ(parse("--name", "").error, "");  // the dialog accepts an empty name too
    EXPECT_EQ(parse("--id", "KQ4").error, "");
    EXPECT_NE(parse("--id", "KQ4X").error.find("at most 3"), std::string::npos);
    EXPECT_NE(parse("--id", "a/b").error.find("separator"), std::string::npos);
#ifdef _WIN32
    EXPECT_NE(parse("--id", "a\\b").error.find("separator"), std::string::npos);
#endif
}

TEST(BuildArguments, SixteenGamesAtMost) {
    TempDir dir;
    std::string folder = MakeFolder(dir, "g");
    std::vector<std::string> arguments = {"--output", "x.gba"};
    for (int i = 0; i < 16; ++i) arguments.insert(arguments.end(), {"--game", folder});
    BuildArguments sixteen = Parse(arguments);
    EXPECT_EQ(sixteen.error, "");
    EXPECT_EQ(sixteen.request.games.size(), 16u);
    arguments.insert(arguments.end(), {"--game", folder});
    EXPECT_EQ(Parse(arguments).error, "Maximum games added to game list");

    std::ostringstream out, err;
    arguments.insert(arguments.begin(), "build");
    EXPECT_EQ(RunZemra(arguments, kProgramFolder, out, err), kExitUsage);
    EXPECT_NE(err.str().find("Maximum games added to game list"), std::string::npos);
}

TEST(BuildArguments, UsageErrors) {
    TempDir dir;
    std::string folder = MakeFolder(dir, "g");
    std::string plain = (dir.path() / "plain").string();
    std::filesystem::create_directory(plain);  // no words.tok
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    const Case cases[] = {
        {{}, "--output is required"},
        {{"--output", "x"}, "at least one --game"},
        {{"--game", folder}, "--output is required"},
        {{"--name", "n", "--game", folder, "--output", "x"}, "--name must follow the --game"},
        {{"--output", "x", "--version", "1", "--game", folder}, "--version must follow the --game"},
        {{"--output", "x", "--game", folder, "--name"}, "--name needs a value"},
        {{"--output", "x", "--output", "y", "--game", folder}, "--output is given twice"},
        {{"--output", "x", "--game", folder, "--name", "a", "--name", "b"}, "--name is given twice"},
        {{"--output", "x", "--game", folder, "--version", "7"}, "unknown version profile \"7\""},
        {{"--output", "x", "--game", folder, "--colour", "red"}, "unknown option --colour"},
        {{"--output", "x", "--game", folder, "stray"}, "unexpected argument \"stray\""},
        {{"--output", "x", "--game", (dir.path() / "absent").string()}, "game folder not found"},
        {{"--output", "x", "--game", (dir.path() / "g" / "words.tok").string()}, "game folder not found"},
        {{"--output", "", "--game", folder}, "--output needs a file name"},
    };
    for (const Case& c : cases) {
        BuildArguments parsed = Parse(c.arguments);
        EXPECT_NE(parsed.error.find(c.error), std::string::npos)
            << "got \"" << parsed.error << "\", expected \"" << c.error << "\"";
    }
    // A folder without words.tok is built all the same, with a warning.
    BuildArguments warned = Parse({"--output", "x", "--game", plain});
    EXPECT_EQ(warned.error, "");
    ASSERT_EQ(warned.warnings.size(), 1u);
    EXPECT_NE(warned.warnings[0].find("holds no words.tok"), std::string::npos);
}

TEST(BuildArguments, InlineValuesAndHelp) {
    TempDir dir;
    std::string folder = MakeFolder(dir, "g");
    BuildArguments parsed = Parse({"--output=x.gba", "--game=" + folder, "--name=A=B", "--version=Amiga version 2 equiv"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.request.outputName, "x.gba");
    EXPECT_EQ(parsed.request.games[0].name, "A=B");
    EXPECT_EQ(ProfileRow(parsed.request.games[0].profile), 2);
    EXPECT_TRUE(Parse({"--output", "x", "--help"}).help);
}

TEST(BuildArguments, FolderIsAbsoluteWithOneSeparator) {
    TempDir dir;
    std::string folder = MakeFolder(dir, "Quest");
    for (const std::string& given : {folder, folder + "/", folder + "//", folder + "/.", folder + "/../Quest"}) {
        BuildArguments parsed = Parse({"--output", "x", "--game", given});
        ASSERT_EQ(parsed.error, "") << given;
        EXPECT_EQ(parsed.request.games[0].folder, folder + kPathSeparator) << given;
        EXPECT_EQ(parsed.request.games[0].name, "Quest") << given;
    }
    // A relative folder becomes absolute, so "." is named after the folder.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    BuildArguments here = Parse({"--output", "x", "--game", "."});
    std::filesystem::current_path(previous);
    ASSERT_EQ(here.error, "");
    EXPECT_EQ(here.request.games[0].name, "Quest");
    EXPECT_EQ(here.request.games[0].folder, folder + kPathSeparator);
}

}  // namespace
}  // namespace zemra
