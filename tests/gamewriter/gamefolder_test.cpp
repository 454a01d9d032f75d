// Whole game folders written by the writer and read back by the game
// reading stages: directories, volume scan and packing, object file, word
// list and version detection must all find what was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "addgame/core/detectversion.h"
#include "agiread/gamefiles.h"
#include "agiread/profiles.h"
#include "agiread/readgame.h"
#include "files/inputfile.h"
#include "gamewriter/demogames.h"
#include "gamewriter/gamewriter.h"
#include "support/tempdir.h"
#include "wordusage/gamewords.h"

namespace zemra::gamewriter {
namespace {

using testsupport::TempDir;

// Rows for ProfileAt, which must agree with the major version of the game that is written.
constexpr int kCommonV2 = 1;
constexpr int kCommonV3 = 4;

// A read fault is reported but does not stop the test, and the bytes may then be empty. Callers
// that slice the result therefore assert its size first.
Bytes FileBytes(const std::filesystem::path& path) {
    Bytes bytes;
    EXPECT_EQ(ReadInputFile(path.string(), UINT64_MAX, bytes), InputFault::NONE) << path;
    return bytes;
}

// Compares names with their case as stored, so a test can tell "vol.0" from "VOL.0" even where the
// system treats them as one file.
std::set<std::string> FileNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The game read back as a build reads it.
GameData ReadBack(const GameSpec& spec) {
    // The reading state is dropped on return; the tests look only at the resources.
    GameReading reading;
    return ReadGame(spec, reading);
}

// Returns a reference into resources, which must outlive it.
const ResourceSlot& Slot(const GameData& resources, ResourceKind kind, int number) {
    return resources.slotTable[kind][number];
}

// The packed record of a slot: its volume byte and its data.
struct Record {
    // Holds the volume number, with 0x80 added for a picture stored as nibbles.
    std::uint8_t volumeFlags = 0;
    Bytes data;
};

// Reads the five bytes before the data in the packed buffer: 0x34, 0x12, the volume byte and the
// length, low byte first. The two mark bytes stand the other way round than in the volume files,
// which begin with 0x12 0x34.
Record PackedRecord(const GameData& resources, ResourceKind kind, int number) {
    const ResourceSlot& slot = Slot(resources, kind, number);
    const Bytes& packed = resources.packedBuffer;
    EXPECT_TRUE(slot.present());
    EXPECT_LE(std::size_t{slot.offset} + 5, packed.size());
    // Repeats the two checks above because EXPECT carries on after a failure. Without this return
    // the reads below could leave the buffer.
    if (!slot.present() || std::size_t{slot.offset} + 5 > packed.size()) return {};
    EXPECT_EQ(packed[slot.offset], 0x34);
    EXPECT_EQ(packed[slot.offset + 1], 0x12);
    std::size_t length = packed[slot.offset + 3] | (packed[slot.offset + 4] << 8);
    std::size_t begin = slot.offset + 5;
    EXPECT_LE(begin + length, packed.size());
    // Keeps the copy inside the buffer when the length is wrong; the subtraction cannot wrap, as
    // offset + 5 was checked against the size.
    length = std::min(length, packed.size() - begin);
    return {packed[slot.offset + 2], Bytes(packed.begin() + begin, packed.begin() + begin + length)};
}

// Every resource of the game comes back with its data as the interpreter
// uses it, and nothing else is present.
void ExpectResourcesReadBack(const Game& game, const GameData& resources) {
    // Collects each kind and number that was written, so the loops at the end can require all
    // other slots to be empty.
    std::set<std::pair<int, int>> written;
    for (const Resource& resource : game.resources) {
        SCOPED_TRACE(LooseFileName(resource.kind, resource.number));
        written.emplace(resource.kind, resource.number);
        const ResourceSlot& slot = Slot(resources, resource.kind, resource.number);
        // A failed ASSERT leaves only this function; the test that called it goes on.
        ASSERT_TRUE(slot.present());
        // A resource in a file of its own is marked as loose, and the volume given in the game
        // does not come back.
        EXPECT_EQ(slot.volume, resource.storage == Storage::Loose ? VOLUME_LOOSE : resource.volume);
        Record record = PackedRecord(resources, resource.kind, resource.number);
        // The game holds clear, expanded data, so this equality proves that compression, nibble
        // packing and message encryption have all been undone.
        EXPECT_EQ(record.data, resource.data);
        std::uint8_t flags = resource.storage == Storage::Loose ? 0 : resource.volume;
        // A nibble-packed picture on volume 1 gives 0x81. LZW leaves no trace in this byte.
        if (resource.storage == Storage::Nibble) flags |= 0x80;
        EXPECT_EQ(record.volumeFlags, flags);
    }
    for (int kind = 0; kind < kResourceKinds; ++kind) {
        for (int number = 0; number < kSlotsPerKind; ++number) {
            if (!written.count({kind, number})) {
                EXPECT_FALSE(resources.slotTable[kind][number].present()) << kind << "." << number;
            }
        }
    }
}

// The bytes after 0xF0 and 0xF2 are 1, 4 and 14, all below 16, so the same picture can be stored
// plain or as nibbles.
Bytes SmallPicture() { return {0xF0, 0x01, 0xF6, 0, 0, 159, 167, 0xF2, 0x04, 0xF8, 80, 80, 0xF0, 0x0E, 0xFF}; }

Game Version2Game() {
    Game game;
    game.major = 2;
    // The fields are kind, number, clear data, volume and storage. Logic 1, picture 0 and views 0
    // to 2 are left out so that the directories need empty entries.
    game.resources = {
        {LOGIC, 0, LogicBuilder().said({2}).call(2).returns().message("Hello there").build(), 0, Storage::Plain},
        {LOGIC, 2, LogicBuilder().call(0).returns().message("from the loose file").build(), 1, Storage::Loose},
        {PICTURE, 1, SmallPicture(), 0, Storage::Plain},
        {VIEW, 3, {1, 1, 0, 0, 0}, 1, Storage::Plain},
        {SOUND, 0, {8, 0, 8, 0, 8, 0, 8, 0, 0xFF, 0xFF}, 0, Storage::Plain},
    };
    return game;
}

TEST(WriteGameFolder, Version2ReadsBackThroughTheReaders) {
    TempDir dir;
    Game game = Version2Game();
    WriteGameFolder(game, dir.path());
    GameData resources = ReadBack({ProfileAt(kCommonV2), "", "t", dir.folder()});
    ExpectResourcesReadBack(game, resources);
    // The loose file is packed first, ahead of every volume resource.
    EXPECT_EQ(Slot(resources, LOGIC, 2).offset, 0u);
}

TEST(WriteGameFolder, Version2DirectoriesAndVolumeHeaders) {
    TempDir dir;
    Game game = Version2Game();
    WriteGameFolder(game, dir.path());
    EXPECT_EQ(FileNames(dir.path()),
              (std::set<std::string>{"logdir", "picdir", "viewdir", "snddir", "vol.0", "vol.1", "logic.002", "object",
                                     "words.tok"}));
    // Entry i is resource i; empty entries 0xFF 0xFF 0xFF; as long as the highest number needs.
    Bytes logic0 = EncryptLogicMessages(game.resources[0].data);
    // Picture 1 follows logic 0 in vol.0, behind a 5-byte header and the logic's data. That sum is
    // below 256, so the last byte of the directory entry can hold all of the offset.
    auto picture1At = static_cast<std::uint8_t>(5 + logic0.size());
    // Logic 2 is loose but still has an entry, with volume 1 in the high four bits and offset 0.
    // Logic 1 does not exist and is filled with 0xFF.
    EXPECT_EQ(FileBytes(dir.path() / "logdir"), (Bytes{0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x10, 0x00, 0x00}));
    EXPECT_EQ(FileBytes(dir.path() / "picdir"), (Bytes{0xFF, 0xFF, 0xFF, 0x00, 0x00, picture1At}));
    // View 3 is the highest, so four entries of 3 bytes are needed.
    EXPECT_EQ(FileBytes(dir.path() / "viewdir").size(), 12u);

    Bytes volume0 = FileBytes(dir.path() / "vol.0");
    // Two mark bytes, the volume, then the length, low byte first. Encryption does not change the
    // length of a logic.
    Bytes header = {0x12, 0x34, 0x00, static_cast<std::uint8_t>(logic0.size()), 0x00};
    ASSERT_GE(volume0.size(), 5 + logic0.size());
    EXPECT_EQ(Bytes(volume0.begin(), volume0.begin() + 5), header);
    EXPECT_EQ(Bytes(volume0.begin() + 5, volume0.begin() + 5 + logic0.size()), logic0);  // text stored encrypted
    // The loose logic's own file holds its data alone, text encrypted too.
    EXPECT_EQ(FileBytes(dir.path() / "logic.002"), EncryptLogicMessages(game.resources[1].data));
}

TEST(WriteGameFolder, AKindWithoutResourcesHasAnEmptyDirectory) {
    TempDir dir;
    Game game;
    game.resources = {{PICTURE, 0, SmallPicture(), 0, Storage::Plain}};
    WriteGameFolder(game, dir.path());
    // FileBytes also expects the read to succeed, so the file has to exist with no bytes in it; a
    // missing directory file would fail here.
    EXPECT_TRUE(FileBytes(dir.path() / "logdir").empty());
    EXPECT_TRUE(FileBytes(dir.path() / "snddir").empty());
    EXPECT_EQ(FileBytes(dir.path() / "picdir"), (Bytes{0x00, 0x00, 0x00}));
}

Game Version3Game(const std::string& id) {
    Game game;
    game.major = 3;
    game.gameId = id;
    // Mixes the storage forms over both volumes. An LZW logic keeps its messages in clear inside
    // the compressed data, while a plain one has them encrypted, and both must read back the same.
    game.resources = {
        {LOGIC, 0, LogicBuilder().said({2, 3}).call(1).returns().message("compressed, in clear").build(), 0,
         Storage::Lzw},
        {LOGIC, 1, LogicBuilder().said({4}).returns().message("stored plain, encrypted").build(), 1, Storage::Plain},
        {PICTURE, 1, SmallPicture(), 1, Storage::Nibble},
        {PICTURE, 2, SmallPicture(), 0, Storage::Plain},
        {VIEW, 0, Bytes(200, 0x42), 0, Storage::Lzw},
        {SOUND, 4, {8, 0, 8, 0, 8, 0, 8, 0, 0xFF, 0xFF}, 1, Storage::Loose},
    };
    return game;
}

TEST(WriteGameFolder, Version3ReadsBackThroughTheReaders) {
    TempDir dir;
    Game game = Version3Game("DQ");
    WriteGameFolder(game, dir.path());
    // Version 3 has one directory for all kinds. The ID goes before the directory and volume names
    // but not before the loose file.
    EXPECT_EQ(FileNames(dir.path()),
              (std::set<std::string>{"DQdir", "DQvol.0", "DQvol.1", "sound.004", "object", "words.tok"}));
    ExpectResourcesReadBack(game, ReadBack({ProfileAt(kCommonV3), "DQ", "t", dir.folder()}));
}

TEST(WriteGameFolder, Version3WithoutIdUsesDirsAndPlainVolumeNames) {
    TempDir dir;
    Game game = Version3Game("");
    WriteGameFolder(game, dir.path());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "dirs"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "vol.0"));
    ExpectResourcesReadBack(game, ReadBack({ProfileAt(kCommonV3), "", "t", dir.folder()}));
}

