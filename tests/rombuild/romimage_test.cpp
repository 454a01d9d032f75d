/*
 * Checks, byte by byte, the fixed front part of the image and the buffer it is built in. That part
 * is the given image padded with 0xFF to 0x20000, a 32 byte header there, and from 0x20020 one 80
 * byte table entry per game. The shell has to be written first, because it reserves the table as
 * zeros; entries then overwrite their slots while game blocks are appended behind. The literal
 * offsets in these tests follow from those sizes and change together with the layout.
 */
#include "rombuild/romimage.h"

#include <gtest/gtest.h>

#include <string>

#include "rombuild/romtestsupport.h"

namespace zemra {
namespace {

using romtest::Bytes;
using romtest::LE32At;
using romtest::ReadBytes;

const char kSignature[] = "ZEMRA 1.0 '''TOLVEN'''";

// Within 256 bytes no value repeats, as 7 is odd, and each further 256 bytes is shifted by one. A
// copy displaced by a whole page therefore fails the comparison too: byte 0 is 0 but byte 256 is
// 1.
Bytes PatternImage(std::size_t length) {
    Bytes image(length);
    for (std::size_t i = 0; i < length; ++i) image[i] = static_cast<std::uint8_t>((i * 7 + i / 256) & 0xFF);
    return image;
}

struct ShellCase {
    std::size_t imageLength;
    int games;
    // Console address just past the table, 0x08000000 + 0x20020 + 80 * games; for 16 games the
    // table takes 0x500 bytes, giving 0x08020520.
    std::uint32_t firstBlock;
};

class ImageShellTest : public ::testing::TestWithParam<ShellCase> {};

TEST_P(ImageShellTest, CopiesFillsAndWritesHeaderAndZeroedTable) {
    const ShellCase& c = GetParam();
    Bytes image = PatternImage(c.imageLength);
    ImageBuffer out;
    WriteImageShell(out, image, c.games);
    EXPECT_EQ(out.address(), c.firstBlock);

    const Bytes bytes(out.bytes().begin(), out.bytes().end());
    // Asserted, not merely expected, since the checks below index up to the end of the table.
    ASSERT_EQ(bytes.size(), 0x20020u + 80u * static_cast<unsigned>(c.games));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), bytes.begin()));
    // A full image of 0x20000 bytes leaves this loop nothing to check; an empty one makes the
    // whole area fill bytes.
    for (std::size_t i = c.imageLength; i < 0x20000; ++i) ASSERT_EQ(bytes[i], 0xFF) << "fill byte " << i;

    Bytes header = romtest::Slice(bytes, 0x20000, 32);
    EXPECT_EQ(std::string(header.begin(), header.begin() + 22), kSignature);
    EXPECT_EQ(header[22], 0);
    EXPECT_EQ(header[23], 0);
    EXPECT_EQ(header[24], c.games);
    for (int i = 25; i < 32; ++i) EXPECT_EQ(header[i], 0) << "reserved byte " << i;
    for (std::size_t i = 0x20020; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << "table byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ImageShellTest,
                         ::testing::Values(ShellCase{131072, 1, 0x08020070},  // no fill at all
                                           ShellCase{100000, 1, 0x08020070},  // 31072 fill bytes
                                           ShellCase{100000, 16, 0x08020520}, ShellCase{0, 3, 0x08020110},
                                           ShellCase{1, 2, 0x080200C0}));

GameSpec Spec(int row, const std::string& name) {
    GameSpec spec;
    spec.profile = ProfileAt(row);
    spec.name = name;
    spec.folder = "/nowhere/";
    return spec;
}

// Gives the twelve addresses different values whose bytes also differ from step to step, so
// exchanged words or bytes show up. From 0x08020070 the second word is 0x09040374.
BlockAddresses CountingAddresses(std::uint32_t first) {
    BlockAddresses a;
    std::uint32_t* words[] = {&a.blockBase, &a.logicDir,    &a.pictureDir,     &a.viewDir,
                              &a.soundDir,  &a.objectNames, &a.objectNamePtrs, &a.objectRooms,
                              &a.wordList,  &a.letterIndex, &a.wordBitmaps,    &a.wordBitmapPtrs};
    for (std::uint32_t i = 0; i < 12; ++i) *words[i] = first + i * 0x01020304u;
    return a;
}

// Writes the shell for `games` games, then the given entries with a few
// block bytes after each, as the block writer does.
Bytes WriteEntries(int games, const std::vector<GameSpec>& specs, const std::vector<BlockAddresses>& addresses) {
    // Needs one address set per spec and no more specs than `games`, or an entry would lie outside
    // the reserved table.
    ImageBuffer out;
    WriteImageShell(out, Bytes(16, 'I'), games);
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const std::size_t before = out.size();
        WriteGameTableEntry(out, static_cast<int>(i), specs[i], addresses[i]);
        EXPECT_EQ(out.size(), before) << "the entry is not appended";
        // Stands in for a game's block; its last byte is the entry index, which shows the order in
        // which blocks were appended.
        const std::uint8_t marker[4] = {0xB0, 0xB1, 0xB2, static_cast<std::uint8_t>(i)};
        out.Append(marker, 4);
    }
    return Bytes(out.bytes().begin(), out.bytes().end());
}

