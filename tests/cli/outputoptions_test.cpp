// The options every command shares: standard output for "-", -q, --strict
// and -o for the reports, and the build's --preview and its check of a
// folder given twice. In-process, so that the Windows build runs them too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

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

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

class OutputOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = MakeGame("game", clitest::SmallVersion2Game());
        // A view in a volume file that is missing: a warning, the image built all the same.
        gamewriter::Game lossyGame = clitest::SmallVersion2Game();
        lossyGame.resources.push_back({VIEW, 9, Bytes{1, 1, 0, 0}, 1, gamewriter::Storage::Plain});
        lossy = MakeGame("lossy", lossyGame);
        fs::remove(PathFromUtf8(lossy) / "vol.1");
    }

    std::string MakeGame(const std::string& name, const gamewriter::Game& written) {
        const std::string folder = dir.folder() + name;
        gamewriter::WriteGameFolder(written, PathFromUtf8(folder));
        return folder;
    }

    std::string Path(const std::string& name) const { return dir.folder() + name; }

    std::vector<std::string> Build(const std::string& output, const std::string& folder,
                                   std::vector<std::string> more = {}) const {
        std::vector<std::string> arguments = {"build", "-o", output, "-i", inputs.interpreter, "--vocab",
                                              inputs.vocab, "-g", folder};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    // The names in the folder, hidden temporary files included.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(Utf8FromPath(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    clitest::BuildInputs inputs{dir};
    std::string game, lossy;
};

