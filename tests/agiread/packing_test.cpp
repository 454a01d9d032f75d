/*
 * Checks how the resources of a game folder are gathered into one packed buffer, using small
 * folders written to a temporary directory. Most tests assemble volume files in memory, point
 * entries of the slot table at the offsets of their records, run the packer, and then read the
 * records back through the same slots. A slot's offset therefore means a place in a volume before
 * packing and a place in the packed buffer afterwards, so a test that packs again starts from a
 * fresh table. Two tests go through the full game reader instead, and two change a file between
 * the step that finds the files and the step that packs them.
 */
#include "agiread/packing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "agiread/readgame.h"
#include "agiread/error.h"
#include "gamewriter/gamewriter.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::TempDir;

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Volume headers as games store them: 12 34, volume byte, L, and S in
// version 3.
Bytes V2Header(std::uint8_t volumeByte, std::uint16_t length) {
    // The length goes low byte first: 300 is 0x012C and is stored as 2C 01.
    return {0x12, 0x34, volumeByte, static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8)};
}
// The length is the size after expansion and the stored value is the number of bytes that follow
// the header. The two are equal for plain data. For compressed data the stored value may even be
// the larger: two letters as nine-bit codes take 5 bytes.
Bytes V3Header(std::uint8_t volumeByte, std::uint16_t length, std::uint16_t stored) {
    Bytes header = V2Header(volumeByte, length);
    header.push_back(static_cast<std::uint8_t>(stored));
    header.push_back(static_cast<std::uint8_t>(stored >> 8));
    return header;
}

// A volume file assembled record by record; add() answers the offset.
struct Volume {
    Bytes bytes;
    std::uint32_t add(const Bytes& record) {
        // Taken before the bytes are appended, so it is where this record's header begins. After a
        // first record of 5 + 2 bytes the next one gets offset 7.
        std::uint32_t offset = static_cast<std::uint32_t>(bytes.size());
        bytes.insert(bytes.end(), record.begin(), record.end());
        return offset;
    }
};

// The AGI message key, applied the way games store logic text.
void Xor(Bytes& bytes, std::size_t begin, std::size_t end) {
    static const char key[] = "Avis Durgan";
    // The key index counts from begin, not from the start of the logic, so the first text byte
    // meets the first key letter, and the 11-letter key then repeats. XOR undoes itself, so this
    // one function serves both directions.
    for (std::size_t i = begin; i < end; ++i) bytes[i] ^= static_cast<std::uint8_t>(key[(i - begin) % 11]);
}

// A logic with code length 4, two messages and text end 10: the text is
// its bytes 13 to 16, and two bytes follow that are not text.
Bytes ClearLogic() { return {4, 0, 0x12, 0x03, 0x00, 0x00, 2, 10, 0, 6, 0, 8, 0, 'H', 0, 'i', 0, 0x77, 0x88}; }
// Only bytes 13 to 16 change. The text end of 10 counts from byte 7, just after the message count,
// which gives 7 + 10 = 17 as the exclusive end; message offsets 6 and 8 from the same place give
// bytes 13 and 15.
Bytes StoredLogic() {
    Bytes stored = ClearLogic();
    Xor(stored, 13, 17);
    return stored;
}

// Codes of 9 bits, least significant bit first, as the version 3 LZW
// stores them; literal codes only, so fewer than 254 of them.
Bytes NineBitCodes(const std::vector<int>& codes) {
    Bytes out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (int code : codes) {
        // New codes enter above the bits still waiting, and full bytes leave from the bottom. For
        // 256, 65, 66, 257 the output is 00 83 08 09, with four bits left over that become a last
        // byte 08. At most 7 bits wait when a code arrives, so the 32-bit buffer has ample room.
        buffer |= static_cast<std::uint32_t>(code) << bits;
        bits += 9;
        while (bits >= 8) {
            out.push_back(static_cast<std::uint8_t>(buffer));
            buffer >>= 8;
            bits -= 8;
        }
    }
    // The unfinished last byte is padded with zero bits at the top; without it the end of the
    // final code would be lost.
    if (bits > 0) out.push_back(static_cast<std::uint8_t>(buffer));
    return out;
}
Bytes LiteralLzw(const Bytes& data) {
    // Code 256 opens the stream and 257 closes it, so n data bytes become n + 2 codes.
    std::vector<int> codes = {256};
    codes.insert(codes.end(), data.begin(), data.end());
    codes.push_back(257);
    return NineBitCodes(codes);
}

class PackingTest : public ::testing::Test {
protected:
    // Tests start on profile row 1, where records have the five-byte header. Those that write
    // seven-byte headers switch to row 4 first.
    PackingTest() { UseProfile(1); }

