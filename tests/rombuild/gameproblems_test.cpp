// Damaged games made in code, and what the build must tell about each: the
// resources it leaves out and why, a game that cannot start, a game that
// cannot be added and a fatal error that names the file and the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "agiread/error.h"
#include "gamewriter/gamewriter.h"
#include "rombuild/builddriver.h"
#include "rombuild/romtestsupport.h"
#include "support/smallgame.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using gamewriter::Game;
using gamewriter::LogicBuilder;
using gamewriter::Storage;
using romtest::Bytes;
using romtest::ReadBytes;
using romtest::RecordingProgress;
using testsupport::SmallGame;

void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// SmallGame(2) (logic 0 and picture 1 in vol.0) with logics 3 and 5 to 12
// and view 2 in vol.1, in this order: vol.1 holds logic 3 at offset 0 and
// view 2, 4 bytes of data, last.
Game TwoVolumeGame() {
    Game game = SmallGame(2);
    for (int number : {3, 5, 6, 7, 8, 9, 10, 11, 12})
        game.resources.push_back({LOGIC, number, LogicBuilder().returns().build(), 1, Storage::Plain});
    game.resources.push_back({VIEW, 2, Bytes{1, 1, 0, 0}, 1, Storage::Plain});
    return game;
}

std::size_t RecordSize(const Bytes& data) { return 5 + data.size(); }

void Truncate(const fs::path& file, std::uintmax_t size) { fs::resize_file(file, size); }

void PatchByte(const fs::path& file, std::size_t at, std::uint8_t value) {
    Bytes bytes = ReadBytes(file);
    bytes.at(at) = value;
    WriteFile(file, bytes);
}

class GameProblemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = dir.write("zemra.bin", Bytes(1000, 0x5A)).string();
        vocab = dir.write("vocab.bin", romtest::VocabularyFile({{"look", 0x0080}})).string();
        output = (dir.path() / "out.gba").string();
    }

    GameSpec WriteGame(const Game& game, const std::string& folderName = "game") {
        fs::path folder = dir.path() / folderName;
        gamewriter::WriteGameFolder(game, folder);
        GameSpec spec;
        spec.profile = ProfileAt(game.major == 3 ? 4 : 1);
        spec.gameId = game.gameId;
        spec.name = "Damaged";
        spec.folder = folder.string() + kPathSeparator;
        return spec;
    }

    bool Build(const GameSpec& spec) { return progress.Record(BuildRom(image, output, vocab, {spec}, progress)); }

    testsupport::TempDir dir;
    std::string image, vocab, output;
    RecordingProgress progress;
};

