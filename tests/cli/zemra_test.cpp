// The real `zemra` executable, run as a user would: exit status, output
// and the files it leaves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "clisupport.h"
#include "support/oddfiles.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using clitest::Bytes;
using clitest::ReadBytes;
using testsupport::TempDir;

// What one run of a command left behind. The status stays -1 unless the process exited normally,
// and no real exit status, 0 to 255, can equal that.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of any text. Nothing is special to the shell inside single quotes except
// the quote itself, which is written by closing the quotes, adding an escaped quote and opening
// them again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Built from the byte range and not from a C string, so zero bytes in the output are kept.
std::string ReadText(const fs::path& path) {
    Bytes bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Runs the built program through the shell with its streams sent to files. GoogleTest makes a new
// fixture object for each test, so dir_ and what lies in it are not shared between tests.
class ZemraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing program is told
        // once here and not as a row of odd exit statuses.
        ASSERT_TRUE(fs::exists(binary_)) << binary_ << " is missing: build the zemra target first";
    }

    // `environment` is put before the command: "NAME=VALUE ".
    RunResult Zemra(const std::vector<std::string>& arguments, const fs::path& binary = {},
                    const std::string& environment = {}) {
        // The environment text is put in front unquoted, because the shell must see it as an
        // assignment. The caller therefore quotes the value and ends the text with a space.
        std::string command = environment + Quote((binary.empty() ? binary_ : binary).string());
        for (const std::string& argument : arguments) command.append(" ").append(Quote(argument));
        fs::path out = dir_.path() / "stdout.txt", err = dir_.path() / "stderr.txt";
        // Both files have the same names in every run and are overwritten by the next one. Their
        // contents are read into the result before returning, so an earlier RunResult stays valid.
        command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
        int raw = std::system(command.c_str());
        RunResult run;
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadText(out);
        run.err = ReadText(err);
        return run;
    }

    // The folder name matters beyond the path: it is the game's name in the image when no --name
    // is given.
    std::string WriteGame(const std::string& name, const gamewriter::Game& game) {
        fs::path folder = dir_.path() / name;
        gamewriter::WriteGameFolder(game, folder);
        return folder.string();
    }

    fs::path binary_ = fs::path(ZEMRA_BINARY_DIR) / "zemra";
    TempDir dir_;
};

