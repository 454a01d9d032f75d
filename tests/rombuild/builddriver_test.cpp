#include "rombuild/builddriver.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#endif
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "agiread/error.h"
#include "gamewriter/gamewriter.h"
#include "rombuild/romtestsupport.h"
#include "support/oddfiles.h"
#include "support/smallgame.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using gamewriter::LogicBuilder;
using romtest::Bytes;
using romtest::LE32At;
using romtest::ReadBytes;
using romtest::RecordingProgress;

const std::string kVocabMessage =
    "Error opening vocab definition file! Please specify the location of the file included with this program by "
    "clicking on the \"Browse...\" button.";
const std::string kInputMessage =
    "Error opening input rom! Please specify the location of the file included with this program by clicking on "
    "the \"Browse...\" button.";
const std::string kSameFileMessage = "The output file must not be the input rom or the vocab definition file!";
const std::string kTooLargeMessage = "Input rom is larger than 128 KB!";
const std::string kOutputMessage = "Error opening file for output!";
const std::string kWriteMessage = "Error writing output file!";
const std::string kGameFileMessage = "The output file must not be a file of one of the games!";

constexpr std::size_t kTable = 0x20020;

using testsupport::SmallGame;

// The three input files and a folder for games and outputs.
class BuildRomTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = dir.write("zemra.bin", Bytes(1000, 0x5A)).string();
        vocab = dir.write("vocab.bin", romtest::VocabularyFile({{"look", 0x0080}})).string();
        output = (dir.path() / "out.gba").string();
    }

    GameSpec AddGameFolder(const std::string& name, const gamewriter::Game& game) {
        fs::path folder = dir.path() / ("game" + std::to_string(folderCount++));
        gamewriter::WriteGameFolder(game, folder);
        GameSpec spec;
        spec.profile = ProfileAt(game.major == 3 ? 4 : 1);
        spec.gameId = game.gameId;
        spec.name = name;
        spec.folder = folder.string() + kPathSeparator;
        return spec;
    }

    bool Build(const std::vector<GameSpec>& games) {
        return progress.Record(BuildRom(image, output, vocab, games, progress));
    }

    testsupport::TempDir dir;
    std::string image, vocab, output;
    RecordingProgress progress;
    int folderCount = 0;
};

// The end of a game's block: its bitmap pointer table is the last section.
std::size_t BlockEnd(const Bytes& file, int entry) {
    return romtest::OffsetOf(LE32At(file, kTable + 80 * static_cast<std::size_t>(entry) + 76)) + 1024;
}

TEST_F(BuildRomTest, ThreeGamesBuildAndMoveTheSelectionDown) {
    std::vector<GameSpec> games = {AddGameFolder("One", SmallGame(2)), AddGameFolder("Two", SmallGame(3)),
                                   AddGameFolder("Three", SmallGame(2))};
    EXPECT_TRUE(Build(games));
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"select 0", "repaint", "status Adding Game: One", "select 1",
                                                        "repaint", "status Adding Game: Two", "select 2", "repaint",
                                                        "status Adding Game: Three"}));
    Bytes file = ReadBytes(output);
    EXPECT_EQ(file[0x20018], 3);
    EXPECT_EQ(LE32At(file, kTable + 32), 0x08020110u) << "the first block follows the table";
    EXPECT_EQ(LE32At(file, kTable + 80 + 32), 0x08000000u + BlockEnd(file, 0));
    EXPECT_EQ(LE32At(file, kTable + 160 + 32), 0x08000000u + BlockEnd(file, 1));
    EXPECT_EQ(file.size(), BlockEnd(file, 2));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[kTable + 80 + 6])), "Two");
    EXPECT_EQ(file[kTable + 80 + 3], 3) << "the second game's profile is version 3";
}

TEST_F(BuildRomTest, OneGameKeepsTheSelectionOnTheFirstRow) {
    EXPECT_TRUE(Build({AddGameFolder("Solo", SmallGame(2))}));
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"select 0", "repaint", "status Adding Game: Solo"}));
    EXPECT_TRUE(progress.messages.empty());
}