// Games that build, each with the warnings it must give, in order.
TEST_F(GameProblemsTest, ResourcesLeftOutAreReportedAfterTheGame) {
    const std::size_t logic3 = RecordSize(LogicBuilder().returns().build());
    const std::size_t vol1 = 9 * logic3 + RecordSize({1, 1, 0, 0});
    struct Case {
        const char* what;
        Game game;
        std::function<void(const fs::path& folder)> damage;
        std::vector<std::string> warnings;
    };
    Game v3 = TwoVolumeGame();
    v3.major = 3;
    v3.gameId = "TG";
    Game noLogic0 = SmallGame(2);
    noLogic0.resources[0].number = 1;
    Game logic0Elsewhere = SmallGame(2);
    logic0Elsewhere.resources[0].volume = 2;
    const Case cases[] = {
        {"a volume the folder lacks", TwoVolumeGame(), [](const fs::path& f) { fs::remove(f / "vol.1"); },
         {"Damaged: 9 logics (3, 5-12), 1 view (2) dropped: vol.1 is missing"}},
        {"a version 3 volume the folder lacks", v3, [](const fs::path& f) { fs::remove(f / "TGvol.1"); },
         {"Damaged: 9 logics (3, 5-12), 1 view (2) dropped: TGvol.1 is missing"}},
        {"a volume that ends after its first resource", TwoVolumeGame(),
         [&](const fs::path& f) { Truncate(f / "vol.1", logic3); },
         {"Damaged: 8 logics (5-12), 1 view (2) dropped: the directory points past the end of vol.1 (" +
          std::to_string(logic3) + " bytes)"}},
        {"a volume that ends inside its last resource's data", TwoVolumeGame(),
         [&](const fs::path& f) { Truncate(f / "vol.1", vol1 - 2); },
         {"Damaged: 1 view (2) cut short: vol.1 (" + std::to_string(vol1 - 2) +
          " bytes) ends inside the data; the missing bytes are zeros"}},
        {"an entry that points at no resource header", TwoVolumeGame(),
         [](const fs::path& f) { PatchByte(f / "vol.1", 0, 0x00); },
         {"Damaged: 1 logic (3) dropped: the directory points at no resource header (12 34) in vol.1"}},
        {"an entry whose header names another volume", TwoVolumeGame(),
         [&](const fs::path& f) { PatchByte(f / "vol.1", logic3 + 2, 0x03); },
         {"Damaged: 1 logic (5) dropped: the resource headers the directory points at in vol.1 belong to another "
          "volume"}},
        {"no logic 0 at all", noLogic0, [](const fs::path&) {}, {"Damaged: the game has no logic 0, so it cannot start"}},
        {"logic 0 in a missing volume", logic0Elsewhere, [](const fs::path& f) { fs::remove(f / "vol.2"); },
         {"Damaged: 1 logic (0) dropped: vol.2 is missing", "Damaged: the game has no logic 0, so it cannot start"}},
        {"a directory of more than 256 entries", SmallGame(2),
         [](const fs::path& f) { WriteFile(f / "picdir", Bytes(300 * 3, 0xFF)); },
         {"Damaged: picdir claims 300 picture entries, more than the 256 a kind can have; no pictures were read from "
          "it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress = RecordingProgress{};
        GameSpec spec = WriteGame(c.game, c.what);
        c.damage(fs::path(spec.folder));
        EXPECT_TRUE(Build(spec));
        EXPECT_TRUE(progress.messages.empty());
        EXPECT_EQ(progress.warnings, c.warnings);
        ASSERT_FALSE(progress.calls.empty());
        EXPECT_EQ(progress.calls.back(), "warning " + c.warnings.back()) << "the warnings follow the game";
    }
}

// Leaving resources out is all the warnings add: the image is the one the
// game would give had its directories never listed them.
TEST_F(GameProblemsTest, AGameThatLosesAVolumeBuildsTheImageOfTheGameWithoutIt) {
    GameSpec damaged = WriteGame(TwoVolumeGame(), "damaged");
    fs::remove(fs::path(damaged.folder) / "vol.1");
    ASSERT_TRUE(Build(damaged));
    const Bytes withWarnings = ReadBytes(output);
    EXPECT_EQ(progress.warnings.size(), 1u);

    progress = RecordingProgress{};
    ASSERT_TRUE(Build(WriteGame(SmallGame(2), "whole")));
    EXPECT_TRUE(progress.warnings.empty());
    EXPECT_EQ(ReadBytes(output), withWarnings);
}

// Faults of the build's own inputs: an empty interpreter image is told
// before the first game, a damaged vocabulary file once, after the first
// game (every game reads it), before that game's own warnings.
TEST_F(GameProblemsTest, DamagedInterpreterImageOrVocabularyFileWarnsOnce) {
    struct Case {
        const char* what;
        Bytes image;
        Bytes vocab;
        std::string warning;
    };
    const Bytes goodImage(1000, 0x5A);
    const Bytes goodVocab = romtest::VocabularyFile({{"look", 0x0080}});
    const Bytes noEndMarker(goodVocab.begin(), goodVocab.end() - 1);
    Bytes cutRecord = noEndMarker;
    cutRecord.push_back(9);  // a record of 9 more bytes, of which the file holds 2
    cutRecord.push_back(0x80);
    cutRecord.push_back(0x00);
    const Case cases[] = {
        {"an empty interpreter image", {}, goodVocab,
         "the interpreter image " + image + " is empty (0 bytes); the cartridge cannot start without the interpreter"},
        {"a vocabulary file without its end marker", goodImage, noEndMarker,
         "the vocabulary file " + vocab +
             " is damaged: it has no end marker (the file ends after 1 record); its records are used up to there"},
        {"a vocabulary file whose last record runs past its end", goodImage, cutRecord,
         "the vocabulary file " + vocab +
             " is damaged: record 2 runs past the end of the file; its records are used up to there"},
    };
    Game withoutLogic0 = SmallGame(2);
    withoutLogic0.resources.erase(withoutLogic0.resources.begin());
    GameSpec first = WriteGame(withoutLogic0, "first");
    GameSpec second = WriteGame(SmallGame(3), "second");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress = RecordingProgress{};
        WriteFile(image, c.image);
        WriteFile(vocab, c.vocab);
        EXPECT_TRUE(progress.Record(BuildRom(image, output, vocab, {first, second}, progress)));
        EXPECT_EQ(progress.warnings,
                  (std::vector<std::string>{c.warning, "Damaged: the game has no logic 0, so it cannot start"}));
    }
}

// "Error adding game: NAME" keeps its text; why is its detail.
TEST_F(GameProblemsTest, AGameThatCannotBeAddedSaysWhy) {
    struct Case {
        const char* what;
        Game game;
        std::function<void(const fs::path& folder, GameSpec& spec)> damage;
        std::string detail;
    };
    Game empty = SmallGame(2);
    empty.resources.clear();
    Game emptyV3 = SmallGame(3);
    emptyV3.resources.clear();
    const Case cases[] = {
        {"every volume missing", SmallGame(2), [](const fs::path& f, GameSpec&) { fs::remove(f / "vol.0"); },
         "no resource could be read: 1 logic (0), 1 picture (1) dropped: vol.0 is missing"},
        {"empty directory files", empty, [](const fs::path&, GameSpec&) {},
         "the directory files hold no resources (logdir is 0 bytes, picdir is 0 bytes, viewdir is 0 bytes, snddir "
         "is 0 bytes)"},
        {"a combined directory file of empty kinds", emptyV3, [](const fs::path&, GameSpec&) {},
         "the directory files hold no resources (TGdir is 8 bytes)"},
        {"no version profile", SmallGame(2), [](const fs::path&, GameSpec& spec) { spec.profile = nullptr; },
         "no version profile was chosen for it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress = RecordingProgress{};
        GameSpec spec = WriteGame(c.game, c.what);
        c.damage(fs::path(spec.folder), spec);
        EXPECT_FALSE(Build(spec));
        EXPECT_EQ(progress.messages, std::vector<std::string>{"Error adding game: Damaged"});
        EXPECT_EQ(progress.details, std::vector<std::string>{c.detail});
        EXPECT_TRUE(progress.warnings.empty());
    }
}

// Nine-bit LZW codes, least significant bit first.
Bytes Codes9(const std::vector<int>& codes) {
    Bytes bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (int code : codes) {
        buffer |= static_cast<std::uint32_t>(code) << bits;
        for (bits += 9; bits >= 8; bits -= 8, buffer >>= 8) bytes.push_back(static_cast<std::uint8_t>(buffer));
    }
    if (bits > 0) bytes.push_back(static_cast<std::uint8_t>(buffer));
    return bytes;
}

TEST_F(GameProblemsTest, ReadErrorsNameTheFileAndTheFault) {
    struct Case {
        const char* what;
        Game game;
        std::function<void(const fs::path& folder)> damage;
        std::string message;
        std::string detail;
    };
    // Entry 259 is defined while it is read, with itself as its prefix:
    // decoding it never reaches a byte.
    const Bytes looping = Codes9({256, 65, 259, 65, 259, 257});
    const Bytes volume =
        romtest::Concat({{0x12, 0x34, 0x00, 100, 0, static_cast<std::uint8_t>(looping.size()), 0}, looping});
    const std::string objectFolder = (dir.path() / "empty object").string() + kPathSeparator;
    const Case cases[] = {
        {"empty object", SmallGame(2), [](const fs::path& f) { WriteFile(f / "object", {}); },
         "Unable to read the inventory objects of \"" + objectFolder + "object\"!",
         "The file is 0 bytes, too short to hold the 2-byte offset of its names area."},
        {"damaged lzw", SmallGame(3), [&](const fs::path& f) { WriteFile(f / "TGvol.0", volume); },
         "lzw: error in code expansion.\n",
         "logic 0 in TGvol.0 at 0x00000: its compressed data is damaged (a code leads back through more than 4000 "
         "table entries)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress = RecordingProgress{};
        GameSpec spec = WriteGame(c.game, c.what);
        c.damage(fs::path(spec.folder));
        EXPECT_FALSE(Build(spec));
        EXPECT_EQ(progress.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(progress.details, std::vector<std::string>{c.detail});
        EXPECT_EQ(progress.kinds, std::vector<ErrorKind>{ErrorKind::DamagedGame});
    }
}

}  // namespace
}  // namespace zemra
