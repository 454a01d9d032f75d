/*
 * Checks the image inspector from both sides: sound images must give an empty fault and the right
 * description, and damaged ones must give a fault that names the damage. The fixture builds one
 * two-game image for its suite and keeps it in memory. The damage table copies that image for each
 * case, changes bytes at offsets worked out from the game table, and looks for a part of the
 * expected fault text. The later tests make their own bytes or images, and the last one sends real
 * game folders through the builder and back through the inspector when such folders are present.
 */
#include "cli/inspect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>

#include "addgame/core/gamedefaults.h"
#include "clisupport.h"
#include "gamewriter/demogames.h"

namespace zemra {
namespace {

using clitest::AddressField;
using clitest::Bytes;
using clitest::LE32At;
using clitest::OffsetOf;
using clitest::PutLE32At;
using testsupport::TempDir;

// The twelve addresses of a game's table entry, in stored order. The value is the index handed to
// AddressField, so kWordList stands for field 8; a name added in the middle would shift the later
// ones onto the wrong fields.
enum Word { kBlockBase, kLogicDir, kPictureDir, kViewDir, kSoundDir, kObjectNames, kObjectNamePtrs, kObjectRooms,
            kWordList, kLetterIndex, kWordBitmaps, kWordBitmapPtrs };

// Eight upper-case digits, because the result is compared with the inspector's own text. The text
// takes 10 characters and a zero, so 16 bytes are enough.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Returns the fault, which is empty for a sound image. The description is stored even when there
// is a fault, so a test can see how far the inspector wrote before it stopped.
std::string Inspect(const Bytes& image, std::string* output = nullptr) {
    std::ostringstream out;
    std::string fault = InspectImage(image, out);
    if (output) *output = out.str();
    return fault;
}

// One image of a version 2 and a version 3 game, built once for the suite.
class InspectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TempDir dir;
        // The image is held on the heap as plain bytes, so it outlives the temporary folder, which
        // goes when this function returns. The tests share it and must change copies only.
        image_ = new Bytes(clitest::BuildImage(dir, {clitest::SmallVersion2Game(), clitest::SmallVersion3Game()}));
    }
    static void TearDownTestSuite() {
        delete image_;
        image_ = nullptr;
    }
    // A fatal failure here keeps the test body from running, so the bodies may read addresses out
    // of the image without checking its length first.
    void SetUp() override { ASSERT_FALSE(image_->empty()) << "the fixture image did not build"; }

    static std::uint32_t Address(int game, Word word) { return LE32At(*image_, AddressField(game, word)); }

    static Bytes* image_;
};

Bytes* InspectTest::image_ = nullptr;

TEST_F(InspectTest, SoundImageIsDescribedAndPasses) {
    std::string output;
    EXPECT_EQ(Inspect(*image_, &output), "");
    EXPECT_NE(output.find("Signature: \"ZEMRA 1.0 '''TOLVEN'''\"\nGames: 2\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Game 1: \"Game 1\"\n  Version: 2.0917 (Common version 2 or Amiga version 2 equiv)"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Game 2: \"Game 2\"\n  Version: 3.2149"), std::string::npos) << output;
    // The first block follows the table directly: 0x20020 for the end of the header plus 2 entries
    // of 80 bytes is 0x200C0, and the cartridge is mapped at 0x08000000.
    EXPECT_NE(output.find("  blockBase       0x080200C0"), std::string::npos) << output;
    // Both games hold the same words and objects; game 2 has one view more.
    EXPECT_NE(output.find("Resources: 3 logics, 1 pictures, 0 views, 1 sounds"), std::string::npos) << output;
    EXPECT_NE(output.find("Resources: 3 logics, 1 pictures, 1 views, 1 sounds"), std::string::npos) << output;
    EXPECT_NE(output.find("Objects: 2\n  Words: 3 (1 flagged by the vocabulary)\n"), std::string::npos) << output;
    // Highest word number 12 gives maps of 4 bytes; logic 0 calls logic 1,
    // so the logics with said tests and the caller have maps.
    EXPECT_NE(output.find("(4 bytes each)"), std::string::npos) << output;
}

