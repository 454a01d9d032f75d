// How every `zemra` command line is read: the tool's own options, each
// command's help, the spellings an option takes and the usage errors.
// In-process, so that the Windows build checks its own conventions too.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/commands.h"
#include "clisupport.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using clitest::CommandRun;
using clitest::RunCommand;
using testsupport::TempDir;

// Labels a row for SCOPED_TRACE by joining its arguments with single spaces, without quoting: an
// empty argument shows only as an extra space, and a value with spaces, such as --profile=Common
// version 2, looks like several arguments.
std::string Show(const std::vector<std::string>& arguments) {
    std::string shown = "zemra";
    for (const std::string& argument : arguments) shown += " " + argument;
    return shown;
}

TEST(CommandLine, VersionAndHelpAnswerOnStandardOutput) {
    for (const char* version : {"--version", "-V"}) {
        CommandRun answer = RunCommand({version});
        EXPECT_EQ(answer.status, kExitSuccess);
        // Adjacent string literals join at compile time, so ZEMRA_PROJECT_VERSION has to expand to
        // a string literal; the output is compared whole, down to its single newline.
        EXPECT_EQ(answer.out, "zemra " ZEMRA_PROJECT_VERSION "\n");
        EXPECT_EQ(answer.err, "");
    }
    // The command runs on every platform and the branches below hold only expectations: a request
    // for help on Windows, an unknown command elsewhere.
    CommandRun windowsHelp = RunCommand({"/?"});
#ifdef _WIN32
    EXPECT_EQ(windowsHelp.status, kExitSuccess);
    EXPECT_EQ(windowsHelp.out, kUsageText);
#else
    // Elsewhere "/?" is a path, not a request.
    EXPECT_EQ(windowsHelp.status, kExitUsage);
    EXPECT_NE(windowsHelp.err.find("unknown command"), std::string::npos);
#endif
}

// Each command answers --help with its own synopsis and options, not the
// tool's whole text.
TEST(CommandLine, EachCommandHasItsOwnHelp) {
    struct Case {
        std::vector<std::string> arguments;
        std::string usage;   // the synopsis line it starts with
        std::string option;  // an option only this command has
    };
    // The two newlines that end the usage of the vocab compile and vocab list rows demand a blank
    // line right after the command's one synopsis line, while plain vocab --help expects both
    // synopsis lines. In the row build -o x.gba -h, help is given although no --game was named.
    const Case cases[] = {
        {{"build", "--help"}, "  zemra build --output OUT.gba", "--interpreter FILE"},
        {{"build", "-o", "x.gba", "-h"}, "  zemra build --output OUT.gba", "--interpreter FILE"},
        {{"help", "build"}, "  zemra build --output OUT.gba", "--interpreter FILE"},
        {{"detect", "--help"}, "  zemra detect [--json] DIR...", "DIR"},
        {{"inspect", "-h"}, "  zemra inspect [--json] IMAGE", "IMAGE"},
        {{"vocab", "--help"}, "  zemra vocab compile TEXT -o FILE [-q]\n  zemra vocab list FILE", "Usage"},
        {{"vocab", "compile", "--help"}, "  zemra vocab compile TEXT -o FILE [-q]\n\n", "-o, --output FILE"},
        {{"vocab", "list", "-h"}, "  zemra vocab list FILE [-o TEXT] [-q]\n\n", "FILE"},
        {{"render", "--help"}, "  zemra render IMAGE|GAMEDIR", "--priority"},
#ifdef _WIN32
        {{"build", "/?"}, "  zemra build --output OUT.gba", "--interpreter FILE"},
        {{"render", "/?"}, "  zemra render IMAGE|GAMEDIR", "--priority"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.arguments));
        CommandRun answer = RunCommand(c.arguments);
        EXPECT_EQ(answer.status, kExitSuccess);
        EXPECT_EQ(answer.err, "");
        EXPECT_NE(answer.out.find("Usage:\n" + c.usage), std::string::npos) << answer.out;
        EXPECT_NE(answer.out.find(c.option), std::string::npos) << answer.out;
        EXPECT_NE(answer.out.find("-h, --help"), std::string::npos) << answer.out;
        // The synopsis of render itself contains this text, so its rows are left out. For the
        // others, "help build" included since its first argument is "help", finding it would mean
        // that another command's text was printed as well.
        if (c.arguments[0] != "render") {
            EXPECT_EQ(answer.out.find("zemra render"), std::string::npos) << answer.out;
        }
    }
    CommandRun tool = RunCommand({"help"});
    EXPECT_EQ(tool.status, kExitSuccess);
    EXPECT_EQ(tool.out, kUsageText);
}