    void UseProfile(int row) {
        game.profile = ProfileAt(row);
        game.folder = dir.folder();
    }

    // Fills in what a directory entry would tell: volume and offset within it. The slot's length
    // is left alone, because the packer works it out from the record or the loose file.
    void Place(ResourceKind kind, int number, int volume, std::uint32_t offset) {
        resources.slotTable[kind][number].offset = offset;
        resources.slotTable[kind][number].volume = static_cast<std::uint8_t>(volume);
    }

    // True when the resources were packed, false when the game was refused.
    bool Pack() {
        try {
            PackResources(game, resources, volume);
            return true;
        } catch (const Error& error) {
            // This check does not end the test. An error of another kind is recorded as a failure,
            // and the caller still gets false.
            EXPECT_EQ(error.kind(), ErrorKind::GameNotAdded) << error.what();
            return false;
        }
    }
    // The two steps with a change of the files in between.
    template <typename Change>
    bool PackAfter(Change change) {
        // The listing and the found files are taken before the change runs, so the packing step
        // works with what was known of the folder at that moment.
        const FolderListing folder(game.folder);
        ResourceFiles files;
        FindResourceFiles(game, folder, resources, files);
        change();
        try {
            PackFoundResources(game, folder, resources, files, volume);
            return true;
        } catch (const Error& error) {
            refusal = error.detail();
            // The detail is kept before this test of the kind, so it is set for both outcomes.
            // Only a refused game becomes false; other kinds travel on, so that a test can catch
            // them and look at the message.
            if (error.kind() != ErrorKind::GameNotAdded) throw;
            return false;
        }
    }

    const ResourceSlot& Slot(ResourceKind kind, int number) const { return resources.slotTable[kind][number]; }

    // The whole record (header and data) of a present slot.
    Bytes Record(ResourceKind kind, int number) const {
        const ResourceSlot& slot = Slot(kind, number);
        const Bytes& buffer = resources.packedBuffer;
        // An absent slot, or one whose header would not fit in the buffer, gives an empty result,
        // so a comparison fails cleanly instead of reading past the end.
        if (!slot.present() || slot.offset + kRecordHeaderSize > buffer.size()) return {};
        std::size_t length = buffer[slot.offset + 3] | (buffer[slot.offset + 4] << 8);
        // The end is cut to the buffer's size, so a record that claims too much comes back short
        // and shows up as a mismatch.
        std::size_t end = std::min(buffer.size(), slot.offset + kRecordHeaderSize + length);
        return Bytes(buffer.begin() + slot.offset, buffer.begin() + static_cast<std::ptrdiff_t>(end));
    }
    Bytes Data(ResourceKind kind, int number) const {
        Bytes record = Record(kind, number);
        return record.size() < kRecordHeaderSize ? Bytes{} : Bytes(record.begin() + kRecordHeaderSize, record.end());
    }

    // Every present slot owns one record, the records follow each other
    // without a gap from offset 0 and the last ends at the buffer's end.
    void ExpectRecordsBackToBack() const {
        // Walks the records in offset order and keeps the place where the next must begin. Offsets
        // 0, 8, 15 and 20 with data lengths 3, 2, 0 and 1 end at 26, which must be the buffer's
        // size. Two slots sharing one record fail, since a record takes at least its five header
        // bytes and the second offset falls short of the expected one.
        std::vector<std::uint32_t> offsets;
        for (const auto& kind : resources.slotTable)
            for (const ResourceSlot& slot : kind)
                if (slot.present()) offsets.push_back(slot.offset);
        std::sort(offsets.begin(), offsets.end());
        std::size_t expected = 0;
        for (std::uint32_t offset : offsets) {
            ASSERT_EQ(expected, offset);
            ASSERT_LE(offset + kRecordHeaderSize, resources.packedBuffer.size());
            // Packed records carry the signature as 34 12, the reverse of the 12 34 in the volume
            // files.
            EXPECT_EQ(0x34, resources.packedBuffer[offset]);
            EXPECT_EQ(0x12, resources.packedBuffer[offset + 1]);
            // The length is read from the record itself and not from the slot, whose 16-bit length
            // can wrap and has no header counted in for loose files.
            expected = offset + kRecordHeaderSize + resources.packedBuffer[offset + 3] +
                       (resources.packedBuffer[offset + 4] << 8);
        }
        EXPECT_EQ(resources.packedBuffer.size(), expected);
    }

    TempDir dir;
    GameSpec game;
    GameData resources;
    FileBuffer volume;
    // Set by PackAfter alone; Pack leaves it untouched.
    std::string refusal;
};