TEST_F(InspectTest, SectionSizesFollowFromAddresses) {
    std::string output;
    ASSERT_EQ(Inspect(*image_, &output), "");
    // apple, axe, bag: 9 + 7 + 1 + 7 + 1 = 25 bytes, aligned to 28; the
    // last section is always the 1024-byte pointer table.
    char line[128];
    // The letter index must start where the aligned word list ends, 28 bytes on. Its own size is
    // 26 letters times 4 bytes, 104.
    std::snprintf(line, sizeof line, "  wordList        0x%08X          28 bytes\n  letterIndex     0x%08X         104 bytes\n",
                  Address(0, kWordList), Address(0, kWordList) + 28);
    EXPECT_NE(output.find(line), std::string::npos) << line << output;
    // This is the last section of the last game, so no following address bounds it. 256 logic
    // numbers times 4 bytes give the 1024.
    std::snprintf(line, sizeof line, "  wordBitmapPtrs  0x%08X        1024 bytes\n", Address(1, kWordBitmapPtrs));
    EXPECT_NE(output.find(line), std::string::npos) << line << output;
}

// at() throws when the range leaves the image, so a wrong offset in a damage case ends the test
// instead of writing outside the buffer.
void Fill(Bytes& bytes, std::size_t at, std::size_t count, std::uint8_t value) {
    for (std::size_t i = at; i < at + count; ++i) bytes.at(i) = value;
}

// One way to spoil a sound image. The fault is matched as a substring, because the full text may
// hold addresses that depend on how the fixture was laid out.
struct Damage {
    const char* label;
    std::function<void(Bytes&)> apply;
    const char* fault;  // a part of the expected fault text
};