// Each usage error: exit status 2, the reason first, the command's own
// synopsis after it, nothing on standard output and no file written.
TEST(CommandLine, UsageErrorsOfEveryCommand) {
    TempDir dir;
    const std::string game = dir.folder() + "game";
    gamewriter::WriteGameFolder(clitest::SmallVersion2Game(), PathFromUtf8(game));
    // Nothing creates this path beforehand and the loop never removes it, so if one row wrote it,
    // every later row would fail the existence check as well; the first failing row is the one to
    // look at.
    const std::string out = dir.folder() + "out";
    struct Case {
        std::vector<std::string> arguments;
        // Compared as a prefix, so a row may give only the opening of a message: the "--version 1"
        // row spells out more of it than the "--version=1" row.
        std::string error;     // the first line, after "zemra: "
        std::string synopsis;  // a part of the usage lines that follow
    };
    // Which spelling a message names is fixed row by row: -o followed by --output= gives "--output
    // is given twice" for build, but -o followed by --output gives "-o is given twice" for vocab
    // compile. A short option takes the rest of its argument as the value, so -p=1 is refused for
    // the value "=1". A lone - gets as far as being a value and is then refused by --interpreter
    // and --vocab, unlike -g or --x, which count as a following option.
    const Case cases[] = {
        {{}, "no command given", "zemra build"},
        {{"--frobnicate"}, "unknown option --frobnicate", "zemra build"},
        {{"--version", "build"}, "--version takes no command", "zemra build"},
        {{"build", "-o"}, "-o needs a value", "zemra build"},
        {{"build", "--output", "--game", game}, "--output needs a value, but --game follows it (write --output=VALUE "
                                                "for a value that starts with --)", "zemra build"},
        {{"build", "-o", "-g", game}, "-o needs a value, but -g follows it (write --output=VALUE for a value that "
                                      "starts with -)", "zemra build"},
        {{"build", "-o", out, "-g", game, "-n", "--x"}, "-n needs a value, but --x follows it (write --name=VALUE "
                                                        "for a value that starts with --)", "zemra build"},
        {{"build", "-o", out, "--output=" + out, "-g", game}, "--output is given twice", "zemra build"},
        // An empty joined value is an empty value, checked as one.
        {{"build", "--output=", "-g", game}, "--output needs a file name", "zemra build"},
        {{"build", "-o", out, "-g", game, "--name="}, "--name needs a name of 1 to 25 characters", "zemra build"},
        {{"render", game, "--picture=", "-o", out}, "--picture needs a picture number from 0 to 255, not \"\"",
         "zemra render"},
        {{"build", "-o", out, "-g", game, "--colour=red"}, "unknown option --colour", "zemra build"},
        {{"build", "-o", out, "-g", game, "stray"}, "unexpected argument \"stray\"", "zemra build"},
        {{"build", "-o", out, "-i", "-", "-g", game}, "--interpreter takes a file, not standard input (-)",
         "zemra build"},
        {{"build", "-o", out, "--vocab=-", "-g", game}, "--vocab takes a file, not standard input (-)",
         "zemra build"},
        {{"build", "-n", "Name", "-g", game, "-o", out}, "--name must follow the --game it applies to", "zemra build"},
        // The version profile's old name: `zemra --version` is the program's.
        {{"build", "-o", out, "-g", game, "--version", "1"},
         "build takes a game's version profile as --profile N, not --version N (zemra --version prints the "
         "program's version)",
         "zemra build"},
        {{"build", "-o", out, "-g", game, "--version=1"}, "build takes a game's version profile as --profile N",
         "zemra build"},
        {{"build", "-o", out, "-g", game, "--version"}, "build takes a game's version profile as --profile N",
         "zemra build"},
        // -p is render's --picture; a letter means one thing across the commands.
        {{"build", "-o", out, "-g", game, "-p", "1"}, "unknown option -p", "zemra build"},
        {{"detect"}, "detect needs at least one folder", "zemra detect [--json] DIR..."},
        {{"detect", game, ""}, "the DIR argument is empty", "zemra detect [--json] DIR..."},
        {{"inspect", ""}, "the IMAGE argument is empty", "zemra inspect [--json] IMAGE"},
        {{"vocab", "list", ""}, "the FILE argument is empty", "zemra vocab list FILE"},
        {{"vocab", "compile", "", "-o", out}, "the TEXT argument is empty", "zemra vocab compile"},
        {{"render", "", "-p", "1", "-o", out}, "the SOURCE argument is empty", "zemra render"},
        {{"detect", "--frobnicate", game}, "unknown option --frobnicate", "zemra detect [--json] DIR..."},
        {{"inspect"}, "inspect needs exactly one image", "zemra inspect [--json] IMAGE"},
        {{"inspect", "a.gba", "b.gba"}, "inspect needs exactly one image", "zemra inspect [--json] IMAGE"},
        {{"vocab"}, "vocab needs compile or list", "zemra vocab list FILE"},
        {{"vocab", "sort"}, "unknown vocab command \"sort\"", "zemra vocab list FILE"},
        {{"vocab", "compile", "a.txt"}, "vocab compile needs TEXT and -o FILE", "zemra vocab compile"},
        {{"vocab", "compile", "a.txt", "b.txt", "-o", out}, "vocab compile takes one text file", "zemra vocab compile"},
        {{"vocab", "compile", "a.txt", "-o", "--x"}, "-o needs a value, but --x follows it", "zemra vocab compile"},
        {{"vocab", "compile", "a.txt", "-o", out, "--output", out}, "-o is given twice", "zemra vocab compile"},
        {{"vocab", "list"}, "vocab list takes one file", "zemra vocab list FILE"},
        {{"render", game, "--picture", "0", "-o", "--x"}, "-o needs a value, but --x follows it",
         "zemra render IMAGE|GAMEDIR"},
        {{"render", game, "--picture", "0"}, "render needs -o OUT", "zemra render"},
        {{"render", game, "-o", out}, "render needs one of --picture K, --view K or --all", "zemra render"},
        {{"render", game, "-p", "0", "--all", "-o", out}, "render needs one of --picture K, --view K or --all", "zemra render"},
        {{"render", game, "-p", "256", "-o", out}, "--picture needs a picture number from 0 to 255, not \"256\"",
         "zemra render"},
        {{"render", game, "-p=1", "-o", out}, "--picture needs a picture number from 0 to 255, not \"=1\"",
         "zemra render"},
        {{"render", "x.gba", "-g", "0", "-p", "0", "-o", out}, "--game needs a game number from 1 to 16, not \"0\"",
         "zemra render"},
        {{"render", game, "--picture=1", "--picture=2", "-o", out}, "--picture is given twice", "zemra render"},
        {{"render", game, "-p", "1", "-o", out, "extra"}, "render takes one image or game folder", "zemra render"},
        {{"render", game, "-g", "2", "-p", "1", "-o", out}, "--game applies to an image, not to a game folder",
         "zemra render"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.arguments));
        CommandRun answer = RunCommand(c.arguments);
        EXPECT_EQ(answer.status, kExitUsage);
        EXPECT_EQ(answer.out, "");
        // With position 0, rfind can match only at the start, so it returns 0 when the error
        // begins with this text and npos otherwise; the reason therefore has to be the first thing
        // printed.
        EXPECT_EQ(answer.err.rfind("zemra: " + c.error, 0), 0u) << answer.err;
        EXPECT_NE(answer.err.find("\n\nUsage:\n"), std::string::npos) << answer.err;
        EXPECT_NE(answer.err.find(c.synopsis), std::string::npos) << answer.err;
        // Only the end of the closing hint is tested; the command it names before --help is left
        // open.
        EXPECT_NE(answer.err.find("--help\" for details.\n"), std::string::npos) << answer.err;
        EXPECT_FALSE(fs::exists(PathFromUtf8(out)));
        // A relative path, so this looks in the working directory of the test process, where a
        // parser that took --x as the value of -o would have put its file. A file of that name
        // already lying there would fail every row.
        EXPECT_FALSE(fs::exists("--x")) << "no file is named after an option";
    }
}