// "-o -" puts the whole file on standard output, byte for byte what the
// file would hold, and the command's messages on the error stream.
TEST_F(OutputOptionsTest, StandardOutputHoldsTheFileAndNothingElse) {
    const std::string image = Path("image.gba"), png = Path("picture.png"), vocab = Path("words.bin");
    const std::string text = Path("words.txt"), lossyImage = Path("lossy.gba");
    clitest::WriteText(PathFromUtf8(text), "0x0080\taxe\n");
    ASSERT_EQ(RunCommand(Build(image, game)).status, kExitSuccess);
    ASSERT_EQ(RunCommand(Build(lossyImage, lossy)).status, kExitSuccess);
    ASSERT_EQ(RunCommand({"render", image, "-p", "0", "-o", png}).status, kExitSuccess);
    ASSERT_EQ(RunCommand({"vocab", "compile", text, "-o", vocab}).status, kExitSuccess);
    struct Case {
        std::vector<std::string> arguments;
        std::string file;     // what standard output must hold
        std::string message;  // in the error stream
    };
    const Case cases[] = {
        {Build("-", game), image, "ROM Build finished. Enjoy!"},
        {Build("-", lossy), lossyImage, "warning: lossy: 1 view (9) dropped"},
        {{"render", image, "-p", "0", "-o", "-"}, png, "Wrote - (picture 0"},
        {{"vocab", "compile", text, "-o", "-"}, vocab, "Wrote 1 records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        CommandRun run = RunCommand(c.arguments);
        ASSERT_EQ(run.status, kExitSuccess) << run.err;
        EXPECT_EQ(BytesOf(run.out), ReadBytes(PathFromUtf8(c.file)));
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(PathFromUtf8(Path("-")))) << "no file is named -";
    // --all writes a folder of files: there is no one stream for it.
    EXPECT_EQ(RunCommand({"render", image, "--all", "-o", "-"}).status, kExitUsage);
}

// --strict: a warning fails the command before anything is written, and
// the output of an earlier run stays as it was.
TEST_F(OutputOptionsTest, StrictTurnsWarningsIntoFailuresThatWriteNothing) {
    const std::string output = Path("out.gba");
    clitest::WriteBytes(PathFromUtf8(output), {'o', 'l', 'd'});
    const std::vector<std::string> before = Names();

    CommandRun lossyBuild = RunCommand(Build(output, lossy, {"--strict"}));
    EXPECT_EQ(lossyBuild.status, kExitFailure);
    EXPECT_EQ(lossyBuild.err, "warning: lossy: 1 view (9) dropped: vol.1 is missing\n"
                              "zemra: --strict: the build gave warnings, so no image was written.\n");
    EXPECT_EQ(lossyBuild.out.find("Enjoy"), std::string::npos) << lossyBuild.out;
    // A warning about the folders themselves stops it before the build.
    CommandRun twice = RunCommand(Build(output, game, {"-g", game, "--strict", "-q"}));
    EXPECT_EQ(twice.status, kExitFailure);
    EXPECT_NE(twice.err.find("is the folder of game 1"), std::string::npos) << twice.err;
    EXPECT_EQ(twice.out, "");
    // Standard output gets nothing either.
    CommandRun piped = RunCommand(Build("-", lossy, {"--strict"}));
    EXPECT_EQ(piped.status, kExitFailure);
    EXPECT_EQ(piped.out, "");
    EXPECT_EQ(ReadBytes(PathFromUtf8(output)), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(Names(), before) << "no temporary file is left";

    // Without a warning --strict changes nothing.
    ASSERT_EQ(RunCommand(Build(output, game, {"--strict"})).status, kExitSuccess);
    const Bytes strictImage = ReadBytes(PathFromUtf8(output));
    ASSERT_EQ(RunCommand(Build(output, game)).status, kExitSuccess);
    EXPECT_EQ(ReadBytes(PathFromUtf8(output)), strictImage);
}

TEST_F(OutputOptionsTest, StrictRenderWritesNoPictureOfAGameWithAWarning) {
    gamewriter::Game cut = clitest::SmallVersion2Game();
    cut.resources.push_back({PICTURE, 5, Bytes{0xF0, 0x01, 0xF8, 0, 0}, 0, gamewriter::Storage::Plain});
    const std::string folder = MakeGame("cut", cut);
    const std::string pictures = Path("pictures"), one = Path("one.png");
    CommandRun all = RunCommand({"render", folder, "--all", "-o", pictures, "--strict"});
    EXPECT_EQ(all.status, kExitFailure);
    EXPECT_NE(all.err.find("picture 5 ends without its end code"), std::string::npos) << all.err;
    EXPECT_FALSE(fs::exists(PathFromUtf8(pictures)));
    // A picture that ends well renders under --strict; the one that does not, not.
    EXPECT_EQ(RunCommand({"render", folder, "-p", "0", "-o", one, "--strict"}).status, kExitSuccess);
    fs::remove(PathFromUtf8(one));
    EXPECT_EQ(RunCommand({"render", folder, "-p", "5", "-o", one, "--strict"}).status, kExitFailure);
    EXPECT_FALSE(fs::exists(PathFromUtf8(one)));
}

// -q: nothing but errors, whatever the command; what -o names is still
// written.
TEST_F(OutputOptionsTest, QuietPrintsErrorsOnly) {
    const std::string image = Path("image.gba"), text = Path("words.txt");
    clitest::WriteText(PathFromUtf8(text), "0x0080\taxe\n0x0080\t\xC3\xA9\n");  // a note for the second
    const std::vector<std::vector<std::string>> commands = {
        Build(image, lossy, {"-q"}),
        {"render", image, "-p", "0", "-o", Path("p.png"), "--quiet"},
        {"render", lossy, "--all", "-o", Path("all"), "-q"},
        {"vocab", "compile", text, "-o", Path("w.bin"), "-q"},
        {"vocab", "list", inputs.vocab, "-q"},
        {"inspect", image, "-q"},
        {"detect", game, "-q"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0]);
        CommandRun run = RunCommand(command);
        EXPECT_EQ(run.status, kExitSuccess) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
    }
    EXPECT_TRUE(fs::exists(PathFromUtf8(Path("w.bin"))));
    EXPECT_FALSE(RunCommand({"vocab", "list", inputs.vocab, "-q", "-o", "-"}).out.empty());

    CommandRun failed = RunCommand(Build(Path("x.gba"), dir.folder() + "missing-vocab", {"-q"}));
    EXPECT_EQ(failed.status, kExitUsage);
    EXPECT_NE(failed.err.find("game folder not found"), std::string::npos);
    CommandRun fault = RunCommand({"inspect", inputs.vocab, "-q"});
    EXPECT_EQ(fault.status, kExitFailure);
    EXPECT_EQ(fault.out, "");
    EXPECT_NE(fault.err.find("zemra inspect: " + inputs.vocab), std::string::npos) << fault.err;
}

// The reports go to the file -o names, as they would to standard output;
// never over what the command reads, and never from a command that failed.
TEST_F(OutputOptionsTest, ReportsGoToTheFileNamedWithOutput) {
    const std::string image = Path("image.gba"), report = Path("report.txt");
    ASSERT_EQ(RunCommand(Build(image, game)).status, kExitSuccess);
    const std::vector<std::vector<std::string>> commands = {
        {"inspect", image},
        {"detect", game, lossy},
        {"vocab", "list", inputs.vocab},
    };
    for (std::vector<std::string> command : commands) {
        SCOPED_TRACE(command[0]);
        const CommandRun printed = RunCommand(command);
        ASSERT_EQ(printed.status, kExitSuccess) << printed.err;
        command.insert(command.end(), {"-o", report});
        const CommandRun written = RunCommand(command);
        ASSERT_EQ(written.status, kExitSuccess) << written.err;
        EXPECT_EQ(written.out, "");
        EXPECT_EQ(ReadBytes(PathFromUtf8(report)), BytesOf(printed.out));
    }
    const Bytes vocabBefore = ReadBytes(PathFromUtf8(inputs.vocab));
    const Bytes imageBefore = ReadBytes(PathFromUtf8(image));
    EXPECT_EQ(RunCommand({"inspect", image, "-o", image}).status, kExitFailure);
    EXPECT_EQ(RunCommand({"vocab", "list", inputs.vocab, "-o", inputs.vocab}).status, kExitFailure);
    CommandRun gameFile = RunCommand({"detect", game, "-o", game + "/WORDS.TOK"});
    EXPECT_EQ(gameFile.status, kExitFailure);
    EXPECT_NE(gameFile.err.find("being read; name another file with -o"), std::string::npos) << gameFile.err;
    EXPECT_EQ(ReadBytes(PathFromUtf8(image)), imageBefore);
    EXPECT_EQ(ReadBytes(PathFromUtf8(inputs.vocab)), vocabBefore);

    clitest::WriteText(PathFromUtf8(report), "kept");
    EXPECT_EQ(RunCommand({"detect", game, Path("absent"), "-o", report}).status, kExitFailure);
    EXPECT_EQ(RunCommand({"inspect", inputs.vocab, "-o", report}).status, kExitFailure);
    EXPECT_EQ(ReadBytes(PathFromUtf8(report)), BytesOf("kept"));
}

// The same folder twice, by another spelling or a link, is most likely a
// slip: the build warns and goes on.
TEST_F(OutputOptionsTest, TheSameGameFolderTwiceIsAWarning) {
    std::vector<std::string> spellings = {game, game + "/.", game + "/../game/"};
    std::error_code linkError;
    fs::create_directory_symlink(PathFromUtf8(game), PathFromUtf8(Path("link")), linkError);
    if (!linkError) spellings.push_back(Path("link"));
    for (const std::string& again : spellings) {
        SCOPED_TRACE(again);
        CommandRun run = RunCommand(Build(Path("out.gba"), game, {"-g", again}));
        EXPECT_EQ(run.status, kExitSuccess) << run.err;
        EXPECT_NE(run.err.find("warning: game 2 ("), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(") is the folder of game 1 ("), std::string::npos) << run.err;
    }
    CommandRun other = RunCommand(Build(Path("out.gba"), game, {"-g", lossy}));
    EXPECT_EQ(other.err.find("is the folder of game"), std::string::npos) << other.err;
}

// --preview takes the preview program as the interpreter, looked for as
// zemra.bin is; found nowhere, the message says where it looked.
TEST_F(OutputOptionsTest, PreviewUsesThePreviewProgramFoundAsTheDataFilesAre) {
    const std::string program = dir.folder() + "bin" + std::string(1, kPathSeparator);
    fs::create_directories(PathFromUtf8(program));
    fs::copy_file(PathFromUtf8(inputs.vocab), PathFromUtf8(program + "vocab.bin"));
    const std::vector<std::string> build = {"build", "-o", Path("out.gba"), "--preview", "-g", game};

    CommandRun missing = RunCommand(build, program);
    EXPECT_EQ(missing.status, kExitFailure);
    EXPECT_NE(missing.err.find("Error opening input rom!"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("zemra-preview.bin was found in none of: " + program), std::string::npos)
        << missing.err;

    Bytes preview(600, 0x5E);
    clitest::WriteBytes(PathFromUtf8(program + "zemra-preview.bin"), preview);
    CommandRun built = RunCommand(build, program);
    ASSERT_EQ(built.status, kExitSuccess) << built.err;
    const Bytes image = ReadBytes(PathFromUtf8(Path("out.gba")));
    ASSERT_GT(image.size(), preview.size());
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 600), preview);

    CommandRun both = RunCommand({"build", "-o", Path("out.gba"), "--preview", "-i", inputs.interpreter, "-g", game});
    EXPECT_EQ(both.status, kExitUsage);
    EXPECT_NE(both.err.find("--preview and --interpreter"), std::string::npos) << both.err;
}

}  // namespace
}  // namespace zemra