TEST(GameTableEntryTest, HoldsMagicVersionNameAndAddresses) {
    BlockAddresses addresses = CountingAddresses(0x08020070);
    Bytes bytes = WriteEntries(1, {Spec(1, "King's Quest 1")}, {addresses});
    ASSERT_EQ(bytes.size(), 0x20070u + 4u);
    // The 80 bytes are 3 of magic, 3 of version, 26 of name and 12 words of 4 bytes starting at
    // 32.
    Bytes entry = romtest::Slice(bytes, 0x20020, 80);
    const Bytes head = {'A', 'G', 'i', 0x02, 0x17, 0x09};
    EXPECT_EQ(romtest::Slice(entry, 0, 6), head);
    Bytes name = romtest::Slice(entry, 6, 26);
    Bytes expectedName(26, 0);
    std::string text = "King's Quest 1";
    std::copy(text.begin(), text.end(), expectedName.begin());
    EXPECT_EQ(name, expectedName);
    auto words = addresses.words();
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(LE32At(entry, 32 + 4 * i), words[i]) << "address word " << i;
    EXPECT_EQ(romtest::Slice(bytes, 0x20070, 4), (Bytes{0xB0, 0xB1, 0xB2, 0}));
}

TEST(GameTableEntryTest, VersionBytesComeFromTheProfile) {
    struct Case {
        int row;
        Bytes bytes;
    } cases[] = {{0, {2, 0x72, 0x02}}, {2, {2, 0x17, 0x09}}, {3, {3, 0x86, 0x20}}, {5, {3, 0x49, 0x21}}};
    for (const Case& c : cases) {
        Bytes bytes = WriteEntries(1, {Spec(c.row, "x")}, {BlockAddresses{}});
        // The version bytes follow the three magic bytes, hence 0x20020 + 3.
        EXPECT_EQ(romtest::Slice(bytes, 0x20023, 3), c.bytes) << "profile row " << c.row;
    }
}

TEST(GameTableEntryTest, NameFieldIsAlwaysTwentySixBytesWithTerminator) {
    struct Case {
        std::string name;
        std::string stored;
    } cases[] = {
        {"A", "A"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWXY"},     // 25: the terminator fills the field
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ12", "ABCDEFGHIJKLMNOPQRSTUVWXY"},  // longer names are cut, not spilled
        {"", ""},
    };
    for (const Case& c : cases) {
        BlockAddresses addresses = CountingAddresses(0x08020070);
        Bytes bytes = WriteEntries(1, {Spec(1, c.name)}, {addresses});
        Bytes field = romtest::Slice(bytes, 0x20026, 26);
        Bytes expected(26, 0);
        std::copy(c.stored.begin(), c.stored.end(), expected.begin());
        EXPECT_EQ(field, expected) << c.name;
        // The first address word starts right behind the name field, at 0x20020 + 32, so a name
        // that ran over would show here.
        EXPECT_EQ(LE32At(bytes, 0x20040), addresses.blockBase) << c.name;
    }
}

TEST(GameTableEntryTest, EntriesFillInOrderAndUnfilledOnesStayZero) {
    Bytes bytes = WriteEntries(3, {Spec(1, "first"), Spec(4, "second")},
                               {CountingAddresses(0x08020110), CountingAddresses(0x08030000)});
    EXPECT_EQ(bytes[0x20018], 3) << "the header counts every game of the list";
    EXPECT_EQ(std::string(bytes.begin() + 0x20026, bytes.begin() + 0x2002B), "first");
    EXPECT_EQ(std::string(bytes.begin() + 0x20076, bytes.begin() + 0x2007C), "second");
    EXPECT_EQ(LE32At(bytes, 0x20070 + 32), 0x08030000u);
    // Two of three slots are filled; the third runs from 0x20020 + 2 * 80 = 0x200C0 to the first
    // block at 0x20110.
    for (std::size_t i = 0x200C0; i < 0x20110; ++i) ASSERT_EQ(bytes[i], 0) << "third entry byte " << i;
    EXPECT_EQ(romtest::Slice(bytes, 0x20110, 8), (Bytes{0xB0, 0xB1, 0xB2, 0, 0xB0, 0xB1, 0xB2, 1}));
}

TEST(ImageBufferTest, IntegersLeastSignificantByteFirstAndAlignmentByZeros) {
    ImageBuffer out;
    out.AppendLE32(0x12345678);
    out.AppendFill(0xAA, 1);
    EXPECT_EQ(out.address(), 0x08000005u);
    out.Align();
    EXPECT_EQ(out.address(), 0x08000008u);
    // Already on a multiple of 4, so this second call must add nothing.
    out.Align();
    EXPECT_EQ(Bytes(out.bytes().begin(), out.bytes().end()), (Bytes{0x78, 0x56, 0x34, 0x12, 0xAA, 0, 0, 0}));
}

// A piece laid out after others: addresses and alignment follow the file
// offset it starts at, and restarting it keeps nothing of what it held.
TEST(ImageBufferTest, PieceAtAnOffsetAlignsOnTheFileAndRestartsEmpty) {
    ImageBuffer out(0x20023);
    EXPECT_EQ(out.address(), 0x08020023u);
    out.Align();
    EXPECT_EQ(out.size(), 1u) << "0x20023 is one byte short of a multiple of 4";
    out.AppendLE32(0xA1B2C3D4);
    EXPECT_EQ(out.end(), 0x20028u);
    *out.at(0x20024) = 0x11;
    // `at` takes a file offset, not an index into the piece: 0x20024 is index 1, the low byte 0xD4
    // of the value, which became 0x11.
    EXPECT_EQ(Bytes(out.bytes().begin(), out.bytes().end()), (Bytes{0, 0x11, 0xC3, 0xB2, 0xA1}));
    out.Restart(0x30002);
    EXPECT_EQ(out.size(), 0u);
    // 0x30002 needs two zeros to reach 0x30004.
    out.Align();
    EXPECT_EQ(out.address(), 0x08030004u);
}

}  // namespace
}  // namespace zemra