// A game folder whose full name is longer than the 260 characters of the
// plain Windows calls is read whole: every volume and loose file found, no
// warning, the same image as from a short name.
TEST_F(BuildRomTest, GameInAFolderWithALongNameBuildsAsFromAShortOne) {
    for (int major : {2, 3}) {
        SCOPED_TRACE(major);
        gamewriter::Game game = SmallGame(major);
        game.resources.push_back({VIEW, 4, {1, 2, 3, 4, 5, 6, 7}, 1, gamewriter::Storage::Plain});
        if (major == 2) game.resources.push_back({LOGIC, 7, LogicBuilder().returns().build(), 0, gamewriter::Storage::Loose});

        progress = RecordingProgress{};
        ASSERT_TRUE(Build({AddGameFolder("Short", game)}));
        ASSERT_TRUE(progress.warnings.empty());
        const Bytes fromShort = ReadBytes(output);

        fs::path folder = dir.path() / ("long" + std::to_string(major));
        while (folder.string().size() < 300) folder /= "a-folder-of-forty-characters-in-its-name";
        gamewriter::WriteGameFolder(game, folder);
        GameSpec spec;
        spec.profile = ProfileAt(major == 3 ? 4 : 1);
        spec.gameId = game.gameId;
        spec.name = "Short";
        spec.folder = folder.string() + kPathSeparator;
        progress = RecordingProgress{};
        ASSERT_TRUE(Build({spec}));
        EXPECT_EQ(progress.warnings, std::vector<std::string>{});
        EXPECT_EQ(ReadBytes(output), fromShort);
    }
}

TEST_F(BuildRomTest, SecondOfThreeFailingStopsTheBuildAndLeavesNoImage) {
    gamewriter::Game empty = SmallGame(2);
    empty.resources.clear();  // no resource at all: packing reports failure
    std::vector<GameSpec> games = {AddGameFolder("Good", SmallGame(2)), AddGameFolder("Empty", empty),
                                   AddGameFolder("Never", SmallGame(2))};
    EXPECT_FALSE(Build(games));
    EXPECT_EQ(progress.messages, std::vector<std::string>{"Error adding game: Empty"});
    EXPECT_EQ(progress.selections(), (std::vector<std::string>{"select 0", "select 1"}));
    EXPECT_EQ(progress.calls.back(), "message Error adding game: Empty");
    EXPECT_FALSE(fs::exists(output)) << "an image that lacks games it counts is no image";
}

TEST_F(BuildRomTest, GameWithoutProfileFailsAsAGame) {
    GameSpec spec = AddGameFolder("Nameless", SmallGame(2));
    spec.profile = nullptr;
    EXPECT_FALSE(Build({spec}));
    EXPECT_EQ(progress.messages, std::vector<std::string>{"Error adding game: Nameless"});
}