TEST_F(PackingTest, PacksVolumeByVolumeInSlotOrder) {
    // In the files, later slots come first: packing follows the slots.
    Volume vol0, vol1;
    // View 3 lands at offset 0 and picture 0 at offset 7, so a packer that followed the file's
    // order would put the view first.
    std::uint32_t view3 = vol0.add(Concat({V2Header(0, 2), {0xA1, 0xA2}}));
    std::uint32_t pic0 = vol0.add(Concat({V2Header(0, 3), {0xB1, 0xB2, 0xB3}}));
    std::uint32_t sound0 = vol1.add(Concat({V2Header(1, 1), {0xC1}}));
    std::uint32_t logic9 = vol1.add(Concat({V2Header(1, 0)}));
    dir.write("vol.0", vol0.bytes);
    dir.write("vol.1", vol1.bytes);
    Place(VIEW, 3, 0, view3);
    Place(PICTURE, 0, 0, pic0);
    Place(SOUND, 0, 1, sound0);
    Place(LOGIC, 9, 1, logic9);

    ASSERT_TRUE(Pack());
    EXPECT_EQ(5u + 3 + 5 + 2 + 5 + 0 + 5 + 1, resources.packedBuffer.size());
    EXPECT_EQ(0u, Slot(PICTURE, 0).offset);
    EXPECT_EQ(8u, Slot(VIEW, 3).offset);
    // Logic 9 comes after view 3 because the volume counts before the kind: volume 0 is finished
    // at 8 + 7 = 15 before volume 1 starts. Within a volume the slot order rules, so this logic
    // precedes the sound stored ahead of it.
    EXPECT_EQ(15u, Slot(LOGIC, 9).offset);
    EXPECT_EQ(20u, Slot(SOUND, 0).offset);
    EXPECT_EQ(Concat({{0x34, 0x12, 0, 3, 0}, {0xB1, 0xB2, 0xB3}}), Record(PICTURE, 0));
    EXPECT_EQ(Concat({{0x34, 0x12, 1, 1, 0}, {0xC1}}), Record(SOUND, 0));
    // A resource without data still gets a record, made of its header alone.
    EXPECT_EQ((Bytes{0x34, 0x12, 1, 0, 0}), Record(LOGIC, 9));
    // The volume still tells where the data came from.
    EXPECT_EQ(0, Slot(VIEW, 3).volume);
    EXPECT_EQ(1, Slot(SOUND, 0).volume);
    // For data from a volume the slot's length includes the five header bytes.
    EXPECT_EQ(5 + 2, Slot(VIEW, 3).length);
    ExpectRecordsBackToBack();
}

TEST_F(PackingTest, LooseFileReplacesVolumeDataAndComesFirst) {
    // Written as a game ships it, directories and all.
    Volume vol0, vol1;
    std::uint32_t pic0 = vol0.add(Concat({V2Header(0, 1), {0x50}}));
    std::uint32_t logic5 = vol1.add(Concat({V2Header(1, 3), {0xEE, 0xEE, 0xEE}}));
    dir.write("vol.0", vol0.bytes);
    dir.write("vol.1", vol1.bytes);
    // Six directory entries of three bytes, filled with FF so that logics 0 to 4 are absent. Entry
    // 5 occupies bytes 15 to 17.
    Bytes logdir(6 * 3, 0xFF);
    // The upper four bits hold the volume, here 1, and the lower four the top bits of a 20-bit
    // offset.
    logdir[15] = 0x10 | static_cast<std::uint8_t>(logic5 >> 16);
    logdir[16] = static_cast<std::uint8_t>(logic5 >> 8);
    logdir[17] = static_cast<std::uint8_t>(logic5);
    dir.write("logdir", logdir);
    dir.write("picdir", {static_cast<std::uint8_t>(pic0 >> 16), static_cast<std::uint8_t>(pic0 >> 8),
                         static_cast<std::uint8_t>(pic0)});
    dir.write("viewdir", {});
    dir.write("snddir", {});
    dir.write("logic.005", StoredLogic());
    // One three-byte entry and an empty names area: the names offset 3 counts from byte 3, so the
    // names would begin at byte 6, the end of the file. ReadGame reads more than the volumes, so
    // the folder has to offer this file too.
    dir.write("object", {3, 0, 0, 0, 0, 0});
    dir.write("words.tok", Bytes(52, 0));
    GameReading reading;
    resources = ReadGame(game, reading);
    EXPECT_EQ(VOLUME_LOOSE, Slot(LOGIC, 5).volume);
    // For a loose file the slot's length is that of the file, without the five header bytes that
    // volume data has counted in.
    EXPECT_EQ(StoredLogic().size(), Slot(LOGIC, 5).length);
    EXPECT_EQ(0u, Slot(LOGIC, 5).offset);
    Bytes record = Record(LOGIC, 5);
    ASSERT_GE(record.size(), kRecordHeaderSize);
    // A loose file has no header of its own, so one is made for it. Its volume byte is 0, although
    // the slot says VOLUME_LOOSE.
    EXPECT_EQ((Bytes{0x34, 0x12, 0x00, static_cast<std::uint8_t>(ClearLogic().size()), 0}),
              Bytes(record.begin(), record.begin() + 5));
    // A loose logic's message text is decrypted like any stored plainly.
    EXPECT_EQ(ClearLogic(), Data(LOGIC, 5));
    EXPECT_EQ(Bytes{0x50}, Data(PICTURE, 0));
    ExpectRecordsBackToBack();
}