TEST(WriteGameFolder, Version3CombinedDirectoryAndSevenByteHeaders) {
    TempDir dir;
    Game game = Version3Game("DQ");
    WriteGameFolder(game, dir.path());
    Bytes directory = FileBytes(dir.path() / "DQdir");
    // Starts of the four kinds, then their entries: 2 logics, 3 pictures, 1 view, 5 sounds.
    ASSERT_EQ(directory.size(), 8u + 3 * (2 + 3 + 1 + 5));
    // Each start is the one before plus 3 bytes per entry: 8, then 14 after 2 logics, 23 after 3
    // pictures and 26 after 1 view. Starts are stored low byte first.
    EXPECT_EQ(Bytes(directory.begin(), directory.begin() + 8), (Bytes{8, 0, 14, 0, 23, 0, 26, 0}));
    EXPECT_EQ(Bytes(directory.begin() + 8, directory.begin() + 14), (Bytes{0x00, 0x00, 0x00, 0x10, 0x00, 0x00}));

    // The logic is compressed from its clear data; encrypting the messages first would give
    // different bytes.
    Bytes lzw = EncodeLzw(game.resources[0].data);
    std::size_t length = game.resources[0].data.size();
    Bytes volume0 = FileBytes(dir.path() / "DQvol.0");
    ASSERT_GE(volume0.size(), 7u);
    // The header holds two lengths: first the expanded one, then the one stored in the volume,
    // both low byte first.
    EXPECT_EQ(Bytes(volume0.begin(), volume0.begin() + 7),
              (Bytes{0x12, 0x34, 0x00, static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                     static_cast<std::uint8_t>(lzw.size()), static_cast<std::uint8_t>(lzw.size() >> 8)}));
    // The nibble-packed picture follows logic 1 in DQvol.1 and marks its volume byte.
    std::size_t picture1At = 7 + game.resources[1].data.size();
    // The pictures start at 14 and picture 1 is the second entry, so it lies at 17. The 0x10 is
    // volume 1 with no sign of the packing, which only the volume header shows.
    EXPECT_EQ(Bytes(directory.begin() + 17, directory.begin() + 20),
              (Bytes{0x10, 0x00, static_cast<std::uint8_t>(picture1At)}));
    Bytes volume1 = FileBytes(dir.path() / "DQvol.1");
    ASSERT_GE(volume1.size(), picture1At + 3);
    // Volume 1 with 0x80 added.
    EXPECT_EQ(volume1[picture1At + 2], 0x81);
}