TEST_F(BuildRomTest, MissingDirectoryFileIsAReadErrorAndLeavesNoImage) {
    GameSpec good = AddGameFolder("Good", SmallGame(2));
    GameSpec broken = AddGameFolder("Broken", SmallGame(2));
    fs::remove(fs::path(broken.folder) / "logdir");
    EXPECT_FALSE(Build({good, broken}));
    EXPECT_EQ(progress.messages,
              std::vector<std::string>{"Unable to open file: " + broken.folder + "logdir, for reading!"});
    EXPECT_EQ(progress.details, std::vector<std::string>{"No such file or directory"});
    EXPECT_EQ(progress.kinds, std::vector<ErrorKind>{ErrorKind::GameFile});
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(BuildRomTest, WordDecodingCarriesOverFromOneGameToTheNext) {
    // WORDS.TOK stores each word as a count of characters shared with the
    // word decoded before it. A first word that shares 3 characters takes
    // them from the last word of the previous game.
    gamewriter::Game first = SmallGame(2);
    first.words = {{"zoo", 5}};
    GameSpec one = AddGameFolder("First", first);
    GameSpec two = AddGameFolder("Second", SmallGame(2));
    Bytes words(52, 0);
    words[2 * ('z' - 'a') + 1] = 52;  // the z section starts right after the letter table
    words.insert(words.end(), {3, static_cast<std::uint8_t>(('m' ^ 0x7F) | 0x80), 0x00, 0x09, 0x00});
    testsupport::TempDir scratch;
    // Removed first: MinGW's copy_file refuses to overwrite on Windows.
    fs::remove(fs::path(two.folder) / "words.tok");
    fs::copy_file(scratch.write("w", words), fs::path(two.folder) / "words.tok");

    EXPECT_TRUE(Build({one, two}));
    Bytes file = ReadBytes(output);
    std::size_t wordList = romtest::OffsetOf(LE32At(file, kTable + 80 + 64));
    EXPECT_EQ(romtest::Slice(file, wordList, 10), (Bytes{8, 9, 0, 'z', 'o', 'o', 'm', 0, 0, 0}));
}

struct EndingCase {
    const char* label;
    std::string vocab;  // "" for the fixture's file; otherwise a name inside the temp folder or "<empty>"
    std::string image;
    const std::string* message;
};

TEST_F(BuildRomTest, InputChecksComeFirstAndCreateNothing) {
    fs::create_directory(dir.path() / "folder");
    const EndingCase cases[] = {
        {"vocab missing", "missing.bin", "", &kVocabMessage},
        {"vocab name empty", "<empty>", "", &kVocabMessage},
        {"vocab is a folder", "folder", "", &kVocabMessage},
        {"vocab before image", "missing.bin", "missing.rom", &kVocabMessage},
        {"image missing", "", "missing.rom", &kInputMessage},
        {"image name empty", "", "<empty>", &kInputMessage},
        {"image is a folder", "", "folder", &kInputMessage},
    };
    GameSpec game = AddGameFolder("Game", SmallGame(2));
    for (const EndingCase& c : cases) {
        auto name = [&](const std::string& given, const std::string& fixture) {
            if (given.empty()) return fixture;
            if (given == "<empty>") return std::string();
            return (dir.path() / given).string();
        };
        RecordingProgress local;
        EXPECT_FALSE(local.Record(BuildRom(name(c.image, image), output, name(c.vocab, vocab), {game}, local))) << c.label;
        EXPECT_EQ(local.calls, std::vector<std::string>{"message " + *c.message}) << c.label;
        EXPECT_FALSE(fs::exists(output)) << c.label;
    }
}

TEST_F(BuildRomTest, OutputThatNamesAnInputIsRefusedBeforeAnythingIsWritten) {
    fs::create_directory(dir.path() / "sub");
    fs::create_hard_link(vocab, dir.path() / "hard.bin");
    std::vector<std::string> outputs = {
        image,
        vocab,
        (dir.path() / "sub" / ".." / "zemra.bin").string(),
        (dir.path() / "." / "vocab.bin").string(),
        (dir.path() / "hard.bin").string(),
#ifdef _WIN32
        // The file system finds both in any letter case and either slash.
        (dir.path() / "ZEMRA.BIN").string(),
        dir.path().generic_string() + "/Vocab.Bin",
#endif
    };
    // Windows lets only privileged users make symbolic links (and Wine none).
    std::error_code linkError;
    fs::create_symlink(image, dir.path() / "link.rom", linkError);
    if (!linkError) outputs.push_back((dir.path() / "link.rom").string());
    GameSpec game = AddGameFolder("Game", SmallGame(2));
    const Bytes imageBefore = ReadBytes(image), vocabBefore = ReadBytes(vocab);
    for (const std::string& name : outputs) {
        RecordingProgress local;
        EXPECT_FALSE(local.Record(BuildRom(image, name, vocab, {game}, local))) << name;
        EXPECT_EQ(local.messages, std::vector<std::string>{kSameFileMessage}) << name;
        EXPECT_EQ(ReadBytes(image), imageBefore) << name;
        EXPECT_EQ(ReadBytes(vocab), vocabBefore) << name;
    }
}

TEST_F(BuildRomTest, ImageLargerThan128KBIsRefusedBeforeTheOutputIsCreated) {
    image = dir.write("big.bin", Bytes(131073, 1)).string();
    GameSpec game = AddGameFolder("Game", SmallGame(2));
    EXPECT_FALSE(Build({game}));
    EXPECT_EQ(progress.calls, std::vector<std::string>{"message " + kTooLargeMessage});
    EXPECT_FALSE(fs::exists(output));

    image = dir.write("exact.bin", Bytes(131072, 1)).string();
    RecordingProgress exact;
    EXPECT_TRUE(exact.Record(BuildRom(image, output, vocab, {game}, exact)));
    Bytes file = ReadBytes(output);
    EXPECT_EQ(file[0x1FFFF], 1);
    EXPECT_EQ(std::string(file.begin() + 0x20000, file.begin() + 0x20016), "ZEMRA 1.0 '''TOLVEN'''");
}

TEST_F(BuildRomTest, OutputThatCannotBeOpened) {
    GameSpec game = AddGameFolder("Game", SmallGame(2));
    for (const fs::path& name : {dir.path() / "no" / "such" / "out.gba", dir.path()}) {
        RecordingProgress local;
        EXPECT_FALSE(local.Record(BuildRom(image, name.string(), vocab, {game}, local))) << name;
        EXPECT_EQ(local.calls, std::vector<std::string>{"message " + kOutputMessage}) << name;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "no"));
}