// An option's value may follow it or be joined to it, and the short and
// long names are one option: every spelling gives the same result.
TEST(CommandLine, EveryCommandTakesEverySpellingOfAnOption) {
    TempDir dir;
    clitest::BuildInputs inputs(dir);
    const std::string game = dir.folder() + "game";
    gamewriter::WriteGameFolder(clitest::SmallVersion2Game(), PathFromUtf8(game));
    const std::string out = dir.folder() + "out", text = dir.folder() + "vocab.txt";
    clitest::WriteText(PathFromUtf8(text), "0x0080\taxe\n");
    const std::string image = dir.folder() + "image.gba";
    // ASSERT ends the test here on failure: without the image the reference would be read as
    // empty, and an empty expected value switches the byte comparison off, so the build rows could
    // pass unchecked.
    ASSERT_EQ(RunCommand({"build", "-o", image, "-i", inputs.interpreter, "--vocab", inputs.vocab, "-g", game}).status,
              kExitSuccess);
    // Built without --name or --profile. The build rows give the name "game" and profile 1 or
    // "Common version 2" and must still yield the same bytes, so the comparison also pins what the
    // command fills in when these are left out. It relies on the build giving equal bytes for
    // equal input, whatever the output path.
    const clitest::Bytes reference = clitest::ReadBytes(PathFromUtf8(image));

    struct Case {
        std::vector<std::string> arguments;
        // Left empty, it turns the byte comparison off: the render rows then check only the exit
        // status and that a file was written, detect and inspect only the status and no file.
        clitest::Bytes expected;  // the output's bytes, when known here
    };
    // The rows also vary the order: options stand before or after the image or text file. --game
    // means a folder to build but a game number to render. --profile takes a number or a name, and
    // the name's spaces need no quotes because no shell splits the arguments. After -- comes a
    // plain argument, as in detect -- game.
    const std::vector<Case> cases = {
        {{"build", "--output", out, "--interpreter", inputs.interpreter, "--vocab", inputs.vocab, "--game", game,
          "--name", "game", "--profile", "1"},
         reference},
        {{"build", "--output=" + out, "--interpreter=" + inputs.interpreter, "--vocab=" + inputs.vocab,
          "--game=" + game, "--name=game", "--profile=Common version 2"},
         reference},
        {{"build", "-o" + out, "-i", inputs.interpreter, "--vocab", inputs.vocab, "-g", game, "-n", "game", "--profile=1"},
         reference},
        {{"render", image, "--picture", "0", "--output", out}, {}},
        {{"render", image, "--picture=0", "--output=" + out, "--game=1"}, {}},
        {{"render", "-p", "0", "-g", "1", "-o", out, image}, {}},
        {{"render", image, "-p0", "-o", out, "--priority"}, {}},
        {{"vocab", "compile", text, "-o", out}, CompileVocabularyText("0x0080\taxe\n").bytes},
        {{"vocab", "compile", "--output=" + out, text}, CompileVocabularyText("0x0080\taxe\n").bytes},
        {{"detect", "--", game}, {}},
        {{"inspect", image}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.arguments));
        // The writing rows share this path, so the last row's file has to go first, or the
        // existence check would pass on a leftover. When there is nothing to remove, as on the
        // first pass, fs::remove returns false without an error.
        fs::remove(PathFromUtf8(out));
        CommandRun answer = RunCommand(c.arguments);
        EXPECT_EQ(answer.status, kExitSuccess) << answer.err;
        const bool writes = c.arguments[0] != "detect" && c.arguments[0] != "inspect";
        if (writes) {
            EXPECT_TRUE(fs::exists(PathFromUtf8(out)));
        }
        if (!c.expected.empty()) {
            // ReadBytes gives an empty vector for a file it can't open, so a missing output also
            // fails here instead of matching.
            EXPECT_EQ(clitest::ReadBytes(PathFromUtf8(out)), c.expected);
        }
    }
}

}  // namespace
}  // namespace zemra