TEST_F(InspectTest, FirstFaultOfDamagedImage) {
    // Reads the untouched fixture image, not the copy being damaged. A case can therefore still
    // ask for an original address after it has overwritten that field, or after it has cut the
    // copy short.
    auto address = [](int game, Word word) { return Address(game, word); };
    // The fixed offsets follow the layout: the signature starts at 0x20000, the game count is at
    // 0x20018 and the table starts at 0x20020. In an 80-byte entry, byte 2 belongs to the magic,
    // byte 3 is the major version, byte 4 the low byte of the version code, and the name fills
    // bytes 6 to 31. That leaves 48 bytes, the room of twelve 4-byte addresses. With a count of 3
    // the first block would have to start at 0x20020 + 240 = 0x20110, which is the address in that
    // case's fault.
    const Damage damages[] = {
        {"cut inside the header", [](Bytes& b) { b.resize(0x20010); }, "too short"},
        {"cut inside the second block",
         [&](Bytes& b) { b.resize(OffsetOf(address(1, kWordList))); }, "game 2: wordList"},
        {"cut inside the last bitmap pointer table", [](Bytes& b) { b.erase(b.end() - 4, b.end()); }, "runs past the end of the file"},
        {"foreign signature", [](Bytes& b) { b[0x20003] = 'X'; }, "no ZEMRA signature"},
        {"signature without its zero bytes", [](Bytes& b) { b[0x20016] = ' '; }, "no ZEMRA signature"},
        {"reserved header byte", [](Bytes& b) { b[0x2001F] = 1; }, "reserved bytes"},
        {"17 games", [](Bytes& b) { b[0x20018] = 17; }, "at most 16"},
        {"3 games in a table of 2", [](Bytes& b) { b[0x20018] = 3; }, "game 1: blockBase 0x080200C0 is not 0x08020110"},
        {"an entry without its magic", [](Bytes& b) { b[0x20020 + 80 + 2] = 'I'; }, "game 2: the table entry does not start"},
        {"an empty entry", [](Bytes& b) { Fill(b, 0x20020 + 80, 80, 0); },
         "game 2: the table entry is empty"},
        {"a version no profile has", [](Bytes& b) { b[0x20020 + 4] = 0x18; }, "not one of the profiles' versions"},
        {"a major version 4", [](Bytes& b) { b[0x20020 + 3] = 4; }, "not one of the profiles' versions"},
        {"a name without its zero", [](Bytes& b) { Fill(b, 0x20026, 26, 'x'); },
         "no zero byte within its 26 bytes"},
        {"bytes after the name's zero", [](Bytes& b) { b[0x20026 + 20] = 'x'; }, "other than zero after the name"},
        {"misaligned address", [&](Bytes& b) { PutLE32At(b, AddressField(0, kObjectRooms), address(0, kObjectRooms) + 2); },
         "objectRooms 0x"},
        {"address past the file", [](Bytes& b) { PutLE32At(b, AddressField(1, kWordList), 0x09000000); },
         "game 2: wordList 0x09000000 lies outside the file"},
        {"address below the cartridge", [](Bytes& b) { PutLE32At(b, AddressField(0, kViewDir), 0x00001000); },
         "viewDir 0x00001000 lies outside the file"},
        {"second block not after the first",
         [&](Bytes& b) { PutLE32At(b, AddressField(1, kBlockBase), address(1, kBlockBase) + 4); },
         "game 2: blockBase"},
        {"directory tables swapped",
         [&](Bytes& b) {
             // Both addresses stay aligned and inside the file, so only their order gives the
             // fault away.
             PutLE32At(b, AddressField(0, kPictureDir), address(0, kViewDir));
             PutLE32At(b, AddressField(0, kViewDir), address(0, kPictureDir));
         },
         "pictureDir"},
        {"object names overlap the sound directory",
         [&](Bytes& b) { PutLE32At(b, AddressField(0, kObjectNames), address(0, kSoundDir) + 512); }, "objectNames"},
        {"name pointers before the names",
         [&](Bytes& b) { PutLE32At(b, AddressField(0, kObjectNamePtrs), address(0, kObjectNames) - 4); },
         "objectNamePtrs"},
        {"a directory entry off its record",
         [&](Bytes& b) {
             // Directory entries are 4 bytes each and indexed by resource number, so this is the
             // entry of logic 1.
             std::size_t entry = OffsetOf(address(0, kLogicDir)) + 4 * 1;
             PutLE32At(b, entry, LE32At(b, entry) + 1);
         },
         "game 1: logic 1 at 0x"},
        {"a directory entry outside the packed resources",
         [&](Bytes& b) { PutLE32At(b, OffsetOf(address(1, kSoundDir)) + 4 * 3, address(1, kObjectNames)); },
         "game 2: sound 3 at"},
        {"two directory entries at one record",
         [&](Bytes& b) {
             // Logic 2 now shares the record of logic 1. The fault names logic 2, the entry that
             // was changed.
             std::size_t logics = OffsetOf(address(0, kLogicDir));
             PutLE32At(b, logics + 4 * 2, LE32At(b, logics + 4 * 1));
         },
         "game 1: logic 2 at 0x"},
        {"a directory entry cleared, its record left",
         [&](Bytes& b) { PutLE32At(b, OffsetOf(address(1, kSoundDir)) + 4 * 3, 0); }, "game 2: the bytes from 0x"},
        {"a record longer than the packed resources",
         [&](Bytes& b) {
             // Two steps: the picture directory's first entry gives the address of picture 0, and
             // that address gives the record's place in the file.
             std::size_t record = OffsetOf(LE32At(b, OffsetOf(address(0, kPictureDir))));
             // Byte 4 is part of the record's length, and 0xFF makes the length far greater than
             // what is left of the packed resources.
             b[record + 4] = 0xFF;
         },
         "run past the packed resources"},
        {"a word record length past the list",
         [&](Bytes& b) { b[OffsetOf(address(0, kWordList))] = 200; }, "runs past the word list"},
        {"a word record length below its frame", [&](Bytes& b) { b[OffsetOf(address(0, kWordList))] = 3; }, "below 4"},
        {"a word text without its zero", [&](Bytes& b) { b[OffsetOf(address(0, kWordList)) + 8] = 'x'; },
         "does not end with a zero byte"},
        {"a run without its separator",
         [&](Bytes& b) {
             // Make "bag" a "axe"-like word in the a-run: remove the zero between runs.
             std::size_t list = OffsetOf(address(0, kWordList));
             // A record is a length byte, two bytes of word number, the text and a zero. "apple"
             // takes bytes 0 to 8 and "axe" 9 to 15, so byte 16 is the zero that ends the a-run
             // and "bag" starts at 17. Writing "bag" one byte earlier, with length 7 and number
             // 12, covers that zero. The record is well formed in itself and is only wrong as a
             // member of the a-run.
             b[list + 16] = 7;
             b[list + 17] = 12;
             b[list + 18] = 0;
             b[list + 19] = 'b';
             b[list + 20] = 'a';
             b[list + 21] = 'g';
             b[list + 22] = 0;
             // The byte freed at the end becomes a zero, so the list still ends properly and the
             // run is the only thing wrong.
             b[list + 23] = 0;
         },
         "begins with another byte than its run"},
        {"a letter index entry off its record",
         [&](Bytes& b) {
             // One entry per letter from 'a', so index 1 is 'b' and index 25, used in the next
             // case, is 'z'.
             std::size_t entry = OffsetOf(address(0, kLetterIndex)) + 4 * 1;  // 'b'
             PutLE32At(b, entry, LE32At(b, entry) + 4);
         },
         "letter index entry 'b'"},
        {"a letter index entry for a missing letter",
         [&](Bytes& b) { PutLE32At(b, OffsetOf(address(0, kLetterIndex)) + 4 * 25, address(0, kWordList)); },
         "letter index entry 'z'"},
        {"a bitmap pointer off its map",
         [&](Bytes& b) {
             std::size_t table = OffsetOf(address(1, kWordBitmapPtrs));
             // Which logics have maps depends on the game, so the search goes down from the
             // highest number to a pointer that is in use.
             for (int j = 255; j >= 0; --j)
                 if (LE32At(b, table + 4 * j)) {
                     // One byte further is still inside the file but no longer the start of a map.
                     // The loop stops here so that a single pointer is wrong.
                     PutLE32At(b, table + 4 * j, LE32At(b, table + 4 * j) + 1);
                     break;
                 }
         },
         "the word usage map of logic"},
        {"a bitmap pointer for a logic too many",
         [&](Bytes& b) { PutLE32At(b, OffsetOf(address(0, kWordBitmapPtrs)) + 4 * 200, address(0, kWordBitmaps)); },
         "the word usage map of logic 200"},
        {"bytes after the last block", [](Bytes& b) { b.insert(b.end(), 4, 0); }, "4 bytes follow the last game block"},
    };
    // Each case starts from a fresh copy, so damage does not add up from one case to the next, and
    // a failed expectation does not stop the cases after it.
    for (const Damage& damage : damages) {
        Bytes image = *image_;
        damage.apply(image);
        std::string fault = Inspect(image);
        EXPECT_NE(fault.find(damage.fault), std::string::npos)
            << damage.label << ": got \"" << fault << "\", expected a fault with \"" << damage.fault << "\"";
    }
}