// A device that is always full and a lowered file size limit are POSIX
// means of making writes fail.
#ifndef _WIN32
TEST_F(BuildRomTest, WriteErrorsEndTheBuildWithAMessage) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available";
    output = "/dev/full";
    EXPECT_FALSE(Build({AddGameFolder("Game", SmallGame(2))}));
    EXPECT_EQ(progress.calls.back(), "message " + kWriteMessage);
    EXPECT_EQ(progress.details, std::vector<std::string>{"/dev/full: No space left on device"});
}

// Lowers the largest file this process may write for the life of the
// object; writes past it fail (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    bool active() const { return active_; }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
    bool active_ = false;
};

// Each game's block is written as soon as it is laid out, so a write that
// fails stops the build at that game, and no game after it is read.
TEST_F(BuildRomTest, WriteErrorPartWayThroughTheImageLeavesNoImage) {
    std::vector<GameSpec> games = {AddGameFolder("One", SmallGame(2)), AddGameFolder("Two", SmallGame(2))};
    {
        // Room for the shell and a little of the first block.
        FileSizeLimit limit(kTable + 160 + 1000);
        if (!limit.active()) GTEST_SKIP() << "cannot lower the file size limit";
        EXPECT_FALSE(Build(games));
    }
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"select 0", "repaint", "status Adding Game: One",
                                                        "message " + kWriteMessage}));
    EXPECT_EQ(progress.details, std::vector<std::string>{output + ": File too large"});
    EXPECT_FALSE(fs::exists(output));
}

// A pipe has no position to come back to for the game table: it gets the
// image in file order, the same bytes a file gets.
TEST_F(BuildRomTest, OutputWithoutAPositionGetsTheSameImageInOrder) {
    std::vector<GameSpec> games = {AddGameFolder("One", SmallGame(2)), AddGameFolder("Two", SmallGame(3))};
    ASSERT_TRUE(Build(games));
    const Bytes expected = ReadBytes(output);

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    Bytes received;
    std::thread reader([&] {
        std::uint8_t chunk[65536];
        for (ssize_t got; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;)
            received.insert(received.end(), chunk, chunk + got);
    });
    RecordingProgress piped;
    const bool built = piped.Record(BuildRom(image, "/dev/fd/" + std::to_string(ends[1]), vocab, games, piped));
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    EXPECT_TRUE(built) << (piped.details.empty() ? "" : piped.details.back());
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected);
}

// Memory the build cannot have ends it with a message, not with the
// allocator's exception. The sanitizer's own memory does not keep to an
// address space limit, so the test has no place in its build.
#if !defined(__SANITIZE_ADDRESS__)
// Builds `game` to a pipe, which needs room for the whole image, with the
// process's address space limited to what it holds and 16 MB more, and
// prints the last call the build made of its progress display.
[[noreturn]] void BuildUnderAMemoryLimit(const std::string& image, const std::string& vocab, const GameSpec& game) {
    int ends[2];
    if (::pipe(ends) != 0) std::exit(2);
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                                      (rlim_t{16} << 20);
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(3);
    const std::vector<GameSpec> games(1, game);
    RecordingProgress progress;
    progress.Record(BuildRom(image, "/dev/fd/" + std::to_string(ends[1]), vocab, games, progress));
    std::fprintf(stderr, "%s\n", progress.calls.back().c_str());
    std::exit(0);
}

TEST_F(BuildRomTest, MemoryThatCannotBeHadEndsTheBuildWithAMessage) {
    const GameSpec game = AddGameFolder("Game", SmallGame(2));
    EXPECT_EXIT(BuildUnderAMemoryLimit(image, vocab, game), ::testing::ExitedWithCode(0),
                "message Not enough memory to build the image!");
}
#endif
#endif  // _WIN32