// An encoded form exactly as long as the data would be copied as it is by
// the readers; the writer lengthens it so that it is expanded.
TEST(WriteGameFolder, EncodedFormsNeverStoreTheirOwnLength) {
    Bytes sixAs(6, 'A');
    // Asserts the precondition: should the encoder one day give another length for this input, the
    // test stops here and does not pass without testing anything.
    ASSERT_EQ(EncodeLzw(sixAs).size(), sixAs.size());
    // The byte 0xF0, the nibble 5 and the byte 0xFF make two and a half bytes, which still fill
    // three, the same as the data.
    Bytes oneColour = {0xF0, 0x05, 0xFF};
    ASSERT_EQ(PackPictureNibbles(oneColour).size(), oneColour.size());

    TempDir dir;
    Game game;
    game.major = 3;
    game.gameId = "EQ";
    game.resources = {{VIEW, 0, sixAs, 0, Storage::Lzw}, {PICTURE, 0, oneColour, 0, Storage::Nibble}};
    WriteGameFolder(game, dir.path());
    Bytes volume = FileBytes(dir.path() / "EQvol.0");
    ASSERT_GE(volume.size(), 7u);
    // Bytes 3 and 4 are the expanded length and bytes 5 and 6 the stored one. This looks at the
    // first record only; the read-back below covers both resources.
    EXPECT_NE(volume[5] | (volume[6] << 8), volume[3] | (volume[4] << 8));
    ExpectResourcesReadBack(game, ReadBack({ProfileAt(kCommonV3), "EQ", "t", dir.folder()}));
}

