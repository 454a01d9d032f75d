/*
 * Checks how the arguments of `build` become a request: a test makes game folders in a temporary
 * place, passes an argument list to ParseBuildArguments through Parse, and compares the error, the
 * warnings and the fields of the request. The folders count as much as the arguments, since the
 * profile, the game ID and the default name come from them where no option gives one. An empty
 * error is asserted before a game's fields are read, so a failed parse ends the test instead of
 * being indexed. The test of sixteen games also goes through RunZemra, where the parse error
 * becomes an exit status and text on the error stream.
 */
#include "cli/buildoptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/commands.h"
#include "clisupport.h"
#include "files/filepath.h"

namespace zemra {
namespace {

using testsupport::TempDir;

// The default interpreter and vocabulary names are expected to be this text with the file name
// right behind it, hence the closing slash. The tests put no files there, so parsing has to
// succeed without them.
const std::string kProgramFolder = "/opt/zemra/";

// A folder under `dir` holding words.tok and the given files.
std::string MakeFolder(const TempDir& dir, const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& files = {}) {
    // PathFromUtf8 and Utf8FromPath keep names beyond ASCII whole, which the test of a folder
    // called "Tőke Äventyr..." relies on.
    std::filesystem::path folder = dir.path() / PathFromUtf8(name);
    std::filesystem::create_directories(folder);
    // An empty words.tok is enough: its presence alone keeps away the "holds no words.tok"
    // warning, and tests that expect no warnings depend on that.
    clitest::WriteText(folder / "words.tok", "");
    for (const auto& [file, content] : files) clitest::WriteText(folder / PathFromUtf8(file), content);
    return Utf8FromPath(folder);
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
    // With neither a version text nor a directory file to go by, the parser settles on row 1, a
    // version 2 profile, and so the ID stays empty.
    EXPECT_EQ(ProfileRow(game.profile), 1);
    EXPECT_EQ(game.gameId, "");
    // The folder's name has 29 characters; the default name keeps the first 25, which end inside
    // "Enhanced".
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
    // A directory file alone leads to row 4, and its prefix becomes the ID in the file's own
    // spelling: "Kq4Dir" gives "Kq4". A version in agidata.ovl outweighs it: 2.917 beside MHDIR
    // gives row 1 and no ID. A file called just "dirs" has no prefix, so row 4 comes with an empty
    // ID and no error.
    const Case cases[] = {
        {{{"AGIDATA.OVL", "Version 2.272"}}, 0, ""},
        {{{"agidata.ovl", "Version 3.002.086"}, {"KQ4DIR", ""}}, 3, "KQ4"},
        {{{"Kq4Dir", ""}}, 4, "Kq4"},
        {{{"dirs", ""}}, 4, ""},
        {{{"agidata.ovl", "2.917"}, {"MHDIR", ""}}, 1, ""},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The running index gives each case a folder of its own, so files of one case cannot sway
        // the detection in the next.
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
    // --output, --vocab and --interpreter belong to the whole build and may stand between games,
    // while --name, --profile and --id go to the nearest --game before them. One profile is given
    // by name and one by row, and the third game has none, so its row 4 comes from MHDIR.
    BuildArguments parsed = Parse({"--game", a, "--name", "Gold Rush!", "--profile", "Early version 3",
                                   "--output", "out.gba", "--vocab", "v.bin", "--game", b, "--profile", "0",
                                   "--game", c, "--id", "MH2", "--interpreter", "i.bin"});
    ASSERT_EQ(parsed.error, "");
    const auto& games = parsed.request.games;
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].name, "Gold Rush!");
    EXPECT_EQ(ProfileRow(games[0].profile), 3);
    // Choosing the profile by hand does not switch off the search for the ID: "GR" still comes
    // from GRDIR. The third game's "MH2" shows the reverse, a given ID winning over the file's
    // "MH".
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
    // The results are compared as pointers, so both the row number and the name must lead to the
    // very entry that ProfileAt gives.
    for (int row = 0; row < kProfileCount; ++row) {
        EXPECT_EQ(ParseProfile(std::to_string(row)), ProfileAt(row));
        EXPECT_EQ(ParseProfile(ProfileAt(row)->name), ProfileAt(row));
    }
    // Matching is strict: "01" and "-1" would pass a lenient number parser, and a change of case
    // or a trailing space is enough to refuse a name. Null is the answer to refused text, which
    // keeps it apart from row 0.
    for (const char* bad : {"6", "-1", "01", "", "common version 2", "Common version 2 ", "Common", "1.0"})
        EXPECT_EQ(ParseProfile(bad), nullptr) << bad;
}

TEST(BuildArguments, IdFollowsTheChosenProfile) {
    TempDir dir;
    // The two files pull apart on purpose: 2.917 makes this a version 2 game by detection, while
    // sqdir offers an ID that a version 3 profile can use.
    std::string folder = MakeFolder(dir, "g", {{"agidata.ovl", "2.917"}, {"sqdir", ""}});
    // A version 3 profile chosen by hand still finds the ID in the file name.
    BuildArguments v3 = Parse({"--output", "x", "--game", folder, "--profile", "4"});
    ASSERT_EQ(v3.error, "");
    EXPECT_EQ(v3.request.games[0].gameId, "sq");
    // An empty ID is no ID: it would send the build to a "dirs" file.
    BuildArguments empty = Parse({"--output", "x", "--game", folder, "--profile", "4", "--id", ""});
    // rfind with position 0 can match only at the very start, so this checks how the message
    // begins and leaves its rest open.
    EXPECT_EQ(empty.error.rfind("--id needs an ID of 1 to 3 characters", 0), 0u) << empty.error;
    // Version 2 profiles carry no ID: a given one is dropped with a warning.
    BuildArguments v2 = Parse({"--output", "x", "--game", folder, "--id", "SQ"});
    ASSERT_EQ(v2.error, "");
    EXPECT_EQ(v2.request.games[0].gameId, "");
    ASSERT_EQ(v2.warnings.size(), 1u);
    EXPECT_NE(v2.warnings[0].find("dropped"), std::string::npos);
}

TEST(BuildArguments, LengthLimitsOfNameAndId) {
    TempDir dir;
    std::string folder = MakeFolder(dir, "g", {{"sqdir", ""}});
    // Profile 4 is needed for the --id cases, as a version 2 profile would drop the ID with a
    // warning. The sqdir file serves the --name cases, which would otherwise fail for want of an
    // ID.
    auto parse = [&](const std::string& option, const std::string& value) {
        return Parse({"--output", "x", "--game", folder, "--profile", "4", option, value});
    };
    EXPECT_EQ(parse("--name", std::string(25, 'n')).error, "");
    EXPECT_NE(parse("--name", std::string(26, 'n')).error.find("at most 25"), std::string::npos);
    // The menu would show an empty line; the window refuses it at OK too.
    EXPECT_EQ(parse("--name", "").error.rfind("--name needs a name of 1 to 25 characters", 0), 0u);
    EXPECT_EQ(parse("--id", "KQ4").error, "");
    EXPECT_NE(parse("--id", "KQ4X").error.find("at most 3"), std::string::npos);
    // The ID becomes the start of a file name, <ID>dir, so a separator in it would point into
    // another folder.
    EXPECT_NE(parse("--id", "a/b").error.find("separator"), std::string::npos);
#ifdef _WIN32
    // A backslash separates folders on Windows only; elsewhere it is an ordinary character of a
    // file name.
    EXPECT_NE(parse("--id", "a\\b").error.find("separator"), std::string::npos);
#endif
}

TEST(BuildArguments, SixteenGamesAtMost) {
    TempDir dir;
    std::string folder = MakeFolder(dir, "g");
    std::vector<std::string> arguments = {"--output", "x.gba"};
    // The same folder sixteen times over is accepted: games are counted, not compared, so
    // duplicates use up the limit like any others.
    for (int i = 0; i < 16; ++i) arguments.insert(arguments.end(), {"--game", folder});
    BuildArguments sixteen = Parse(arguments);
    EXPECT_EQ(sixteen.error, "");
    EXPECT_EQ(sixteen.request.games.size(), 16u);
    arguments.insert(arguments.end(), {"--game", folder});
    EXPECT_EQ(Parse(arguments).error, "Maximum games added to game list");

    std::ostringstream out, err;
    // RunZemra expects the command word first, which ParseBuildArguments does not take.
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
    // The expected texts are fragments of the messages. The empty command line lacks both an
    // output and a game, and its case fixes that --output is reported first. The path to words.tok
    // exists but is a file, and is refused like an absent folder.
    const Case cases[] = {
        {{}, "--output is required"},
        {{"--output", "x"}, "at least one --game"},
        {{"--game", folder}, "--output is required"},
        {{"--name", "n", "--game", folder, "--output", "x"}, "--name must follow the --game"},
        {{"--output", "x", "--profile", "1", "--game", folder}, "--profile must follow the --game"},
        {{"--output", "x", "--game", folder, "--name"}, "--name needs a value"},
        {{"--output", "x", "--output", "y", "--game", folder}, "--output is given twice"},
        {{"--output", "x", "--game", folder, "--name", "a", "--name", "b"}, "--name is given twice"},
        {{"--output", "x", "--game", folder, "--profile", "7"}, "unknown version profile \"7\""},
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

// Values that are missing, IDs that name no file, names the image cannot
// hold: each is a usage error that says what is wrong and shows it.
TEST(BuildArguments, UsageErrorsOfValuesIdsAndNames) {
    TempDir dir;
    const std::string folder = MakeFolder(dir, "g");  // no <ID>dir file
    // Each "Ä" takes two bytes in UTF-8, so this is 26 characters in 52 bytes. The message has to
    // say 26, which shows that the length is counted in characters.
    const std::string umlauts26 = [] {
        std::string text;
        for (int i = 0; i < 26; ++i) text += "\xC3\x84";
        return text;
    }();
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // These messages are compared whole. An option in the place of a value is not swallowed as
    // that value, or "--name" would become the output file. The empty --id is refused although
    // this folder is detected as version 2, where an ID would be dropped anyway. In "Bad \xC3("
    // the byte C3 announces a second byte that "(" cannot be, so the text is not UTF-8.
    const Case cases[] = {
        {{"--output", "--name", "n", "--game", folder},
         "--output needs a value, but --name follows it (write --output=VALUE for a value that starts with --)"},
        {{"--output", "x", "--game", "--name", "n"},
         "--game needs a value, but --name follows it (write --game=VALUE for a value that starts with --)"},
        {{"--output", "x", "--game", folder, "--name", "--id", "KQ"},
         "--name needs a value, but --id follows it (write --name=VALUE for a value that starts with --)"},
        {{"--output", "x", "--game", folder, "--id", ""},
         "--id needs an ID of 1 to 3 characters; leave it out to use the prefix of the folder's <ID>dir file"},
        {{"--output", "x", "--game", folder, "--profile", "4"},
         "no <ID>dir file found in " + folder +
             "; name the game ID with --id, or choose a version 2 profile with --profile"},
        {{"--output", "x", "--game", folder, "--name", "Tab\tName"},
         "the name \"Tab\\x09Name\" holds the control character \\x09, which a name cannot hold"},
        {{"--output", "x", "--game", folder, "--name", "Two\nLines"},
         "the name \"Two\\x0ALines\" holds the control character \\x0A, which a name cannot hold"},
        {{"--output", "x", "--game", folder, "--name", "T\xC5\x91ke"},
         "the name \"T\xC5\x91ke\" holds \"\xC5\x91\" (U+0151), which the image cannot hold: its names are "
         "Windows-1252, one byte a character"},
        {{"--output", "x", "--game", folder, "--name", "Smile \xF0\x9F\x98\x80"},
         "the name \"Smile \xF0\x9F\x98\x80\" holds \"\xF0\x9F\x98\x80\" (U+1F600), which the image cannot hold: its "
         "names are Windows-1252, one byte a character"},
        {{"--output", "x", "--game", folder, "--name", "Bad \xC3("},
         "the name \"Bad \\xC3(\" is not UTF-8 text (the byte \\xC3)"},
        {{"--output", "x", "--game", folder, "--name", umlauts26},
         "the name \"" + umlauts26 + "\" is 26 characters long; a name has at most 25"},
    };
    for (const Case& c : cases) {
        BuildArguments parsed = Parse(c.arguments);
        EXPECT_EQ(parsed.error, c.error);
    }
    // A value that starts with -- is taken when it is joined to its option.
    BuildArguments joined = Parse({"--output=--odd.gba", "--game", folder, "--name=--x--"});
    ASSERT_EQ(joined.error, "");
    EXPECT_EQ(joined.request.outputName, "--odd.gba");
    EXPECT_EQ(joined.request.games[0].name, "--x--");
}

// The image holds names in Windows-1252, one byte a character.
TEST(BuildArguments, NamesAreHeldInWindows1252) {
    TempDir dir;
    const std::string folder = MakeFolder(dir, "g");
    struct Case {
        std::string given;
        std::string held;
    };
    std::string umlauts25, held25;
    // The longest name allowed: 50 bytes as given, 25 bytes as held. A limit applied to the UTF-8
    // bytes would refuse it.
    for (int i = 0; i < 25; ++i) umlauts25 += "\xC3\x84", held25 += "\xC4";
    // The euro sign shrinks from three bytes to the single byte 80. The "5" stands in a literal of
    // its own because a hex escape takes in the hex digits that follow it.
    const Case cases[] = {
        {"J\xC3\xB5ulumaa", "J\xF5ulumaa"},
        {"Caf\xC3\xA9 \xE2\x82\xAC" "5", "Caf\xE9 \x80" "5"},
        {umlauts25, held25},
        {"Plain", "Plain"},
    };
    for (const Case& c : cases) {
        BuildArguments parsed = Parse({"--output", "x", "--game", folder, "--name", c.given});
        ASSERT_EQ(parsed.error, "") << c.given;
        EXPECT_EQ(parsed.request.games[0].name, c.held) << c.given;
    }
    // A folder's name becomes the default name with '?' for what the image
    // cannot hold, cut to 25 characters.
    const std::string foreign = MakeFolder(dir, "T\xC5\x91ke \xC3\x84ventyr, a quest of many parts");
    BuildArguments named = Parse({"--output", "x", "--game", foreign});
    ASSERT_EQ(named.error, "");
    // The 25 characters are counted after the replacement, and the cut falls right behind "of ",
    // whose space is kept.
    EXPECT_EQ(named.request.games[0].name, "T?ke \xC4ventyr, a quest of ");
}

// Which of several <ID>dir files the build takes is a guess worth telling;
// words.tok missing tells what the build will do.
TEST(BuildArguments, WarningsAboutTheFolder) {
    TempDir dir;
    // sqdir is created first, yet the warning lists KQdir first and the build takes it, so the
    // choice does not follow the order of creation.
    const std::string two = MakeFolder(dir, "two", {{"sqdir", ""}, {"KQdir", ""}});
    BuildArguments parsed = Parse({"--output", "x", "--game", two});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.request.games[0].gameId, "KQ");
    // Comparing the whole list also proves that no second warning comes with this one.
    EXPECT_EQ(parsed.warnings, std::vector<std::string>{"warning: " + two +
                                                        " holds 2 combined directory files (KQdir, sqdir); the build "
                                                        "uses KQdir, choose another with --id"});
    BuildArguments chosen = Parse({"--output", "x", "--game", two, "--id", "sq"});
    ASSERT_EQ(chosen.error, "");
    EXPECT_TRUE(chosen.warnings.empty()) << "an ID given leaves no guess";

    const std::string plain = (dir.path() / "plain").string();
    // Made without MakeFolder, which would put a words.tok in it.
    std::filesystem::create_directory(plain);
    BuildArguments noWords = Parse({"--output", "x", "--game", plain});
    EXPECT_EQ(noWords.warnings, std::vector<std::string>{"warning: " + plain +
                                                         " holds no words.tok; it may not be an AGI game folder, and "
                                                         "the build will stop with an error when it comes to read "
                                                         "this game's dictionary"});
}

TEST(BuildArguments, InlineValuesAndHelp) {
    TempDir dir;
    std::string folder = MakeFolder(dir, "g");
    // The option ends at the first "=", so "A=B" stays whole as the name.
    BuildArguments parsed = Parse({"--output=x.gba", "--game=" + folder, "--name=A=B", "--profile=Amiga version 2 equiv"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.request.outputName, "x.gba");
    EXPECT_EQ(parsed.request.games[0].name, "A=B");
    EXPECT_EQ(ProfileRow(parsed.request.games[0].profile), 2);
    // Help is recognised even on a line that lacks its --game.
    EXPECT_TRUE(Parse({"--output", "x", "--help"}).help);
}

TEST(BuildArguments, FolderIsAbsoluteWithOneSeparator) {
    TempDir dir;
    std::string folder = MakeFolder(dir, "Quest");
    // The name is the last part of the cleaned path: taken from the text as given, "Quest/." would
    // yield "." and a trailing slash nothing at all.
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
    // The current folder belongs to the whole process, so it is put back before the first ASSERT,
    // which leaves the function on failure and would strand later tests in this folder.
    std::filesystem::current_path(previous);
    ASSERT_EQ(here.error, "");
    EXPECT_EQ(here.request.games[0].name, "Quest");
    EXPECT_EQ(here.request.games[0].folder, folder + kPathSeparator);
}

}  // namespace
}  // namespace zemra