TEST_F(PackingTest, LooseFileStandsInOnlyForAListedResourceOfAnOpenVolume) {
    Volume vol0;
    // Picture 9's header is damaged, but its loose file is found first.
    std::uint32_t pic9 = vol0.add({0x00, 0x00, 0x00, 0x00, 0x00});
    std::uint32_t pic1 = vol0.add(Concat({V2Header(0, 1), {0x11}}));
    dir.write("vol.0", vol0.bytes);
    Place(PICTURE, 1, 0, pic1);
    Place(PICTURE, 9, 0, pic9);
    Place(PICTURE, 8, 3, 0);  // vol.3 is missing
    dir.write("picture.007", {0x07});  // no directory entry
    dir.write("picture.008", {0x08});
    dir.write("picture.009", {0x09, 0x09});

    ASSERT_TRUE(Pack());
    // Picture 7 has a file but no slot, and picture 8 has both but names a volume that is not
    // there. In either case the loose file alone does not bring the resource in.
    EXPECT_FALSE(Slot(PICTURE, 7).present());
    EXPECT_FALSE(Slot(PICTURE, 8).present());
    EXPECT_EQ(VOLUME_LOOSE, Slot(PICTURE, 9).volume);
    EXPECT_EQ((Bytes{0x09, 0x09}), Data(PICTURE, 9));
    // Picture 9 comes before picture 1 because loose files are packed ahead of the volumes.
    EXPECT_EQ(0u, Slot(PICTURE, 9).offset);
    EXPECT_EQ(Bytes{0x11}, Data(PICTURE, 1));
    ExpectRecordsBackToBack();
}

TEST_F(PackingTest, MissingVolumeDropsItsResourcesAndTheBuildGoesOn) {
    Volume vol0, vol1;
    std::uint32_t a = vol0.add(Concat({V2Header(0, 1), {0xA0}}));
    std::uint32_t b = vol1.add(Concat({V2Header(1, 1), {0xB1}}));
    dir.write("vol.0", vol0.bytes);
    dir.write("vol.1", vol1.bytes);
    Place(LOGIC, 0, 0, a);
    Place(VIEW, 0, 1, b);
    Place(VIEW, 1, 3, 0);
    Place(SOUND, 200, 3, 0x100);

    ASSERT_TRUE(Pack());
    for (const ResourceSlot* slot : {&Slot(VIEW, 1), &Slot(SOUND, 200)}) {
        // A dropped slot has its three fields reset together, so neither the old offset nor the
        // old volume number remains behind.
        EXPECT_EQ(0xFFFFFFFFu, slot->offset);
        EXPECT_EQ(VOLUME_ABSENT, slot->volume);
        EXPECT_EQ(0xFFFF, slot->length);
    }
    EXPECT_EQ(Bytes{0xA0}, Data(LOGIC, 0));
    EXPECT_EQ(Bytes{0xB1}, Data(VIEW, 0));
    ExpectRecordsBackToBack();
}

