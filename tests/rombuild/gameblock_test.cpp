/*
 * Checks how one game's block is laid out, using small resources and words built in memory instead
 * of a game folder. WriteBlock runs the layout and joins the packed records with the tables that
 * follow them, so the tests can read any console address back as a file offset. The expected
 * addresses are worked out by hand from section sizes and alignment. The last tests cover the
 * cartridge limit at 0x0A000000, both as plain arithmetic and through a whole layout.
 */
#include "rombuild/gameblock.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamewriter/gamewriter.h"
#include "rombuild/romtestsupport.h"

namespace zemra {
namespace {

using romtest::Bytes;
using romtest::LE32At;
using romtest::Slice;

// The block is written after an 80-byte table at file offset 0, so file
// offset f holds console address 0x08000000 + f as in a real image.
constexpr std::uint32_t kTableSize = 80;
// A multiple of 4, so the padding in these tests depends only on the section sizes.
constexpr std::uint32_t kFirstBlock = 0x08000000 + kTableSize;

// Result of one layout. When the block is refused, addresses is empty and file stays empty, while
// addressAfter is still set.
struct Written {
    std::optional<BlockAddresses> addresses;
    std::uint32_t addressAfter;
    Bytes file;
    std::uint32_t entryWord(int i) const {
        // Without addresses this returns a value that matches no expected address, so a comparison
        // fails instead of reading an empty optional.
        return addresses ? addresses->words()[static_cast<std::size_t>(i)] : 0xDEADBEEF;
    }
};

// The block laid out to start at `romAddress`, and when it fits the file
// as the image holds it from offset 0: zeros up to the block, the game's
// records, then the tables laid out after them.
Written WriteBlock(const GameData& resources, const WordData& words, std::uint32_t romAddress = kFirstBlock) {
    const std::size_t offset = romAddress - 0x08000000u;
    ImageBuffer tables(12345);  // restarted after the records, wherever it was
    // Leftover bytes that must not reach the block. If the layout kept them, the tables would
    // begin with 0xEE and sit three bytes too far on.
    tables.AppendFill(0xEE, 3);
    Written written;
    written.addresses = LayOutGameBlock(resources, words, offset, tables);
    written.addressAfter = tables.address();
    if (!written.addresses) return written;
    // The packed buffer goes in unchanged, so the zeros that align the directories have to come
    // from the tables buffer.
    written.file = romtest::Concat({Bytes(offset, 0), resources.packedBuffer});
    written.file.insert(written.file.end(), tables.bytes().begin(), tables.bytes().end());
    return written;
}

// A record as the image holds it: 0x1234 low byte first, the volume, a 16-bit size, then the data.
Bytes PackedRecord(std::uint8_t volume, const Bytes& data) {
    Bytes record = {0x34, 0x12, volume, static_cast<std::uint8_t>(data.size() & 0xFF),
                    static_cast<std::uint8_t>(data.size() >> 8)};
    record.insert(record.end(), data.begin(), data.end());
    return record;
}

void AddPacked(GameData& resources, ResourceKind kind, int number, std::uint8_t volume, const Bytes& data) {
    ResourceSlot& slot = resources.slotTable[kind][static_cast<std::size_t>(number)];
    // The offset must be taken before the record is appended. The order of AddPacked calls thus
    // decides where records lie.
    slot.offset = static_cast<std::uint32_t>(resources.packedBuffer.size());
    slot.volume = volume;
    Bytes record = PackedRecord(volume, data);
    resources.packedBuffer.insert(resources.packedBuffer.end(), record.begin(), record.end());
}

// Picture 0 at packed offset 0 and view 7 (18 bytes in all, so 2 bytes
// align the directories), 5 bytes of object names (3 bytes align the
// pointer table), no words.
std::unique_ptr<GameData> SmallResources() {
    auto resources = std::make_unique<GameData>();
    AddPacked(*resources, PICTURE, 0, 0, {0xF0, 0x01, 0xFF});
    AddPacked(*resources, VIEW, 7, VOLUME_LOOSE, {1, 2, 3, 4, 5});
    resources->inventoryNames = {'?', 0, 'a', 'b', 0};
    // Position 0 is a real name and must become the address of the name area. Entries left
    // untouched are expected to come out as 0.
    resources->inventoryNamePtrs[0] = 0;
    resources->inventoryNamePtrs[1] = 2;
    resources->inventoryNamePtrs[2] = -3;  // a damaged file's name before the area
    resources->inventoryRooms[1] = 5;
    resources->inventoryRooms[2] = 255;
    return resources;
}

TEST(GameBlockTest, SectionsOfAGameWithoutWordsOrMaps) {
    auto resources = SmallResources();
    WordData words;
    Written w = WriteBlock(*resources, words);
    ASSERT_TRUE(w.addresses);

    const std::uint32_t base = kFirstBlock;
    // Twenty bytes are 18 of records and 2 of alignment; each directory takes 256 * 4 = 1024.
    // Names take 5 + 3 bytes and the letter index 26 * 4 = 104. Without maps, bitmaps and
    // bitmapPtrs coincide. The whole block comes to 6536 bytes.
    const std::uint32_t logicDir = base + 20, pictureDir = logicDir + 1024, viewDir = pictureDir + 1024,
                        soundDir = viewDir + 1024, objectNames = soundDir + 1024, namePtrs = objectNames + 8,
                        rooms = namePtrs + 1024, wordList = rooms + 256, letterIndex = wordList + 4,
                        bitmaps = letterIndex + 104, bitmapPtrs = bitmaps, end = bitmapPtrs + 1024;
    const std::uint32_t expectedWords[12] = {base,     logicDir, pictureDir, viewDir,     soundDir, objectNames,
                                             namePtrs, rooms,    wordList,   letterIndex, bitmaps,  bitmapPtrs};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(w.entryWord(i), expectedWords[i]) << "address word " << i;
    EXPECT_EQ(w.addressAfter, end);
    const Bytes& f = w.file;
    auto at = [&](std::uint32_t address) { return romtest::OffsetOf(address); };

    EXPECT_EQ(Slice(f, at(base), 20), romtest::Concat({resources->packedBuffer, Bytes{0, 0}}));
    for (int j = 0; j < 256; ++j) {
        EXPECT_EQ(LE32At(f, at(logicDir) + 4 * j), 0u) << "logic " << j;
        // Picture 0 lies at packed offset 0 and must still get a nonzero address, so an empty slot
        // can't be told by its offset alone.
        EXPECT_EQ(LE32At(f, at(pictureDir) + 4 * j), j == 0 ? base : 0u) << "picture " << j;
        // View 7 follows picture 0, whose record takes 5 + 3 = 8 bytes.
        EXPECT_EQ(LE32At(f, at(viewDir) + 4 * j), j == 7 ? base + 8 : 0u) << "view " << j;
        EXPECT_EQ(LE32At(f, at(soundDir) + 4 * j), 0u) << "sound " << j;
    }
    EXPECT_EQ(Slice(f, at(objectNames), 8), (Bytes{'?', 0, 'a', 'b', 0, 0, 0, 0}));
    EXPECT_EQ(LE32At(f, at(namePtrs)), objectNames);
    EXPECT_EQ(LE32At(f, at(namePtrs) + 4), objectNames + 2);
    // The negative position is added as it stands and gives an address just before the names.
    EXPECT_EQ(LE32At(f, at(namePtrs) + 8), objectNames - 3);
    for (int i = 3; i < 256; ++i) ASSERT_EQ(LE32At(f, at(namePtrs) + 4 * i), 0u) << "object " << i;
    Bytes expectedRooms(256, 0);
    expectedRooms[1] = 5;
    expectedRooms[2] = 255;
    EXPECT_EQ(Slice(f, at(rooms), 256), expectedRooms);
    EXPECT_EQ(Slice(f, at(wordList), 4 + 104), Bytes(108, 0)) << "no words: 4 zero bytes and an empty index";
    EXPECT_EQ(Slice(f, at(bitmapPtrs), 1024), Bytes(1024, 0));
}

TEST(GameBlockTest, PackedResourcesOfAMultipleOfFourNeedNoAlignment) {
    auto resources = SmallResources();
    // Grows the 18 bytes to 20. A layout that padded even aligned data would put the directory at
    // 24.
    resources->packedBuffer.resize(20, 0xEE);
    WordData words;
    Written w = WriteBlock(*resources, words);
    EXPECT_EQ(w.entryWord(1), kFirstBlock + 20) << "20 bytes need no alignment";
}

TEST(GameBlockTest, WordListAndLetterIndexInTheBlock) {
    auto resources = SmallResources();
    WordData words;
    // The empty records end the list. The two of them produce a single closing zero, not one each.
    words.wordRecords = std::vector<WordRecord>{{3, "apple"}, {0x8007, "axe"}, {12, "bag"}, {0, ""}, {0, ""}};
    words.wordBitmapSize = 4;
    Written w = WriteBlock(*resources, words);
    const std::uint32_t wordList = w.entryWord(8), letterIndex = w.entryWord(9);
    EXPECT_EQ(wordList, w.entryWord(7) + 256);
    EXPECT_EQ(letterIndex, wordList + 28) << "25 bytes and 3 bytes of alignment";
    // "apple" takes 9 bytes and "axe" 7, a zero ends the letter a, "bag" takes 7 and a last zero
    // makes 25. The flagged number 0x8007 is stored as 07 80.
    const Bytes expected = {0x09, 0x03, 0x00, 'a',  'p',  'p',  'l', 'e', 0x00, 0x07, 0x07, 0x80, 'a', 'x',
                            'e',  0x00, 0x00, 0x07, 0x0C, 0x00, 'b', 'a', 'g',  0x00, 0x00, 0,    0,   0};
    EXPECT_EQ(Slice(w.file, romtest::OffsetOf(wordList), 28), expected);
    std::size_t index = romtest::OffsetOf(letterIndex);
    EXPECT_EQ(LE32At(w.file, index), wordList);
    // The letter b points at the record of "bag", past the zero at byte 16.
    EXPECT_EQ(LE32At(w.file, index + 4), wordList + 17);
    for (int letter = 2; letter < 26; ++letter) EXPECT_EQ(LE32At(w.file, index + 4 * letter), 0u);
    EXPECT_EQ(w.entryWord(10), letterIndex + 104);
}

TEST(GameBlockTest, EmptyWordTableGivesOneByteAndAnEmptyIndex) {
    auto resources = SmallResources();
    WordData words;
    // A word table that is present but has no words, unlike the missing one in the first test. It
    // gives one zero byte and three of alignment, so the index again starts 4 bytes on.
    words.wordRecords = std::vector<WordRecord>{{0, ""}, {0, ""}};
    Written w = WriteBlock(*resources, words);
    const std::uint32_t wordList = w.entryWord(8);
    EXPECT_EQ(w.entryWord(9), wordList + 4);
    EXPECT_EQ(Slice(w.file, romtest::OffsetOf(wordList), 108), Bytes(108, 0));
}

// Each map takes exactly the game's map size: a shorter one is filled
// with zeros, a longer one cut.
TEST(GameBlockTest, MapsOfLogicsZeroAndFiveWithThreeBytesEach) {
    auto resources = SmallResources();
    WordData words;
    words.wordRecords = std::vector<WordRecord>{{2, "bar"}, {8, "foo"}, {0, ""}};
    // This size sets the spacing of the maps: logics 0, 5 and 7 lie at 0, 3 and 6, whatever the
    // length of their own data.
    words.wordBitmapSize = 3;
    words.logicBitmaps[0] = Bytes{0x11, 0x22, 0x33};
    words.logicBitmaps[5] = Bytes{0x44, 0x55};
    words.logicBitmaps[7] = Bytes{0x66, 0x77, 0x88, 0x99};
    Written w = WriteBlock(*resources, words);

    const std::uint32_t bitmaps = w.entryWord(10), pointers = w.entryWord(11);
    EXPECT_EQ(bitmaps, w.entryWord(9) + 104);
    EXPECT_EQ(pointers, bitmaps + 12) << "9 bytes of maps and 3 of alignment";
    std::size_t at = romtest::OffsetOf(bitmaps);
    // Logic 5 gets one zero added and logic 7 loses 0x99. The last three zeros are alignment.
    EXPECT_EQ(Slice(w.file, at, 12), (Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0, 0x66, 0x77, 0x88, 0, 0, 0}));
    for (int j = 0; j < 256; ++j) {
        std::uint32_t expected = j == 0 ? bitmaps : j == 5 ? bitmaps + 3 : j == 7 ? bitmaps + 6 : 0u;
        EXPECT_EQ(LE32At(w.file, romtest::OffsetOf(pointers) + 4 * j), expected) << "logic " << j;
    }
    EXPECT_EQ(w.file.size(), romtest::OffsetOf(pointers + 1024));
}

TEST(GameBlockTest, BlockFitsCartridgeUpToItsLastByte) {
    struct Case {
        std::uint32_t base;
        // Held in 64 bits so that the last case keeps its full size. Cut to 32 bits it would be 0
        // and seem to fit.
        std::uint64_t size;
        bool fits;
    } cases[] = {
        {0x0A000000 - 8, 8, true},  // ends exactly at the limit
        {0x0A000000 - 8, 9, false},          {0x0A000000, 0, true},
        {0x08020070, 0x01FDFF90, true},      {0x08020070, 0x01FDFF91, false},
        {0x09000000, 0x100000000ull, false},  // sizes beyond 32 bits do not wrap
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlockFitsCartridge(c.base, c.size), c.fits) << std::hex << c.base << " + " << c.size;
}

TEST(GameBlockTest, BlockThatWouldEndPastTheCartridgeIsRefused) {
    auto resources = SmallResources();
    WordData words;
    // The size measured at the first block holds for the later bases too, because all of them are
    // multiples of 4 and need the same padding.
    const std::uint32_t size = WriteBlock(*resources, words).addressAfter - kFirstBlock;
    {
        // Ends exactly at 0x0A000000: still inside.
        Written w = WriteBlock(*resources, words, 0x0A000000 - size);
        ASSERT_TRUE(w.addresses);
        EXPECT_EQ(w.addressAfter, 0x0A000000u);
        EXPECT_EQ(w.entryWord(0), 0x0A000000 - size);
    }
    // Moving the base by 4 keeps the alignment, so the block has the same size and ends 4 bytes
    // past the limit.
    EXPECT_FALSE(WriteBlock(*resources, words, 0x0A000000 - size + 4).addresses);
    // Records alone that reach past the cartridge.
    resources->packedBuffer.resize(0x2000000, 0xEE);
    EXPECT_FALSE(WriteBlock(*resources, words, 0x08020000).addresses);
}

}  // namespace
}  // namespace zemra