TEST_F(BuildRomTest, GameThatWouldEndPastThirtyTwoMegabytesIsNotEntered) {
    // About 11.4 MB of pictures: the third copy of the game would end past
    // the 32 MB the console maps.
    gamewriter::Game big = SmallGame(2);
    Bytes picture(65000, 0xF0);
    for (int i = 0; i < 176; ++i)
        big.resources.push_back({PICTURE, 10 + i, picture, i / 15, gamewriter::Storage::Plain});
    GameSpec spec = AddGameFolder("Big", big);
    std::vector<GameSpec> games = {spec, spec, spec};
    games[1].name = "Big 2";
    games[2].name = "Big 3";
    EXPECT_FALSE(Build(games));
    EXPECT_EQ(progress.messages, std::vector<std::string>{"ROM size limit of 32 MB exceeded by game: Big 3"});
    EXPECT_EQ(progress.selections(), (std::vector<std::string>{"select 0", "select 1", "select 2"}));
    EXPECT_FALSE(fs::exists(output)) << "no image that the console cannot map is left";

    // Two of them fit, and a third would not.
    RecordingProgress two;
    ASSERT_TRUE(two.Record(BuildRom(image, output, vocab, {spec, spec}, two)));
    const std::uintmax_t size = fs::file_size(output);
    EXPECT_GT(3 * (size - kTable - 160) / 2, 0x2000000u - 0x20000u) << "the fixture is big enough";
}

// The names of a folder's entries and their bytes, to show that nothing in
// it was written, created or left behind.
std::map<std::string, Bytes> FolderContents(const fs::path& folder) {
    std::map<std::string, Bytes> contents;
    for (const auto& entry : fs::directory_iterator(folder))
        contents[entry.path().filename().string()] = entry.is_regular_file() ? ReadBytes(entry.path()) : Bytes{};
    return contents;
}

TEST_F(BuildRomTest, OutputThatIsAGameFileIsRefusedBeforeAnythingIsWritten) {
    GameSpec game = AddGameFolder("Game", SmallGame(2));
    const auto before = FolderContents(game.folder);
    for (const std::string name : {"words.tok", "WORDS.TOK", "object", "vol.0", "logdir", "logic.000"}) {
        RecordingProgress local;
        EXPECT_FALSE(local.Record(BuildRom(image, game.folder + name, vocab, {game}, local))) << name;
        EXPECT_EQ(local.messages, std::vector<std::string>{kGameFileMessage}) << name;
        EXPECT_EQ(local.details, std::vector<std::string>{game.folder + name + " is " + name +
                                                          " of the game \"Game\" in " + game.folder})
            << name;
        EXPECT_EQ(FolderContents(game.folder), before) << name;
    }
    RecordingProgress beside;
    EXPECT_TRUE(beside.Record(BuildRom(image, game.folder + "game.gba", vocab, {game}, beside))) << "another name in the folder";
}

// Every ending but success leaves the image the user had, byte for byte,
// and nothing beside it.
TEST_F(BuildRomTest, FailedBuildLeavesThePreviousOutputAsItWas) {
    gamewriter::Game empty = SmallGame(2);
    empty.resources.clear();
    GameSpec good = AddGameFolder("Good", SmallGame(2));
    GameSpec nothing = AddGameFolder("Empty", empty);
    GameSpec broken = AddGameFolder("Broken", SmallGame(2));
    fs::remove(fs::path(broken.folder) / "logdir");
    struct Case {
        const char* label;
        std::vector<GameSpec> games;
        std::uint64_t fileSizeLimit;  // 0 for none
    };
    const Case cases[] = {
        {"a game that cannot be added", {good, nothing}, 0},
        {"a fatal read error", {good, broken}, 0},
#ifndef _WIN32
        {"a write error", {good, good}, kTable + 160 + 1000},
#endif
    };
    const Bytes previous = {'o', 'l', 'd'};
    for (const Case& c : cases) {
        dir.write("out.gba", previous);
        const auto before = FolderContents(dir.path());
        RecordingProgress local;
        {
#ifndef _WIN32
            std::optional<FileSizeLimit> limit;
            if (c.fileSizeLimit) limit.emplace(c.fileSizeLimit);
#endif
            EXPECT_FALSE(local.Record(BuildRom(image, output, vocab, c.games, local))) << c.label;
        }
        EXPECT_EQ(FolderContents(dir.path()), before) << c.label;
    }
}