TEST(Inspect, ForeignAndTinyFilesGetAClearFault) {
    // The sizes reach different checks. 0x20020 zero bytes are exactly long enough to hold the
    // header, so the missing signature is what stops them, while shorter inputs fail on length.
    const Bytes inputs[] = {{}, Bytes(10, 0x41), Bytes(0x20020, 0), Bytes(300000, 0xFF)};
    for (const Bytes& input : inputs) {
        std::string fault = Inspect(input);
        EXPECT_FALSE(fault.empty()) << input.size();
    }
    EXPECT_NE(Inspect(Bytes(100, 0)).find("too short"), std::string::npos);
    EXPECT_NE(Inspect(Bytes(0x20020, 0)).find("no ZEMRA signature"), std::string::npos);
}

// The writer always has a game to write; a header that counts none is no
// image the console can show.
TEST(Inspect, ImageOfZeroGamesIsRefused) {
    // Stands for the interpreter's part of the image, which ends at 0x20000, where the header
    // begins.
    Bytes image(0x20000, 0xFF);
    std::string signature = "ZEMRA 1.0 '''TOLVEN'''";
    image.insert(image.end(), signature.begin(), signature.end());
    // The signature is 22 characters long, so the zeros start at 0x20016. They give its two
    // closing zero bytes, a game count of 0 at 0x20018 and zero reserved bytes.
    image.resize(0x20020, 0);
    std::string output;
    EXPECT_EQ(Inspect(image, &output), "the header gives 0 games; an image holds 1 to 16");
    EXPECT_NE(output.find("Games: 0"), std::string::npos);
    // The file still ends at 0x20020, where the table would begin, so the 80 bytes of the first
    // entry are missing.
    image[0x20018] = 1;  // one game, but no table
    EXPECT_NE(Inspect(image).find("ends inside the game table"), std::string::npos);
}

// Two entries at one record of the same length as the one left without an
// entry: the records' lengths still add up to the packed resources, so
// only the entries' own addresses show the fault.
TEST(Inspect, EntriesSharingARecordAreAFault) {
    TempDir dir;
    gamewriter::Game game = clitest::SmallVersion2Game();
    game.resources.push_back({PICTURE, 1, Bytes{0xF0, 0x02, 0xFF}, 0, gamewriter::Storage::Plain});
    Bytes image = clitest::BuildImage(dir, {game});
    ASSERT_FALSE(image.empty());
    // The image must pass before it is changed. Otherwise the fault below could come from the
    // added picture and not from the shared record.
    ASSERT_EQ(Inspect(image), "");
    std::size_t pictures = OffsetOf(LE32At(image, AddressField(0, kPictureDir)));
    std::uint32_t first = LE32At(image, pictures);
    ASSERT_NE(first, 0u);
    // Entry 1 now holds the address of picture 0, and the record of picture 1 is left without an
    // entry.
    PutLE32At(image, pictures + 4, first);
    std::string output;
    EXPECT_EQ(Inspect(image, &output), "game 1: picture 1 at " + Hex(first) + " points at the record of picture 0 as well");
    // The resource counts must not be printed for a block whose directory checks failed.
    EXPECT_EQ(output.find("Resources:"), std::string::npos) << output;
}

