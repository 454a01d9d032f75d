// Outputs that every command must refuse, because they are files the
// command reads, and outputs that must be written in place, because they
// are devices. Run in the process, so that the Windows build runs it too.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/commands.h"
#include "clisupport.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using clitest::Bytes;
using clitest::CommandRun;
using clitest::RunCommand;
using clitest::ReadBytes;
using testsupport::TempDir;

class OutputsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = dir.folder() + "game";
        gamewriter::WriteGameFolder(clitest::SmallVersion2Game(), PathFromUtf8(game));
        game += kPathSeparator;
        image = Path("image.gba");
        text = Path("vocab.txt");
        clitest::WriteText(PathFromUtf8(text), "0x0080\taxe\n");
        ASSERT_EQ(RunCommand(Build(image)).status, kExitSuccess);
        std::error_code linkError;
        fs::create_hard_link(PathFromUtf8(image), PathFromUtf8(Path("image-link.gba")), linkError);
        hardLinks = !linkError;
        fs::create_symlink(PathFromUtf8(inputs.vocab), PathFromUtf8(Path("vocab-link.bin")), linkError);
        symbolicLinks = !linkError;
    }

    std::string Path(const std::string& name) const { return dir.folder() + name; }

    std::vector<std::string> Build(const std::string& output) const {
        return {"build", "--output", output, "--interpreter", inputs.interpreter, "--vocab", inputs.vocab,
                "--game", game};
    }

    TempDir dir;
    clitest::BuildInputs inputs{dir};
    std::string game, image, text;
    bool hardLinks = false, symbolicLinks = false;
};

// Each command against each of its own inputs: refused with its message
// before anything is written, the input keeping its bytes.
TEST_F(OutputsTest, OwnInputsAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input;    // the file that must keep its bytes
        std::string message;  // in the error stream
        bool needsHardLink = false, needsSymbolicLink = false;
    };
    const std::string gameFile = "The output file must not be a file of one of the games!";
    const std::string sameFile = "The output file must not be the input rom or the vocab definition file!";
    const std::string renderImage = "is the image " + image + " being read; name another file with -o";
    const std::vector<Case> cases = {
        {Build(game + "words.tok"), game + "words.tok", gameFile},
        {Build(game + "WORDS.TOK"), game + "words.tok", gameFile},  // another letter case
        {Build(game + "Logdir"), game + "logdir", gameFile},
        {Build(game + "vol.0"), game + "vol.0", gameFile},
        {Build(inputs.interpreter), inputs.interpreter, sameFile},
        {Build(inputs.vocab), inputs.vocab, sameFile},
        {Build(Path("vocab-link.bin")), inputs.vocab, sameFile, false, true},
        {{"render", game, "--picture", "0", "-o", game + "picdir"}, game + "picdir", "is picdir of the game in"},
        {{"render", game, "--picture", "0", "-o", game + "PicDir"}, game + "picdir", "is PicDir of the game in"},
        {{"render", game, "--picture", "0", "-o", game + "words.tok"}, game + "words.tok", "of the game in"},
        {{"render", image, "--picture", "0", "-o", image}, image, renderImage},
        {{"render", image, "--picture", "0", "-o", Path("image-link.gba")}, image, renderImage, true},
        {{"vocab", "compile", text, "-o", text}, text, "is the text " + text + " being compiled"},
    };
    for (const Case& c : cases) {
        if ((c.needsHardLink && !hardLinks) || (c.needsSymbolicLink && !symbolicLinks)) continue;
        std::string shown;
        for (const std::string& argument : c.arguments) shown += argument + " ";
        SCOPED_TRACE(shown);
        const Bytes before = ReadBytes(PathFromUtf8(c.input));
        ASSERT_FALSE(before.empty());
        CommandRun run = RunCommand(c.arguments);
        EXPECT_EQ(run.status, kExitFailure);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(PathFromUtf8(c.input)), before);
    }
    // Nothing was left beside any of them.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(PathFromUtf8(game))) names.push_back(Utf8FromPath(entry.path().filename()));
    for (const std::string& name : names) EXPECT_NE(name[0], '.') << name;
}

// A device takes what is written to it where it is, and the command
// succeeds; it is never replaced by a file.
TEST_F(OutputsTest, DevicesAreWrittenInPlaceAndSucceed) {
#ifdef _WIN32
    const std::vector<std::string> devices = {"NUL", "nul", Path("NUL")};
#else
    const std::vector<std::string> devices = {"/dev/null"};
#endif
    for (const std::string& device : devices) {
        SCOPED_TRACE(device);
        const std::vector<std::vector<std::string>> commands = {
            Build(device),
            {"render", game, "--picture", "0", "-o", device},
            {"render", image, "--picture", "0", "-o", device},
            {"vocab", "compile", text, "-o", device},
        };
        for (const std::vector<std::string>& command : commands) {
            CommandRun run = RunCommand(command);
            EXPECT_EQ(run.status, kExitSuccess) << command[0] << ": " << run.err;
        }
#ifndef _WIN32
        EXPECT_TRUE(fs::is_character_file(device));
#endif
    }
    EXPECT_NE(RunCommand(Build(devices[0])).out.find("ROM Build finished. Enjoy!\nImage size: "), std::string::npos);
    // Nothing of the devices' names appeared in the folders.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_NE(Utf8FromPath(entry.path().filename()).find("ul"), 1u) << entry.path();
}

}  // namespace
}  // namespace zemra