TEST(WriteGameFolder, UpperCaseNamesAsDosGamesHaveThem) {
    TempDir v2;
    Game game2 = Version2Game();
    game2.upperCaseNames = true;
    game2.agidataVersion = "2.917";
    WriteGameFolder(game2, v2.path());
    EXPECT_EQ(FileNames(v2.path()), (std::set<std::string>{"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR", "VOL.0", "VOL.1",
                                                          "LOGIC.002", "OBJECT", "WORDS.TOK", "AGIDATA.OVL"}));
    ExpectResourcesReadBack(game2, ReadBack({ProfileAt(kCommonV2), "", "t", v2.folder()}));

    TempDir v3;
    // The ID is given in lower case but written as KQ4. Reading back with "kq4" shows that the
    // files are found although the case differs.
    Game game3 = Version3Game("kq4");
    game3.upperCaseNames = true;
    WriteGameFolder(game3, v3.path());
    EXPECT_EQ(FileNames(v3.path()),
              (std::set<std::string>{"KQ4DIR", "KQ4VOL.0", "KQ4VOL.1", "SOUND.004", "OBJECT", "WORDS.TOK"}));
    ExpectResourcesReadBack(game3, ReadBack({ProfileAt(kCommonV3), "kq4", "t", v3.folder()}));
}