// A build stopped at its second game that was written in place (to a
// device), or by a version of the tool that kept such images, leaves the
// header counting both games, the first block and an empty second entry.
TEST(Inspect, BuildStoppedAtSecondGameLeavesEmptyEntry) {
    TempDir dir;
    Bytes image = clitest::BuildImage(dir, {clitest::SmallVersion2Game(), clitest::SmallVersion2Game()});
    ASSERT_FALSE(image.empty());
    // The cut comes before the entry is cleared, because the place to cut is read from that very
    // entry.
    image.resize(OffsetOf(LE32At(image, AddressField(1, kBlockBase))));
    std::fill_n(image.begin() + 0x20020 + 80, 80, 0);
    EXPECT_NE(Inspect(image).find("game 2: the table entry is empty"), std::string::npos);
}

TEST(Inspect, DemoGamesImagePasses) {
    TempDir dir;
    Bytes image = clitest::BuildImage(dir, {gamewriter::DemoVersion2Game(), gamewriter::DemoVersion3Game()});
    ASSERT_FALSE(image.empty());
    std::string output;
    EXPECT_EQ(Inspect(image, &output), "") << output;
}

// Every real game folder must give an image that passes, alone and
// sixteen to an image: the reader and the writer agree on games with
// every oddity. A folder whose build ends in a fatal read error (a damaged
// object file, say) has no image to read and is left out.
TEST(Inspect, RealGameImagesPass) {
    std::filesystem::path games(ZEMRA_AGI_GAMES_DIR);
    // The real games are optional: without their list the test is reported as skipped, not as
    // passed.
    if (!std::filesystem::exists(games / "games.tsv")) GTEST_SKIP() << "no real game folders at " << games;
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(games))
        if (entry.is_directory()) folders.push_back(entry.path());
    // Directory order is unspecified. Sorting keeps the groups of sixteen the same from run to
    // run, so a failure can be repeated.
    std::sort(folders.begin(), folders.end());
    ASSERT_FALSE(folders.empty());
    TempDir dir;
    clitest::BuildInputs inputs(dir);
    std::string output = (dir.path() / "real.gba").string();

    // The return value tells only whether an image was built. A fault found by the inspector comes
    // back through the string together with true, so callers check both. Each build writes to the
    // same output path, and the image is read back before the next one starts.
    auto build = [&](const std::vector<GameSpec>& specs, std::string& fault) {
        clitest::NullProgress progress;
        const BuildResult result = BuildRom(inputs.interpreter, output, inputs.vocab, specs, progress);
        if (result.error) {
            fault = result.error->message();
            return false;
        }
        fault = Inspect(clitest::ReadBytes(output));
        return true;
    };

    std::vector<GameSpec> buildable;
    int leftOut = 0;
    for (const auto& path : folders) {
        std::string folder = path.string() + kPathSeparator;
        FolderDefaults defaults = DetectFolderDefaults(folder);
        GameSpec spec{defaults.profile, defaults.gameId, defaults.name, folder};
        std::string fault;
        // A folder that cannot be built alone is kept out of the groups below, where it would make
        // the whole group fail.
        if (!build({spec}, fault)) {
            ++leftOut;
            continue;
        }
        EXPECT_EQ(fault, "") << path;
        buildable.push_back(spec);
    }
    // A bound on the folders left out. Without it, a builder that failed on nearly everything
    // would leave nothing to inspect and still pass.
    EXPECT_LT(leftOut, 10) << "most real games should build";
    // Sixteen is the most an image holds. With 35 buildable games the groups are 0 to 15, 16 to 31
    // and 32 to 34; the min keeps the last one inside the vector.
    for (std::size_t first = 0; first < buildable.size(); first += 16) {
        std::vector<GameSpec> specs(buildable.begin() + static_cast<std::ptrdiff_t>(first),
                                    buildable.begin() + static_cast<std::ptrdiff_t>(std::min(first + 16, buildable.size())));
        std::string fault;
        // Each of these games was built alone before, so here a failed build is an error and not a
        // reason to skip.
        EXPECT_TRUE(build(specs, fault)) << fault;
        EXPECT_EQ(fault, "") << "games from " << specs.front().folder;
    }
}

}  // namespace
}  // namespace zemra