TEST_F(PackingTest, HeaderMustCarryTheSignatureAndItsOwnVolume) {
    struct Case {
        const char* what;
        Bytes bytes;  // written at the slot's offset; nothing follows the last
        bool present;
    };
    // The signature must match in order, and the volume byte must equal the slot's volume once bit
    // 7 is set aside: 0x81 counts as 1, while 0x11 counts as 17 and is refused for volume 1. The
    // last case has four bytes where a header needs five.
    const Case cases[] = {
        {"good header", Concat({V2Header(1, 1), {0x42}}), true},
        {"bit 7 beside the volume number", Concat({V2Header(0x81, 1), {0x43}}), true},
        {"bytes swapped", {0x34, 0x12, 1, 1, 0, 0x44}, false},
        {"another volume", Concat({V2Header(2, 1), {0x45}}), false},
        {"volume 1 plus 16", Concat({V2Header(0x11, 1), {0x46}}), false},
        {"cut short after the volume byte", {0x12, 0x34, 0x01, 0x01}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous round rewrote or dropped these slots, so each case starts with an empty
        // table.
        resources = GameData{};
        Volume vol1;
        // Two filler bytes put the record at offset 2, so the slot's offset has to be honoured,
        // and leave offset 0 without a signature for picture 6.
        vol1.add({0xCC, 0xCC});
        std::uint32_t offset = vol1.add(c.bytes);
        dir.write("vol.1", vol1.bytes);
        Place(PICTURE, 4, 1, offset);
        Place(PICTURE, 5, 1, 0x10000);  // past the end of the file
        Place(PICTURE, 6, 1, 0);        // no header at all
        // Picture 4 is the only slot that can be good, so when its header is refused nothing is
        // left to pack and the whole game is refused.
        EXPECT_EQ(c.present, Pack());
        EXPECT_EQ(c.present, Slot(PICTURE, 4).present());
        EXPECT_FALSE(Slot(PICTURE, 5).present());
        EXPECT_FALSE(Slot(PICTURE, 6).present());
        if (c.present) {
            ASSERT_EQ(6u, resources.packedBuffer.size());
            // The volume byte is copied as stored, so 0x81 keeps its bit 7 in the packed record.
            EXPECT_EQ(c.bytes[2], resources.packedBuffer[2]);
            EXPECT_EQ(c.bytes.back(), resources.packedBuffer[5]);
        }
    }
}

TEST_F(PackingTest, Version2LogicTextIsDecryptedAndNothingElse) {
    Volume vol0;
    Bytes picture = StoredLogic();  // the same bytes as a picture stay as stored
    std::uint32_t logic =
        vol0.add(Concat({V2Header(0, static_cast<std::uint16_t>(StoredLogic().size())), StoredLogic()}));
    std::uint32_t pic = vol0.add(Concat({V2Header(0, static_cast<std::uint16_t>(picture.size())), picture}));
    dir.write("vol.0", vol0.bytes);
    Place(LOGIC, 0, 0, logic);
    Place(PICTURE, 0, 0, pic);
    ASSERT_TRUE(Pack());
    // The two bytes after the text end must come back as 0x77 and 0x88, which also shows that
    // decryption stops where the text does.
    EXPECT_EQ(ClearLogic(), Data(LOGIC, 0));
    EXPECT_EQ(picture, Data(PICTURE, 0));
}

TEST_F(PackingTest, Version3ResourcesAreCopiedOrExpandedByTheirHeader) {
    UseProfile(4);
    // In these folders the volume names begin with the game's id, hence the file MHvol.2 below.
    game.gameId = "MH";
    struct Case {
        const char* what;
        ResourceKind kind;
        std::uint8_t volumeByte;
        std::uint16_t length;
        Bytes stored;
        Bytes expected;
    };
    const Bytes ab = NineBitCodes({256, 65, 66, 257});
    // Equal length and stored size mean a plain copy; otherwise bit 7 of the volume byte chooses
    // between nibble form and LZW. In the nibble form the value after F0 takes half a byte: F0 4F
    // 28 reads as F0, 4, F2, 8 and expands to the four bytes F0 04 F2 08. Logic text is decrypted
    // only when stored plainly, so the compressed logic is built from clear text.
    const Case cases[] = {
        {"logic stored plainly is decrypted", LOGIC, 2, static_cast<std::uint16_t>(StoredLogic().size()),
         StoredLogic(), ClearLogic()},
        {"compressed logic keeps its text as expanded", LOGIC, 2, static_cast<std::uint16_t>(ClearLogic().size()),
         LiteralLzw(ClearLogic()), ClearLogic()},
        {"lzw codes 256 65 66 257", VIEW, 2, 2, ab, Text("AB")},
        {"nibble-packed picture", PICTURE, 0x82, 4, {0xF0, 0x4F, 0x28}, {0xF0, 0x04, 0xF2, 0x08}},
        // Bit 7 alone picks the nibble form, whatever the kind.
        {"view with bit 7", VIEW, 0x82, 4, {0xF0, 0x4F, 0x28}, {0xF0, 0x04, 0xF2, 0x08}},
        {"picture without bit 7 is lzw", PICTURE, 2, 2, ab, Text("AB")},
        {"plain picture", PICTURE, 2, 3, {0xF0, 0x4F, 0x28}, {0xF0, 0x4F, 0x28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resources = GameData{};
        Volume vol2;
        vol2.add({0xDD});
        std::uint32_t offset =
            vol2.add(Concat({V3Header(c.volumeByte, c.length, static_cast<std::uint16_t>(c.stored.size())), c.stored}));
        dir.write("MHvol.2", vol2.bytes);
        Place(c.kind, 17, 2, offset);
        ASSERT_TRUE(Pack());
        EXPECT_EQ(5u + c.length, resources.packedBuffer.size());
        // The whole buffer is compared, header included. The volume byte keeps bit 7 even though
        // the data is now expanded, and the length is the expanded one.
        EXPECT_EQ(Concat({{0x34, 0x12, c.volumeByte, static_cast<std::uint8_t>(c.length), 0}, c.expected}),
                  resources.packedBuffer);
    }
}

TEST_F(PackingTest, VolumeEndingBeforeTheStoredBytesLeavesZeros) {
    // Logic 0 fills the read buffer first; picture 0 then finds only three
    // of its eight bytes, and nothing of logic 0 may show in its record.
    Volume vol0;
    // The code length of 0 puts the message count at byte 2. A count of 0x91 asks for an offset
    // table far longer than these ten bytes, and the logic is expected to come through unaltered.
    Bytes logic = {0, 0, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98};
    std::uint32_t first = vol0.add(Concat({V2Header(0, 10), logic}));
    // The header promises eight bytes and the file ends after three. The record keeps its promised
    // length of 8, with zeros for the five that are missing.
    std::uint32_t cut = vol0.add(Concat({V2Header(0, 8), {0x61, 0x62, 0x63}}));
    dir.write("vol.0", vol0.bytes);
    Place(LOGIC, 0, 0, first);
    Place(PICTURE, 0, 0, cut);
    ASSERT_TRUE(Pack());
    EXPECT_EQ(logic, Data(LOGIC, 0));
    EXPECT_EQ((Bytes{0x61, 0x62, 0x63, 0, 0, 0, 0, 0}), Data(PICTURE, 0));
    ExpectRecordsBackToBack();
}

TEST_F(PackingTest, CompressedStreamCutShortIsExpandedFromWhatIsThere) {
    UseProfile(4);
    Volume vol0;
    // Seven codes of 9 bits are 63 bits, so the full stream is 8 bytes. The header goes on
    // announcing 8 when only 4 are written.
    Bytes full = LiteralLzw(Text("HELLO"));
    Bytes cut(full.begin(), full.begin() + 4);  // 256, "H", "E" and part of "L"
    std::uint32_t offset = vol0.add(Concat({V3Header(0, 5, static_cast<std::uint16_t>(full.size())), cut}));
    dir.write("vol.0", vol0.bytes);
    Place(VIEW, 0, 0, offset);
    ASSERT_TRUE(Pack());
    Bytes data = Data(VIEW, 0);
    // The record keeps the full length of 5 although only two letters could be decoded. What the
    // other three bytes hold is left open here.
    ASSERT_EQ(5u, data.size());
    EXPECT_EQ(Text("HE"), Bytes(data.begin(), data.begin() + 2));
}

TEST_F(PackingTest, TwoEntriesForOnePlaceGiveTwoRecords) {
    Volume vol0;
    std::uint32_t offset = vol0.add(Concat({V2Header(0, 2), {0x5A, 0xA5}}));
    dir.write("vol.0", vol0.bytes);
    Place(VIEW, 1, 0, offset);
    Place(VIEW, 2, 0, offset);
    ASSERT_TRUE(Pack());
    // Each slot gets its own copy of 5 + 2 bytes, even though both point at the same place in the
    // volume.
    EXPECT_EQ(14u, resources.packedBuffer.size());
    EXPECT_EQ(0u, Slot(VIEW, 1).offset);
    EXPECT_EQ(7u, Slot(VIEW, 2).offset);
    EXPECT_EQ(Data(VIEW, 1), Data(VIEW, 2));
    EXPECT_EQ((Bytes{0x5A, 0xA5}), Data(VIEW, 2));
}

TEST_F(PackingTest, LengthsNearTheLimitSumWithoutWrapping) {
    Volume vol0;
    Bytes big(65535);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7 + 1);
    std::uint32_t first = vol0.add(Concat({V2Header(0, 65535), big}));
    // All 65535 bytes are written after a header that says 65531. The last four belong to no
    // record and must not be packed.
    std::uint32_t second = vol0.add(Concat({V2Header(0, 65531), big}));
    dir.write("vol.0", vol0.bytes);
    Place(SOUND, 0, 0, first);
    Place(SOUND, 1, 0, second);
    ASSERT_TRUE(Pack());
    EXPECT_EQ(65540u + 65536u, resources.packedBuffer.size());
    // 5 + L kept in 16 bits wraps; packing must not rely on it.
    EXPECT_EQ(4, Slot(SOUND, 0).length);
    EXPECT_EQ(0, Slot(SOUND, 1).length);
    EXPECT_EQ(big, Data(SOUND, 0));
    EXPECT_EQ(Bytes(big.begin(), big.begin() + 65531), Data(SOUND, 1));
    ExpectRecordsBackToBack();
}

TEST_F(PackingTest, LooseFileLengthIsTakenModulo65536) {
    // The slot needs a volume that can be opened before its loose file may stand in, so vol.0
    // exists although its data is not used.
    dir.write("vol.0", Concat({V2Header(0, 1), {0}}));
    // 65539 bytes count as 3. The filler differs from the first three bytes, so a wrong length or
    // start would show.
    Bytes loose(65536 + 3, 0xEE);
    loose[0] = 1;
    loose[1] = 2;
    loose[2] = 3;
    dir.write("view.012", loose);
    Place(VIEW, 12, 0, 0);
    ASSERT_TRUE(Pack());
    EXPECT_EQ(3, Slot(VIEW, 12).length);
    EXPECT_EQ((Bytes{1, 2, 3}), Data(VIEW, 12));
    EXPECT_EQ(8u, resources.packedBuffer.size());
}

TEST_F(PackingTest, FileNamesMatchRegardlessOfLetterCase) {
    UseProfile(4);
    game.gameId = "mh";
    dir.write("MHVOL.0", Concat({V3Header(0, 1, 1), {0x31}, V3Header(0, 1, 1), {0x32}}));
    dir.write("SOUND.003", {0x33});
    Place(SOUND, 2, 0, 0);
    Place(SOUND, 3, 0, 6);
    ASSERT_TRUE(Pack());
    EXPECT_EQ(Bytes{0x31}, Data(SOUND, 2));
    EXPECT_EQ(Bytes{0x33}, Data(SOUND, 3));
    EXPECT_EQ(VOLUME_LOOSE, Slot(SOUND, 3).volume);
}

TEST_F(PackingTest, NothingFoundRefusesTheGame) {
    // Empty directories, and directories whose only volume is missing.
    EXPECT_FALSE(Pack());
    EXPECT_EQ(0u, resources.packedBuffer.size());
    Place(LOGIC, 0, 4, 0);
    // A slot is filled this time, but its volume is missing and it is dropped, which leaves the
    // game as empty as before.
    EXPECT_FALSE(Pack());
    EXPECT_TRUE(resources.packedBuffer.empty());
}

// A loose file is found first and read later; one that is gone or has
// another length by then is not packed from.
TEST_F(PackingTest, LooseFileGoneOrChangedAfterItWasFoundIsNotPacked) {
    dir.write("vol.0", Concat({V2Header(0, 1), {0x01}}));
    dir.write("logic.001", {0x00, 0x00});
    // Logic 0 can be packed from the volume, so the failures below come from the loose file and
    // not from a lack of resources.
    Place(LOGIC, 0, 0, 0);
    Place(LOGIC, 1, 0, 0);
    try {
        PackAfter([&] { dir.remove("logic.001"); });
        // Reached only when nothing was thrown. A missing file is reported as GameFile, a kind
        // that PackAfter passes on instead of turning into false.
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ("Unable to open file: " + dir.folder() + "logic.001, for reading!", error.what());
        EXPECT_EQ(error.kind(), ErrorKind::GameFile);
    }

    // The first attempt may have altered the slots and it removed the file, so both are set up
    // again.
    resources = GameData{};
    dir.write("logic.001", {0x00, 0x00});
    Place(LOGIC, 0, 0, 0);
    Place(LOGIC, 1, 0, 0);
    // The file grows from two bytes to three between the steps. This refuses the game and, unlike
    // the removed file, makes PackAfter return false.
    EXPECT_FALSE(PackAfter([&] { dir.write("logic.001", {0x00, 0x00, 0x00}); }));
    EXPECT_EQ(refusal, "logic.001 changed while the game was being read");
}

// A volume is opened when the files are found and read once, when its
// records are written: its bytes then are packed, as far as the file
// reached when it was opened, and a record never reaches past them.
TEST_F(PackingTest, VolumeIsPackedAsItIsWhenItIsRead) {
    dir.write("vol.0", Concat({V2Header(0, 2), {0x01, 0x02}}));
    Place(LOGIC, 0, 0, 0);
    // The replacement has the same size, so the new bytes 05 06 are packed in full in place of the
    // old ones.
    ASSERT_TRUE(PackAfter([&] { dir.write("vol.0", Concat({V2Header(0, 2), {0x05, 0x06}})); }));
    EXPECT_EQ((Bytes{0x05, 0x06}), Data(LOGIC, 0));

    resources = GameData{};
    Place(LOGIC, 0, 0, 0);
    // The file had 7 bytes when it was opened, so of the new one only the header and two data
    // bytes are used. The new header promises 300, so the other 298 are zeros and the shortfall is
    // reported once.
    ASSERT_TRUE(PackAfter([&] { dir.write("vol.0", Concat({V2Header(0, 300), Bytes(300, 0x07)})); }));
    Bytes expected(300, 0);
    expected[0] = 0x07;
    expected[1] = 0x07;
    EXPECT_EQ(expected, Data(LOGIC, 0));
    ASSERT_EQ(1u, resources.report.problems.size());
    EXPECT_EQ(ResourceFault::DataCutShort, resources.report.problems[0].fault);
    ExpectRecordsBackToBack();
}

// Whole folders from the game writer, whose encoders are written apart
// from the expansions: every resource comes back as the interpreter uses
// it, loose files first.
TEST_F(PackingTest, GameWriterFoldersComeBackAsWritten) {
    using gamewriter::Storage;
    Bytes logic = gamewriter::LogicBuilder().assignN(1, 2).message("Hello, world").message("Bye").returns().build();
    Bytes picture = {0xF0, 0x02, 0xF2, 0x04, 0xF8, 0x10, 0x20, 0xF0, 0x0E, 0xF6, 0x01, 0x02, 0xFF};
    // At 300 bytes the view needs both length bytes and is longer than the nine-bit helper above
    // can encode, while the repeated 0x41 breaks up the counting pattern.
    Bytes view(300);
    for (std::size_t i = 0; i < view.size(); ++i) view[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 0x41 : i);
    struct Case {
        int major;
        int profileRow;
        bool upperCase;
        std::string gameId;
    };
    for (const Case& c : {Case{2, 1, true, ""}, Case{3, 4, false, "GW"}, Case{3, 5, true, "K"}}) {
        SCOPED_TRACE("version " + std::to_string(c.major) + " id " + c.gameId);
        TempDir folder;
        gamewriter::Game written;
        written.major = c.major;
        written.gameId = c.gameId;
        written.upperCaseNames = c.upperCase;
        written.objects = {{"?", 0}};
        bool v3 = c.major == 3;
        written.resources = {
            {LOGIC, 0, logic, 1, Storage::Plain},
            {LOGIC, 7, logic, 0, v3 ? Storage::Lzw : Storage::Plain},
            {LOGIC, 9, logic, 2, Storage::Loose},
            {PICTURE, 3, picture, 0, v3 ? Storage::Nibble : Storage::Plain},
            {VIEW, 255, view, 1, v3 ? Storage::Lzw : Storage::Plain},
            {SOUND, 1, {0x08, 0x00, 0xFF, 0xFF}, 0, Storage::Loose},
        };
        gamewriter::WriteGameFolder(written, folder.path());

        GameSpec spec;
        spec.profile = ProfileAt(c.profileRow);
        spec.gameId = c.gameId;
        spec.folder = folder.folder();
        GameReading reading;
        // The result goes into the fixture's member, so that Slot, Record and Data look at this
        // game.
        resources = ReadGame(spec, reading);
        ExpectRecordsBackToBack();

        int present = 0;
        for (const auto& kind : resources.slotTable)
            for (const ResourceSlot& slot : kind) present += slot.present();
        // Exactly the six written resources may be present; an extra slot would otherwise go
        // unnoticed by the loop below.
        EXPECT_EQ(6, present);
        for (const gamewriter::Resource& resource : written.resources) {
            SCOPED_TRACE("kind " + std::to_string(resource.kind) + " number " + std::to_string(resource.number));
            EXPECT_EQ(resource.data, Data(resource.kind, resource.number));
            Bytes record = Record(resource.kind, resource.number);
            ASSERT_GE(record.size(), kRecordHeaderSize);
            // The expected volume byte is 0 for a loose file whatever volume it was listed under,
            // as for logic 9 with volume 2. Nibble storage adds bit 7, so picture 3 of volume 0
            // gives 0x80.
            std::uint8_t volumeFlags = resource.storage == Storage::Loose ? 0 : resource.volume;
            if (resource.storage == Storage::Nibble) volumeFlags |= 0x80;
            EXPECT_EQ(volumeFlags, record[2]);
        }
        // Logic 9, then sound 1, from their own files; then the volumes.
        EXPECT_EQ(0u, Slot(LOGIC, 9).offset);
        EXPECT_EQ(kRecordHeaderSize + logic.size(), Slot(SOUND, 1).offset);
        // Two headers, the loose logic and the sound's 4 bytes come first. Logic 7 then opens
        // volume 0, ahead of logic 0, which lies in volume 1.
        EXPECT_EQ(kRecordHeaderSize * 2 + logic.size() + 4, Slot(LOGIC, 7).offset);
    }
}

}  // namespace
}  // namespace zemra