TEST_F(ZemraTest, HelpAndUsageErrors) {
    // Help that was asked for is a success and goes to standard output, while the usage errors
    // below go to the error stream with status 2.
    for (const std::vector<std::string>& help : {std::vector<std::string>{"--help"}, {"build", "--help"}}) {
        RunResult run = Zemra(help);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("zemra build --output OUT.gba"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    // The empty first list runs the program with no arguments at all. The ID "KQ4X" is refused for
    // its length, four characters where three are allowed.
    const Case cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command"},
        {{"build", "--output", "x.gba"}, "at least one --game"},
        {{"build", "--output", "x.gba", "--game", "/", "--id", "KQ4X"}, "at most 3"},
        {{"detect"}, "at least one folder"},
        {{"inspect"}, "exactly one image"},
        {{"vocab", "compile", "a.txt"}, "needs TEXT and -o FILE"},
        {{"vocab", "sort"}, "unknown vocab command"},
    };
    for (const Case& c : cases) {
        RunResult run = Zemra(c.arguments);
        // Status 2 means the command line was wrong; 1, in the other tests, means the work itself
        // failed. Scripts can tell the two apart, so a new check should pick its status with care.
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Usage:"), std::string::npos) << run.err;
    }
}

TEST_F(ZemraTest, BuildSucceedsAndTheImageInspectsSound) {
    clitest::BuildInputs inputs(dir_);
    std::string v2 = WriteGame("Small Quest", clitest::SmallVersion2Game());
    std::string v3 = WriteGame("small3", clitest::SmallVersion3Game());
    std::string output = (dir_.path() / "out.gba").string();
    // An option for a game belongs to the --game before it. Here --name follows the second folder,
    // so the first game keeps its folder name "Small Quest" and only the second is renamed.
    RunResult run = Zemra({"build", "--output", output, "--interpreter", inputs.interpreter, "--vocab", inputs.vocab,
                     "--game", v2, "--game", v3, "--name", "Third Quest"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    std::uintmax_t size = fs::file_size(output);
    std::string expected = "Adding Game: Small Quest\nAdding Game: Third Quest\nROM Build finished. Enjoy!\nImage size: " +
                           std::to_string(size) + " bytes";
    EXPECT_EQ(run.out.rfind(expected, 0), 0u) << run.out;
    // The space left is counted from 32 MiB, which is 33554432 bytes, less the real size of the
    // file and not a size the tool worked out earlier.
    EXPECT_NE(run.out.find(std::to_string(32u * 1024 * 1024 - size) + " bytes"), std::string::npos) << run.out;

    // The version 3 game was detected from its folder: ID T3, Common version 3.
    Bytes image = ReadBytes(output);
    // The game entries start at 0x20020 and take 80 bytes each, so two of them need 160 bytes. The
    // check is fatal because the indexing below would otherwise read past the end of a short
    // image.
    ASSERT_GT(image.size(), 0x20020u + 160);
    EXPECT_EQ(image[0x20020 + 80 + 3], 3);
    EXPECT_EQ(image[0x20020 + 80 + 4], 0x49);

    // The image is read back by the tool's own inspect command, so what build writes and what
    // inspect expects are checked against each other.
    RunResult inspect = Zemra({"inspect", output});
    EXPECT_EQ(inspect.status, 0) << inspect.err;
    EXPECT_NE(inspect.out.find("Game 2: \"Third Quest\""), std::string::npos) << inspect.out;
    EXPECT_NE(inspect.out.find("no fault found"), std::string::npos) << inspect.out;
}

// The defaults are looked for beside the program, then in the user's data
// folder, then where an install puts them; a default found nowhere is named
// with every folder looked in.
TEST_F(ZemraTest, DefaultInputsAreLookedForBesideThenInTheDataFolders) {
    // Laid out like an installation: share/zemra is found from the program's place in usr/bin. The
    // program is copied there so that files beside the real one in the build folder cannot be
    // picked up.
    const fs::path bin = dir_.path() / "usr" / "bin", share = dir_.path() / "usr" / "share" / "zemra";
    const fs::path user = dir_.path() / "xdg" / "zemra";
    for (const fs::path& folder : {bin, share, user}) fs::create_directories(folder);
    fs::copy_file(binary_, bin / "zemra");
    // Pointing XDG_DATA_HOME into the temporary folder keeps the result independent of what the
    // user running the tests has installed.
    const std::string environment = "XDG_DATA_HOME=" + Quote((dir_.path() / "xdg").string()) + " ";
    std::string game = WriteGame("game", clitest::SmallVersion2Game());
    std::string output = (dir_.path() / "out.gba").string();
    const std::vector<std::string> build = {"build", "--output", output, "--game", game};
    // The order in this text is the search order: beside the program, the user's folder, the
    // shared folder.
    const std::string looked = " was found in none of: " + bin.string() + "/, " + user.string() + "/, " +
                               share.string() + "/\n";

    // With both defaults absent, the vocabulary is the one complained about. Only once it is in
    // place does the next run get as far as the interpreter image.
    RunResult missing = Zemra(build, bin / "zemra", environment);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Error opening vocab definition file!"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("vocab.bin" + looked), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("--vocab FILE"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(output));

    clitest::BuildInputs inputs(dir_);
    // The vocabulary goes into the last folder searched, so getting past it shows that the search
    // goes on after two folders without it.
    fs::copy_file(inputs.vocab, share / "vocab.bin");
    RunResult noImage = Zemra(build, bin / "zemra", environment);
    EXPECT_EQ(noImage.status, 1);
    EXPECT_NE(noImage.err.find("Error opening input rom!"), std::string::npos) << noImage.err;
    EXPECT_NE(noImage.err.find("zemra.bin" + looked), std::string::npos) << noImage.err;
    EXPECT_NE(noImage.err.find("--interpreter FILE"), std::string::npos) << noImage.err;

    // Each interpreter below is told apart by its first byte.
    const Bytes interpreter = ReadBytes(inputs.interpreter);
    Bytes beside = interpreter, installed = interpreter;
    beside[0] = 0xB5;
    installed[0] = 0x5E;
    clitest::WriteBytes(share / "zemra.bin", installed);
    clitest::WriteBytes(user / "zemra.bin", interpreter);
    // A fatal assertion inside the lambda leaves only the lambda; the steps after it still run.
    // The step name in each message tells which one failed.
    auto expectBuiltWith = [&](const char* step, const Bytes& used) {
        RunResult built = Zemra(build, bin / "zemra", environment);
        ASSERT_EQ(built.status, 0) << step << ": " << built.err;
        Bytes image = ReadBytes(output);
        ASSERT_GT(image.size(), 1000u);
        // The image must begin with the interpreter unchanged. Comparing whole vectors also means
        // the interpreter file has to be exactly 1000 bytes long for this to hold.
        EXPECT_EQ(Bytes(image.begin(), image.begin() + 1000), used) << step;
    };
    // Two copies exist at this point, in the user's folder and in the shared one, and the user's
    // wins. The next step adds a third beside the program, which wins over both; removing those
    // two leaves the installed one.
    expectBuiltWith("in the user's folder", interpreter);
    clitest::WriteBytes(bin / "zemra.bin", beside);
    expectBuiltWith("beside the program", beside);
    fs::remove(bin / "zemra.bin");
    fs::remove(user / "zemra.bin");
    expectBuiltWith("installed", installed);
}

TEST_F(ZemraTest, FailedAndFatalBuildsExitWithOne) {
    clitest::BuildInputs inputs(dir_);
    std::string good = WriteGame("good", clitest::SmallVersion2Game());
    gamewriter::Game emptyGame = clitest::SmallVersion2Game();
    // The folder is still a game folder with its directory files, but they list no resources, so
    // the failure comes while the game is being added and not while it is being recognised.
    emptyGame.resources.clear();
    std::string empty = WriteGame("empty", emptyGame);
    std::string noObject = WriteGame("noobject", clitest::SmallVersion2Game());
    fs::remove(fs::path(noObject) / "object");
    std::string output = (dir_.path() / "out.gba").string();
    // A good game comes first in both builds, so the failure strikes after work has begun and
    // there is something to clean up.
    std::vector<std::string> common = {"build", "--output", output, "--interpreter", inputs.interpreter,
                                       "--vocab", inputs.vocab, "--game", good};

    // A game with nothing to pack: the driver's own message.
    std::vector<std::string> arguments = common;
    arguments.insert(arguments.end(), {"--game", empty, "--name", "Empty Quest"});
    RunResult failed = Zemra(arguments);
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.out.find("Adding Game: Empty Quest"), std::string::npos) << failed.out;
    EXPECT_NE(failed.err.find("Error adding game: Empty Quest"), std::string::npos) << failed.err;
    // The closing success line must not appear. It goes to standard output, where a user might see
    // it and miss the error on the other stream.
    EXPECT_EQ(failed.out.find("Enjoy"), std::string::npos);

    // A missing object file is a fatal read error, with the system's reason
    // on the next line. Neither build leaves a partial image behind.
    arguments = common;
    arguments.insert(arguments.end(), {"--game", noObject});
    RunResult fatal = Zemra(arguments);
    EXPECT_EQ(fatal.status, 1);
    EXPECT_NE(fatal.err.find("Unable to open file: \"" + noObject + "/object\" for reading!\n" +
                             "No such file or directory\n"),
              std::string::npos)
        << fatal.err;
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(ZemraTest, DetectDescribesEachFolder) {
    std::string v2 = WriteGame("kq1", clitest::SmallVersion2Game());
    std::string v3 = WriteGame("A Version Three Game Folder", clitest::SmallVersion3Game());
    fs::path plain = dir_.path() / "plain";
    fs::create_directory(plain);
    // The plain folder comes last and is still described. One folder that is no game makes the
    // status 1 without silencing the lines for the others.
    RunResult run = Zemra({"detect", v2, v3, plain.string()});
    EXPECT_EQ(run.status, 1);  // one folder is no game
    // The name shown is the one that would go into the image. Its field has 26 bytes including the
    // ending zero, so the 27 characters of "A Version Three Game Folder" are cut to 25, ending in
    // "Fold".
    EXPECT_EQ(run.out, v2 + ": row 1 \"Common version 2\" (found in agidata.ovl), ID \"\", name \"kq1\"\n" + v3 +
                           ": row 4 \"Common version 3\" (found in agidata.ovl), ID \"T3\", name \"A Version Three Game Fold\"\n" +
                           plain.string() + ": holds no words.tok, not an AGI game folder\n");
    RunResult games = Zemra({"detect", v2});
    EXPECT_EQ(games.status, 0);
}

TEST_F(ZemraTest, DetectSaysWhenTheIdIsMissingOrAGuess) {
    std::string two = WriteGame("two", clitest::SmallVersion3Game());  // T3DIR
    // A second directory file makes the ID ambiguous. AB comes before T3 in order, so it is the
    // one taken, and the line says so and lists both candidates.
    clitest::WriteBytes(fs::path(two) / "ABDIR", {0, 0, 0, 0, 0, 0, 0, 0});
    std::string none = WriteGame("none", clitest::SmallVersion3Game());
    fs::remove(fs::path(none) / "T3DIR");
    RunResult run = Zemra({"detect", two, none});
    // A guessed or missing ID is told in the line but is no failure; both folders still count as
    // games.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, two + ": row 4 \"Common version 3\" (found in agidata.ovl), ID \"AB\" (the first of 2 combined "
                             "directory files: ABdir, T3dir), name \"two\"\n" +
                           none + ": row 4 \"Common version 3\" (found in agidata.ovl), ID none (no <ID>dir file "
                                  "found), name \"none\"\n");
}

TEST_F(ZemraTest, VocabCompileAndListRoundTrip) {
    fs::path text = dir_.path() / "words.txt", file = dir_.path() / "words.bin";
    clitest::WriteText(text, "# mine\n0x0080\tlook\n0x0000\tdoor key\n");
    RunResult compile = Zemra({"vocab", "compile", text.string(), "-o", file.string()});
    EXPECT_EQ(compile.status, 0) << compile.err;
    // The counts are the text length plus 3: 7 for "look" and 11 for "door key". The last two
    // zeros are different things, the end of the last text and the end marker of the file.
    EXPECT_EQ(ReadBytes(file), (Bytes{7, 0x80, 0, 'l', 'o', 'o', 'k', 0, 11, 0, 0, 'd', 'o', 'o', 'r', ' ', 'k', 'e', 'y', 0, 0}));
    RunResult list = Zemra({"vocab", "list", file.string()});
    EXPECT_EQ(list.status, 0);
    // The comment line does not come back. The records survive the round trip, not the text as it
    // was typed.
    EXPECT_EQ(list.out, "0x0080\tlook\n0x0000\tdoor key\n");

    clitest::WriteText(text, "0x0080\tlook\nlook\n");
    // The file from the successful run has to go first, or the check below would find it and could
    // not tell whether the failed run wrote anything.
    fs::remove(file);
    RunResult bad = Zemra({"vocab", "compile", text.string(), "-o", file.string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("line 2: no tab"), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(file));  // nothing half-written

    // The record itself is whole and only the end marker is absent, so the list prints the record
    // and then fails. What could be read is not held back because of the error.
    clitest::WriteBytes(file, {4, 1, 0, 'a', 0});
    RunResult unended = Zemra({"vocab", "list", file.string()});
    EXPECT_EQ(unended.status, 1);
    EXPECT_EQ(unended.out, "0x0001\ta\n");
    EXPECT_NE(unended.err.find("no end marker"), std::string::npos);
}

// A text saved by a Windows editor in UTF-16 compiles to the file its UTF-8
// form gives; a record no dictionary word can match is told in a note.
TEST_F(ZemraTest, VocabCompileTakesUtf16WithANoteForTextsThatCannotMatch) {
    fs::path text = dir_.path() / "words.txt", file = dir_.path() / "words.bin";
    // The literal is split after "8\0" because a 0 right behind the escape would be read as part
    // of it, as the octal escape \00.
    const char utf16[] = "\xFF\xFE" "8\0" "0\0\t\0o\0k\0\r\0\n\0" "8\0" "0\0\t\0\xE9\0\r\0\n\0";
    // The length comes from sizeof, since the text is full of zero bytes and cannot be measured as
    // a C string. The 1 taken off is the zero the compiler adds to the literal.
    clitest::WriteBytes(text, Bytes(utf16, utf16 + sizeof utf16 - 1));
    RunResult compile = Zemra({"vocab", "compile", text.string(), "-o", file.string()});
    EXPECT_EQ(compile.status, 0) << compile.err;
    // U+00E9 is one UTF-16 unit but two bytes in UTF-8, so its record has the same skip count as
    // "ok": 2 + 3 = 5.
    EXPECT_EQ(ReadBytes(file), (Bytes{5, 0x80, 0, 'o', 'k', 0, 5, 0x80, 0, 0xC3, 0xA9, 0, 0}));
    // The note goes to the error stream while the status stays 0, and the whole stream is
    // compared, so "ok" must not get a note as well.
    EXPECT_EQ(compile.err, "note: " + text.string() + ": line 2: the text \"\xC3\xA9\" holds \"\xC3\xA9\", which no "
                           "game's dictionary word can hold (their characters are 7-bit ASCII); the record never "
                           "matches\n");
}

// A name goes into the image in Windows-1252, one byte a character, and
// comes back out of every command in UTF-8.
TEST_F(ZemraTest, NamesTravelAsWindows1252ThroughBuildAndInspect) {
    clitest::BuildInputs inputs(dir_);
    std::string named = WriteGame("named", clitest::SmallVersion2Game());
    std::string foreign = WriteGame("T\xC5\x91ke Quest", clitest::SmallVersion2Game());  // "Tőke Quest"
    std::string output = (dir_.path() / "out.gba").string();
    // The first game is named with characters that Windows-1252 has, the second takes its folder
    // name, where U+0151 has no place in that encoding.
    RunResult run = Zemra({"build", "--output", output, "--interpreter", inputs.interpreter, "--vocab", inputs.vocab,
                           "--game", named, "--name", "J\xC3\xB5ulumaa \xE2\x82\xAC", "--game", foreign});
    ASSERT_EQ(run.status, 0) << run.err;
    // The default name shows the '?' that stands for what the image cannot hold.
    EXPECT_EQ(run.out.rfind("Adding Game: J\xC3\xB5ulumaa \xE2\x82\xAC\nAdding Game: T?ke Quest\n", 0), 0u) << run.out;

    Bytes image = ReadBytes(output);
    ASSERT_GT(image.size(), 0x20020u + 160);
    // The name field is bytes 6 to 31 of an entry. Taking all 26 bytes, and not just the text,
    // also checks that the rest of the field is filled with zeros.
    const Bytes field1(image.begin() + 0x20020 + 6, image.begin() + 0x20020 + 32);
    // One byte a character: U+00F5 is F5 and the euro sign is 80. Ten characters are followed by
    // 16 zeros.
    Bytes expected1 = {'J', 0xF5, 'u', 'l', 'u', 'm', 'a', 'a', ' ', 0x80};
    expected1.resize(26, 0);
    EXPECT_EQ(field1, expected1);
    // Reads up to the first zero byte, so it relies on the name in the second entry being ended
    // within its field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[0x20020 + 80 + 6])), "T?ke Quest");

    RunResult inspect = Zemra({"inspect", output});
    EXPECT_EQ(inspect.status, 0) << inspect.err;
    EXPECT_NE(inspect.out.find("Game 1: \"J\xC3\xB5ulumaa \xE2\x82\xAC\"\n"), std::string::npos) << inspect.out;
    EXPECT_NE(inspect.out.find("Game 2: \"T?ke Quest\"\n"), std::string::npos) << inspect.out;

    // Control bytes and bytes Windows-1252 leaves undefined are escaped.
    image[0x20020 + 6 + 1] = 0x09;
    // Offsets 1 and 2 held F5 and the first "u", so the name shown is "J", the two escapes and
    // then "lumaa" with the euro sign. The untouched bytes are still decoded as before.
    image[0x20020 + 6 + 2] = 0x81;
    const fs::path patched = dir_.path() / "patched.gba";
    clitest::WriteBytes(patched, image);
    RunResult escaped = Zemra({"inspect", patched.string()});
    EXPECT_NE(escaped.out.find("Game 1: \"J\\x09\\x81lumaa \xE2\x82\xAC\"\n"), std::string::npos) << escaped.out;

    RunResult detect = Zemra({"detect", foreign});
    EXPECT_EQ(detect.status, 0);
    EXPECT_EQ(detect.out, foreign + ": row 1 \"Common version 2\" (found in agidata.ovl), ID \"\", name \"T?ke Quest\"\n");
}

TEST_F(ZemraTest, BadNamesAndMissingValuesAreUsageErrors) {
    std::string game = WriteGame("game", clitest::SmallVersion2Game());
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // In the third case the trademark sign exists in Windows-1252 and U+2116 does not, so the
    // message must single out the second character. The first case would otherwise take "--name"
    // as the name of the output file.
    const Case cases[] = {
        {{"build", "--output", "--name", "x", "--game", game}, "zemra: --output needs a value, but --name follows it"},
        {{"build", "--output", "x.gba", "--game", game, "--name", "a\tb"},
         "zemra: the name \"a\\x09b\" holds the control character \\x09"},
        {{"build", "--output", "x.gba", "--game", game, "--name", "\xE2\x84\xA2\xE2\x84\x96"},
         "zemra: the name \"\xE2\x84\xA2\xE2\x84\x96\" holds \"\xE2\x84\x96\" (U+2116)"},
        {{"build", "--output", "x.gba", "--game", game, "--id", ""}, "zemra: --id needs an ID"},
    };
    for (const Case& c : cases) {
        RunResult run = Zemra(c.arguments);
        EXPECT_EQ(run.status, 2) << c.error;
        // The error has to be the very first text on the stream, before the usage help.
        EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << run.err;
        EXPECT_FALSE(fs::exists(dir_.path() / "x.gba"));
        EXPECT_FALSE(fs::exists(fs::current_path() / "--name")) << "no file named after the option";
    }
}

TEST_F(ZemraTest, WarningsAndDetailsGoToTheErrorStream) {
    clitest::BuildInputs inputs(dir_);
    gamewriter::Game twoVolumes = clitest::SmallVersion2Game();
    // View 9 is the only resource this test adds, and it is stored in volume 1. Removing vol.1
    // afterwards loses that view and leaves the rest of the game usable.
    twoVolumes.resources.push_back({VIEW, 9, Bytes{1, 1, 0, 0}, 1, gamewriter::Storage::Plain});
    std::string game = WriteGame("lossy", twoVolumes);
    fs::remove(fs::path(game) / "vol.1");
    std::string output = (dir_.path() / "out.gba").string();
    std::vector<std::string> common = {"build", "--output", output, "--interpreter", inputs.interpreter,
                                       "--vocab", inputs.vocab, "--game", game};
    RunResult run = Zemra(common);
    EXPECT_EQ(run.status, 0) << run.err;
    // Losing a resource is a warning and not an error: the build goes on and exits with 0. The
    // exact comparison also keeps progress lines out of the error stream.
    EXPECT_EQ(run.err, "warning: lossy: 1 view (9) dropped: vol.1 is missing\n");

    gamewriter::Game emptyGame = clitest::SmallVersion2Game();
    emptyGame.resources.clear();
    std::vector<std::string> arguments = common;
    arguments.insert(arguments.end(), {"--game", WriteGame("empty", emptyGame)});
    RunResult failed = Zemra(arguments);
    EXPECT_EQ(failed.status, 1);
    // The order is fixed: warnings of the games already added, then the error line, then its
    // detail with the sizes that explain it.
    EXPECT_EQ(failed.err,
              "warning: lossy: 1 view (9) dropped: vol.1 is missing\nError adding game: empty\nthe directory files "
              "hold no resources (logdir is 0 bytes, picdir is 0 bytes, viewdir is 0 bytes, snddir is 0 bytes)\n");

    // Emptying the object file turns the same game, which built a moment ago, into a fatal read
    // error. The file still exists, so this is a different path from the missing object file.
    clitest::WriteBytes(fs::path(game) / "object", {});
    RunResult fatal = Zemra(common);
    EXPECT_EQ(fatal.status, 1);
    // The game never got added, so only the fatal error is told, then its detail.
    EXPECT_EQ(fatal.err, "Unable to read the inventory objects of \"" + game +
                             "/object\"!\nThe file is 0 bytes, too short to hold the 2-byte offset of its names area.\n");
}

// Started with standard input, output or error closed, the tool must not
// let its output file take their place: its messages would be written
// into the image.
TEST_F(ZemraTest, ClosedStandardStreamsNeverReachTheImage) {
    clitest::BuildInputs inputs(dir_);
    gamewriter::Game twoVolumes = clitest::SmallVersion2Game();
    twoVolumes.resources.push_back({VIEW, 9, Bytes{1, 1, 0, 0}, 1, gamewriter::Storage::Plain});
    std::string game = WriteGame("lossy", twoVolumes);
    fs::remove(fs::path(game) / "vol.1");  // a warning on standard error
    const fs::path expected = dir_.path() / "expected.gba";
    // The command is put together here and not by Zemra(), whose own redirections would open the
    // streams again that this test wants closed.
    auto build = [&](const fs::path& output) {
        std::string command = Quote(binary_.string());
        for (const std::string& argument : {std::string("build"), std::string("--output"), output.string(),
                                            std::string("--interpreter"), inputs.interpreter, std::string("--vocab"),
                                            inputs.vocab, std::string("--game"), game}) {
            command += ' ';
            command += Quote(argument);
        }
        return command;
    };
    // The reference image is built with all streams open. Any message that strays into one of the
    // images below shows up as a difference from it.
    ASSERT_EQ(Zemra({"build", "--output", expected.string(), "--interpreter", inputs.interpreter, "--vocab",
                     inputs.vocab, "--game", game})
                  .status,
              0);
    // A newly opened file gets the lowest free descriptor. With descriptor 2 closed the output
    // file could become the error stream, and the warning about vol.1 would then land in it, so
    // each combination frees different numbers.
    for (const std::string closing : {"2>&-", "1>&- 2>&-", "<&- 1>&- 2>&-", "<&-"}) {
        const fs::path output = dir_.path() / "out.gba";
        std::string command = build(output);
        command += ' ';
        command += closing;
        int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << closing;
        EXPECT_EQ(ReadBytes(output), ReadBytes(expected)) << closing;
    }
}

TEST_F(ZemraTest, InspectOfBadInputs) {
    fs::path foreign = dir_.path() / "foreign.gba";
    // At 200000 bytes the file reaches well past 0x20020, which is 131104, where a built image has
    // its game entries. It is turned away for its contents and not for being short.
    clitest::WriteBytes(foreign, Bytes(200000, 0x5A));
    RunResult run = Zemra({"inspect", foreign.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no ZEMRA signature"), std::string::npos) << run.err;

    RunResult missing = Zemra({"inspect", (dir_.path() / "absent.gba").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

// Runs a shell command line and returns its exit status and error stream.
RunResult Shell(const std::string& command, const fs::path& errFile) {
    // Only the error stream is collected here. The caller's command says where standard output
    // goes, and the result's out stays empty.
    int raw = std::system((command + " 2>" + Quote(errFile.string())).c_str());
    RunResult run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = ReadText(errFile);
    return run;
}

// Output that never reaches its destination fails the command, whichever
// command printed it.
TEST_F(ZemraTest, StandardOutputThatCannotBeWrittenFailsEveryCommand) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available";
    clitest::BuildInputs inputs(dir_);
    std::string game = WriteGame("game", clitest::SmallVersion2Game());
    std::string image = (dir_.path() / "image.gba").string();
    // Built before the list of commands because inspect needs an image that is in order; otherwise
    // its failure could have another cause than the output.
    ASSERT_EQ(Zemra({"build", "--output", image, "--interpreter", inputs.interpreter, "--vocab", inputs.vocab,
                     "--game", game})
                  .status,
              0);
    fs::path text = dir_.path() / "words.txt";
    clitest::WriteText(text, "0x0080\tlook\n");
    // Each command would succeed with these arguments, so the status of 1 can only come from
    // standard output. The build writes to a file of its own and leaves the image for inspect
    // alone.
    const std::vector<std::vector<std::string>> commands = {
        {"--help"},
        {"build", "--output", (dir_.path() / "again.gba").string(), "--interpreter", inputs.interpreter, "--vocab",
         inputs.vocab, "--game", game},
        {"detect", game},
        {"inspect", image},
        {"vocab", "list", inputs.vocab},
        {"vocab", "compile", text.string(), "-o", (dir_.path() / "words.bin").string()},
    };
    for (const auto& arguments : commands) {
        std::string command = Quote(binary_.string());
        for (const std::string& argument : arguments) command.append(" ").append(Quote(argument));
        // Even --help must fail here. Output is often buffered, so the error may only show when
        // the stream is flushed at the end, and the command has to check it then.
        RunResult run = Shell(command + " >/dev/full", dir_.path() / "err.txt");
        EXPECT_EQ(run.status, 1) << arguments[0];
        EXPECT_NE(run.err.find("zemra: cannot write to standard output"), std::string::npos)
            << arguments[0] << ": " << run.err;
    }
}

// Interrupted in the middle of a build, zemra removes the image it was
// writing and the previous one stays. The build is held at a known point:
// its standard output is a pipe filled to the brim, so the first progress
// line blocks until the signal comes. No sleep decides anything here.
TEST_F(ZemraTest, InterruptedBuildLeavesThePreviousOutputAndNeverHangs) {
    clitest::BuildInputs inputs(dir_);
    std::string game = WriteGame("game", clitest::SmallVersion2Game());
    const fs::path output = dir_.path() / "out.gba";
    const Bytes previous = {'o', 'l', 'd'};
    for (int signal : {SIGINT, SIGTERM, SIGQUIT, SIGXFSZ, SIGALRM}) {
        // Written again for each signal, so every round starts with a known previous output and
        // the comparison at the end does not lean on the round before.
        clitest::WriteBytes(output, previous);
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
        const std::vector<char> block(4096, 'x');
        // The pipe is non-blocking during the fill, so the write fails when there is no more room
        // instead of hanging the test. Blocking mode is set again afterwards because the flag is
        // shared with the child's copy of the descriptor: the child must wait on a full pipe and
        // not get an error.
        while (::write(pipeEnds[1], block.data(), block.size()) > 0) {
        }
        ::fcntl(pipeEnds[1], F_SETFL, 0);

        // Started directly and not through a shell, so the process ID belongs to zemra itself: the
        // signal reaches it, and the wait status is its own.
        std::vector<std::string> arguments = {binary_.string(), "build", "--output", output.string(), "--interpreter",
                                              inputs.interpreter, "--vocab", inputs.vocab, "--game", game};
        std::vector<char*> argv;
        // The pointers lead into the strings in arguments, so that vector must stay unchanged
        // until the process is started. The list ends with a null pointer, as posix_spawn
        // requires.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        // The child has no use for the read end. If it kept a copy, the pipe would still count as
        // having a reader after the test closed its own.
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // An ignored signal stays ignored in a new program. A test run started in the background
        // may have SIGINT and SIGQUIT ignored, so the signal is set back to its default action for
        // the child.
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t child = -1;
        ASSERT_EQ(posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);

        // The temporary image beside the output shows that writing began.
        auto temporaryFiles = [&] {
            // The temporary image is known by its prefix ".out.gba.", a hidden name made from the
            // output's. If the program names it differently, the loop below no longer sees that
            // writing began.
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(dir_.path()))
                if (entry.path().filename().string().rfind(".out.gba.", 0) == 0)
                    names.push_back(entry.path().filename().string());
            return names;
        };
        int status = 0;
        // The loop ends on either event. WNOHANG makes waitpid return at once while the child
        // runs, so a build that fails early ends the loop instead of leaving it waiting for a file
        // that never comes.
        bool exited = false;
        while (temporaryFiles().empty() && !exited) exited = ::waitpid(child, &status, WNOHANG) == child;
        ASSERT_FALSE(exited) << "the build ended before it was interrupted";
        ::kill(child, signal);
        // The pipe is still full and nobody has read from it, so the build cannot have finished on
        // its own. Both ends are closed only after this wait for that reason.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);

        // After cleaning up, the program must die of the same signal and not exit with a status,
        // so that a shell or script that started it sees the interruption.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "the signal still ends the process";
        EXPECT_EQ(ReadBytes(output), previous) << signal;
        EXPECT_EQ(temporaryFiles(), std::vector<std::string>{}) << signal;
    }
}

// Named inputs that are FIFOs, or sparse files of gigabytes, are turned
// away with the reason; none of them blocks or fills the memory.
TEST_F(ZemraTest, InputsThatAreFifosOrHugeAreRefusedAndNeverHang) {
    clitest::BuildInputs inputs(dir_);
    // Nothing ever writes to this pipe. A plain open for reading would wait for a writer forever,
    // so a command that does not look at the file type first would hang here.
    const std::string fifo = testsupport::MakeFifo(dir_.path() / "fifo").string();
    // 8 << 30 is 8589934592 bytes, the size quoted in the messages below. The file is sparse and
    // takes next to no space on disk.
    const std::string huge = testsupport::MakeSparseFile(dir_.path() / "huge.gba", 8ull << 30).string();
    const std::string fifoReason = "not a regular file but a FIFO (named pipe)";
    gamewriter::Game withAgidata = clitest::SmallVersion2Game();
    std::string agidataGame = WriteGame("agidata", withAgidata);
    testsupport::MakeFifo(fs::path(agidataGame) / "agidata.ovl");
    std::string wordsGame = WriteGame("words", clitest::SmallVersion2Game());
    testsupport::MakeFifo(fs::path(wordsGame) / "words.tok");
    const std::string output = (dir_.path() / "out.gba").string();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;  // a part of the error stream
    };
    // The limits differ by what is read: 33554432 bytes, or 32 MiB, for an image and 1048576, or 1
    // MiB, for a vocabulary file. A FIFO as agidata.ovl is only a warning to detect, which exits
    // with 0, while one as words.tok stops the build.
    const Case cases[] = {
        {{"inspect", fifo}, 1, "zemra inspect: cannot read " + fifo + ": " + fifoReason + "\n"},
        {{"inspect", huge}, 1, "cannot read " + huge + ": too large: 8589934592 bytes, more than the 33554432 accepted"},
        {{"vocab", "list", fifo}, 1, "zemra vocab: cannot read " + fifo + ": " + fifoReason + "\n"},
        {{"vocab", "list", huge}, 1, "too large: 8589934592 bytes, more than the 1048576 accepted"},
        {{"detect", agidataGame}, 0,
         "warning: " + agidataGame + "/agidata.ovl: " + fifoReason + "; the version is not read from it\n"},
        {{"build", "--output", output, "--interpreter", fifo, "--vocab", inputs.vocab, "--game", agidataGame}, 1,
         "Error opening input rom! Name the interpreter image with --interpreter FILE, or build with the preview "
         "program with --preview.\n" + fifo + ": " + fifoReason + "\n"},
        {{"build", "--output", output, "--interpreter", inputs.interpreter, "--vocab", inputs.vocab, "--game",
          wordsGame},
         1, "Unable to open file: \"" + wordsGame + "/words.tok\" for reading!\n" + fifoReason + "\n"},
    };
    for (const Case& c : cases) {
        RunResult run = Zemra(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments[0] << " " << c.arguments[1] << ": " << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.arguments[0] << ": " << run.err;
        EXPECT_FALSE(fs::exists(output));
    }
}

TEST_F(ZemraTest, VocabCompileReadsAStreamAndNeverOverwritesItsText) {
    const fs::path text = dir_.path() / "words.txt", binary = dir_.path() / "words.bin";
    const std::string source = "0x0080\tlook\n";
    clitest::WriteText(text, source);
    const Bytes compiled = {7, 0x80, 0, 'l', 'o', 'o', 'k', 0, 0};
    const std::string zemra = Quote(binary_.string());
    const fs::path err = dir_.path() / "err.txt";

    // "-" as the text means standard input. The shell opens the file, so the program never learns
    // its name.
    RunResult fromStdin = Shell(zemra + " vocab compile - -o " + Quote(binary.string()) + " <" + Quote(text.string()) +
                                    " >/dev/null",
                                err);
    EXPECT_EQ(fromStdin.status, 0) << fromStdin.err;
    EXPECT_EQ(ReadBytes(binary), compiled);

    fs::remove(binary);
    const fs::path fifo = testsupport::MakeFifo(dir_.path() / "text.fifo");
    // Opening a FIFO waits until the other end is opened too, so cat has to run in the background
    // or the shell would never reach zemra. Unlike vocab list, which refuses a FIFO, vocab compile
    // reads its text from one.
    RunResult fromPipe = Shell("cat " + Quote(text.string()) + " >" + Quote(fifo.string()) + " & " + zemra +
                                   " vocab compile " + Quote(fifo.string()) + " -o " + Quote(binary.string()) +
                                   " >/dev/null; wait",
                               err);
    EXPECT_EQ(fromPipe.status, 0) << fromPipe.err;
    EXPECT_EQ(ReadBytes(binary), compiled);

    // Both links lead to the same file under another name, so comparing paths would not catch
    // them; the program has to recognise the file itself.
    fs::create_symlink(text, dir_.path() / "link.txt");
    fs::create_hard_link(text, dir_.path() / "hard.txt");
    for (const fs::path& output : {text, dir_.path() / "link.txt", dir_.path() / "hard.txt"}) {
        RunResult run = Zemra({"vocab", "compile", text.string(), "-o", output.string()});
        EXPECT_EQ(run.status, 1) << output;
        EXPECT_NE(run.err.find("is the text " + text.string() + " being compiled"), std::string::npos) << run.err;
        // The refusal must come before the output is opened for writing, since opening could
        // already have emptied the text.
        EXPECT_EQ(ReadText(text), source) << output;
    }

    if (fs::exists("/dev/full")) {
        // A device is written to directly, and the failure must carry the system's reason. The
        // text is not the problem here, as it compiled in the steps above.
        RunResult full = Zemra({"vocab", "compile", text.string(), "-o", "/dev/full"});
        EXPECT_EQ(full.status, 1);
        EXPECT_NE(full.err.find("zemra vocab: cannot write /dev/full: No space left on device"), std::string::npos)
            << full.err;
    }
}

// "-" is standard input for what a command reads and standard output for
// what it writes, in the process as the shell starts it.
TEST_F(ZemraTest, StandardStreamsStandForFiles) {
    clitest::BuildInputs inputs(dir_);
    std::string game = WriteGame("game", clitest::SmallVersion2Game());
    const fs::path image = dir_.path() / "image.gba", piped = dir_.path() / "piped.gba", err = dir_.path() / "err";
    // Uses the short options -o, -i and -g, so this run also checks that they are accepted. Its
    // image is the reference for the piped one.
    ASSERT_EQ(Zemra({"build", "-o", image.string(), "-i", inputs.interpreter, "--vocab", inputs.vocab, "-g", game})
                  .status,
              0);
    const std::string zemra = Quote(binary_.string());
    // With the image on standard output there is no room there for messages, as a single line
    // would spoil it. The progress text therefore goes to the error stream, where the check below
    // looks for it.
    RunResult build = Shell(zemra + " build -o - -i " + Quote(inputs.interpreter) + " --vocab " +
                                Quote(inputs.vocab) + " -g " + Quote(game) + " >" + Quote(piped.string()),
                            err);
    EXPECT_EQ(build.status, 0) << build.err;
    EXPECT_EQ(ReadBytes(piped), ReadBytes(image));
    EXPECT_NE(build.err.find("ROM Build finished. Enjoy!"), std::string::npos) << build.err;

    const fs::path report = dir_.path() / "report.txt", listed = dir_.path() / "listed.txt";
    RunResult inspect = Shell(zemra + " inspect - <" + Quote(image.string()) + " >" + Quote(report.string()), err);
    EXPECT_EQ(inspect.status, 0) << inspect.err;
    // The report names its image as it was given on the command line, here "-".
    EXPECT_EQ(ReadText(report).rfind("Image: -\n", 0), 0u);
    EXPECT_NE(ReadText(report).find("no fault found"), std::string::npos);
    RunResult list = Shell(zemra + " vocab list - <" + Quote(inputs.vocab) + " >" + Quote(listed.string()), err);
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(ReadText(listed), Zemra({"vocab", "list", inputs.vocab}).out);
    const fs::path png = dir_.path() / "p.png", pipedPng = dir_.path() / "piped.png";
    ASSERT_EQ(Zemra({"render", image.string(), "-p", "0", "-o", png.string()}).status, 0);
    // Both streams are in use at once, the image coming in and the picture going out, and the
    // result must equal the picture rendered by file name.
    RunResult render = Shell(zemra + " render - -p 0 -o - <" + Quote(image.string()) + " >" + Quote(pipedPng.string()),
                             err);
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(ReadBytes(pipedPng), ReadBytes(png));
    // A command that took "-" literally for its output would have left a file of that name in the
    // working directory.
    EXPECT_FALSE(fs::exists(fs::current_path() / "-"));
}

TEST_F(ZemraTest, OutputThatIsAGameFileIsRefused) {
    clitest::BuildInputs inputs(dir_);
    std::string game = WriteGame("game", clitest::SmallVersion2Game());
    const Bytes words = ReadBytes(fs::path(game) / "words.tok");
    // The file on disk is words.tok. The name in capitals must be refused all the same, because
    // the game's files are recognised without regard to case.
    const std::string output = game + "/WORDS.TOK";
    RunResult run = Zemra({"build", "--output", output, "--interpreter", inputs.interpreter, "--vocab", inputs.vocab,
                           "--game", game});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.find("Enjoy"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("The output file must not be a file of one of the games!\n" + output + " is WORDS.TOK"),
              std::string::npos)
        << run.err;
    // The bytes kept before the build show that the game's file was not touched. The check below
    // also needs a file system that tells upper from lower case, or it would find words.tok under
    // the name in capitals.
    EXPECT_EQ(ReadBytes(fs::path(game) / "words.tok"), words);
    EXPECT_FALSE(fs::exists(output));
}

}  // namespace
}  // namespace zemra