TEST(WriteGameFolder, AgidataCarriesTheVersionTheDetectorFinds) {
    struct Case {
        const char* version;
        int row;
    };
    for (Case c : {Case{"2.917", 1}, Case{"2.272", 0}, Case{"3.002.086", 3}, Case{"3.002.149", 4}}) {
        TempDir dir;
        Game game;
        game.agidataVersion = c.version;
        WriteGameFolder(game, dir.path());
        // Compares pointers, so the detector must return the same row of the profile table and not
        // merely an equal one.
        EXPECT_EQ(DetectVersion((dir.path() / "agidata.ovl").string()), ProfileAt(c.row)) << c.version;
    }
    // Without a version there is no agidata.ovl.
    TempDir dir;
    // The default game has an empty version text and no resources, and it can still be written.
    WriteGameFolder(Game{}, dir.path());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "agidata.ovl"));
}

TEST(WriteGameFolder, RefusesWhatTheFilesCannotHold) {
    auto with = [](int major, Resource resource) {
        Game game;
        game.major = major;
        game.resources = {resource};
        return game;
    };
    // Each case is one step outside what a field can hold: numbers end at 255, volumes at 15
    // because they have four bits, and the data at 65535 because its length has two bytes.
    std::vector<std::pair<const char*, Game>> refused = {
        {"LZW in version 2", with(2, {LOGIC, 0, {0, 0}, 0, Storage::Lzw})},
        {"nibbles in version 2", with(2, {PICTURE, 0, {0xFF}, 0, Storage::Nibble})},
        {"number 256", with(2, {VIEW, 256, {1}, 0, Storage::Plain})},
        {"number -1", with(2, {VIEW, -1, {1}, 0, Storage::Plain})},
        {"volume 16", with(2, {VIEW, 0, {1}, 16, Storage::Plain})},
        {"64 KB of data", with(3, {SOUND, 0, Bytes(65536, 0), 0, Storage::Plain})},
        {"major 4", with(4, {SOUND, 0, {1}, 0, Storage::Plain})},
        {"a colour that is no nibble", with(3, {PICTURE, 0, {0xF0, 0x20}, 0, Storage::Nibble})},
    };
    // The resource is valid here and only the word is wrong, so the words too have to be checked
    // before the first file is created.
    Game badWord = with(2, {VIEW, 0, {1}, 0, Storage::Plain});
    badWord.words = {{"Apple", 3}};
    refused.emplace_back("a word outside a to z", badWord);
    // A fresh folder for each case, so that a file left behind is blamed on the right one.
    for (const auto& [what, game] : refused) {
        TempDir dir;
        EXPECT_THROW(WriteGameFolder(game, dir.path()), std::invalid_argument) << what;
        EXPECT_TRUE(FileNames(dir.path()).empty()) << what << ": nothing is written";
    }
    // Same kind and number on different volumes: a directory has one entry per number, so one of
    // the two could not be found again.
    Game twice = with(2, {VIEW, 1, {1}, 0, Storage::Plain});
    twice.resources.push_back({VIEW, 1, {2}, 1, Storage::Plain});
    TempDir dir;
    EXPECT_THROW(WriteGameFolder(twice, dir.path()), std::invalid_argument);
}