// Game files, the vocabulary file and the interpreter image that are FIFOs
// (which would block the build for ever) or huge sparse files (which would
// fill the memory) are refused with the reason, before anything is read.
TEST_F(BuildRomTest, InputsThatAreNoRegularFilesOrTooLargeAreRefusedAndNeverHang) {
    const std::string fifo = "not a regular file but a FIFO (named pipe)";
    const std::string huge = "too large: 3221225472 bytes, more than the 1048576 accepted";
    struct Case {
        std::string file;  // "vocab", "image" or a game file
        bool sparse;       // else a FIFO
        std::string message;  // {folder} stands for the game folder
        std::string detail;
    };
    const Case cases[] = {
        {"vocab", false, kVocabMessage, "{vocab}: " + fifo},
        {"vocab", true, kVocabMessage, "{vocab}: " + huge},
        {"image", false, kInputMessage, "{image}: " + fifo},
        {"image", true, kTooLargeMessage, ""},
        {"logdir", false, "Unable to open file: {folder}logdir, for reading!", fifo},
        {"logdir", true, "Unable to open file: {folder}logdir, for reading!", huge},
        {"vol.0", false, "Unable to open file: {folder}vol.0, for reading!", fifo},
        {"logic.000", false, "Unable to open file: {folder}logic.000, for reading!", fifo},
        {"object", false, "Unable to open file: \"{folder}object\" for reading!", fifo},
        {"object", true, "Unable to open file: \"{folder}object\" for reading!", huge},
        {"words.tok", false, "Unable to open file: \"{folder}words.tok\" for reading!", fifo},
        {"words.tok", true, "Unable to open file: \"{folder}words.tok\" for reading!", huge},
    };
    const std::string fixtureImage = image, fixtureVocab = vocab;
    for (const Case& c : cases) {
        if (!c.sparse && !testsupport::kHasFifos) continue;
        GameSpec game = AddGameFolder("Game", SmallGame(2));
        image = fixtureImage;
        vocab = fixtureVocab;
        std::string& named = c.file == "vocab" ? vocab : image;
        fs::path odd = c.file == "vocab" || c.file == "image" ? dir.path() / ("odd-" + c.file) : fs::path(game.folder) / c.file;
        if (c.file == "vocab" || c.file == "image") named = odd.string();
#ifdef _WIN32
        testsupport::MakeSparseFile(odd, 3ull << 30);
#else
        if (c.sparse)
            testsupport::MakeSparseFile(odd, 3ull << 30);
        else
            testsupport::MakeFifo(odd);
#endif
        auto fill = [&](std::string text) {
            for (const auto& [key, value] : {std::pair<std::string, std::string>{"{folder}", game.folder},
                                             {"{vocab}", vocab},
                                             {"{image}", image}})
                for (std::size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
            return text;
        };
        RecordingProgress local;
        EXPECT_FALSE(local.Record(BuildRom(image, output, vocab, {game}, local))) << odd;
        EXPECT_EQ(local.messages, std::vector<std::string>{fill(c.message)}) << odd;
        EXPECT_EQ(local.details, std::vector<std::string>{fill(c.detail)}) << odd;
        EXPECT_FALSE(fs::exists(output)) << odd;
    }
}

TEST_F(BuildRomTest, OutputMessagesGiveThePathAndTheReason) {
    GameSpec game = AddGameFolder("Game", SmallGame(2));
    const std::string missing = (dir.path() / "no" / "out.gba").string();
    struct Case {
        std::string output;
        std::string detail;
    };
    const Case cases[] = {
        {missing, missing + ": cannot create a file in " + (dir.path() / "no").string() + ": No such file or directory"},
        {dir.path().string(), dir.path().string() + ": is a folder"},
    };
    for (const Case& c : cases) {
        RecordingProgress local;
        EXPECT_FALSE(local.Record(BuildRom(image, c.output, vocab, {game}, local))) << c.output;
        EXPECT_EQ(local.messages, std::vector<std::string>{kOutputMessage}) << c.output;
        EXPECT_EQ(local.details, std::vector<std::string>{c.detail}) << c.output;
    }
}

}  // namespace
}  // namespace zemra