// ---- The bundled demo games -------------------------------------------------

struct DemoCase {
    const char* name;
    // A function and not a finished game, so each game is built inside its test and not when the
    // cases are registered.
    Game (*make)();
    int profileRow;
    const char* gameId;
    friend void PrintTo(const DemoCase& c, std::ostream* out) { *out << c.name; }
};

class DemoGame : public testing::TestWithParam<DemoCase> {};

// Takes one bundled game through version detection, reading, objects and the word list. The folder
// is written once and all stages work on that same copy.
TEST_P(DemoGame, GoesThroughEveryReadingStage) {
    const DemoCase& demo = GetParam();
    Game game = demo.make();
    TempDir dir;
    WriteGameFolder(game, dir.path());
    GameSpec spec{ProfileAt(demo.profileRow), demo.gameId, demo.name, dir.folder()};

    // Detection has to give the profile used for reading below; otherwise the game would be read
    // by the rules of another version.
    EXPECT_EQ(DetectVersion(ResolveGameFile(spec.folder, "agidata.ovl")), spec.profile);

    GameData resources = ReadBack(spec);
    ExpectResourcesReadBack(game, resources);
    std::set<int> volumes;
    for (const Resource& resource : game.resources) volumes.insert(resource.volume);
    // The demos must spread over two volumes, so that a reader that looks only at volume 0 does
    // not pass.
    EXPECT_EQ(volumes, (std::set<int>{0, 1}));

    // The last object must be there and the entry after it must not. The game needs at least one
    // object, or the subtraction would wrap.
    EXPECT_TRUE(resources.inventoryNamePtrs[game.objects.size() - 1].has_value());
    EXPECT_FALSE(resources.inventoryNamePtrs[game.objects.size()].has_value());

    const WordData words = BuildGameWords(resources, {0});
    ASSERT_TRUE(words.wordRecords.has_value());
    // Counts up to the record with number 0 that ends the list, and stops at the size if there is
    // none.
    std::size_t records = 0;
    while (records < words.wordRecords->size() && (*words.wordRecords)[records].number != 0) ++records;
    EXPECT_GE(records, 15u);
    EXPECT_LT(records, game.words.size());  // synonyms share records

    // Logic 0 tests words itself and reaches the others through call and call.v.
    for (int logic = 0; logic < 4; ++logic) EXPECT_TRUE(words.logicBitmaps[logic].has_value()) << "logic " << logic;
}

// The last argument names each test after its case. GoogleTest allows only letters, digits and
// underscores there, so the names of the cases have to keep to them.
INSTANTIATE_TEST_SUITE_P(Bundled, DemoGame,
                         testing::Values(DemoCase{"demo2", DemoVersion2Game, kCommonV2, ""},
                                         DemoCase{"demo3", DemoVersion3Game, kCommonV3, "DQ"}),
                         [](const testing::TestParamInfo<DemoCase>& info) { return std::string(info.param.name); });

TEST(DemoGames, Version3DemoUsesEveryStorageForm) {
    std::set<Storage> forms;
    // The loop refers to a member of the returned game, which keeps that whole temporary alive
    // until the loop ends.
    for (const Resource& resource : DemoVersion3Game().resources) forms.insert(resource.storage);
    // The set must match exactly, so a loose resource added to this demo fails here. The loose
    // form is left to the version 2 demo.
    EXPECT_EQ(forms, (std::set<Storage>{Storage::Plain, Storage::Lzw, Storage::Nibble}));
    std::set<Storage> looseInV2;
    for (const Resource& resource : DemoVersion2Game().resources) looseInV2.insert(resource.storage);
    EXPECT_TRUE(looseInV2.count(Storage::Loose));
}

}  // namespace
}  // namespace zemra::gamewriter
