#include "rombuild/gameblock.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "agiread/fatal.h"
#include "rombuild/wordlistsection.h"
#include "wordlist/logicscan.h"

namespace zemra {

namespace {

constexpr std::size_t kTableEntries = 256;

// Appends to the image, advancing romAddress by every byte, and counts the
// block's bytes for the size check.
class BlockWriter {
public:
    explicit BlockWriter(RomOutput& out) : out_(out) {}

    void Bytes(const std::uint8_t* data, std::size_t count) {
        out_.WriteBytes(data, count);
        Advance(count);
    }
    void Zeros(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) out_.WriteByte(0);
        Advance(count);
    }
    void LE32(std::uint32_t value) {
        PutLE32(value, out_);
        Advance(4);
    }
    void Align() {
        while (out_.romAddress % 4 != 0) Zeros(1);
    }
    std::uint32_t address() const { return out_.romAddress; }
    std::uint64_t written() const { return written_; }

private:
    void Advance(std::size_t count) {
        out_.romAddress += static_cast<std::uint32_t>(count);
        written_ += count;
    }

    RomOutput& out_;
    std::uint64_t written_ = 0;
};

void WriteDirectoryTables(BlockWriter& block, const GameResources& resources, BlockAddresses& addresses) {
    std::uint32_t* tables[kResourceKinds] = {&addresses.logicDir, &addresses.pictureDir, &addresses.viewDir,
                                             &addresses.soundDir};
    for (int kind = 0; kind < kResourceKinds; ++kind) {
        *tables[kind] = block.address();
        for (const ResourceSlot& slot : resources.slotTable[kind])
            block.LE32(slot.present() ? addresses.blockBase + slot.offset : 0);
    }
    block.Align();
}

void WriteObjectSections(BlockWriter& block, const GameResources& resources, BlockAddresses& addresses) {
    addresses.objectNames = block.address();
    block.Bytes(resources.inventoryNames.data(), resources.inventoryNames.size());
    block.Align();

    // A damaged object file may give a name outside the names area; its
    // distance is kept and only its address is written, never its bytes.
    addresses.objectNamePtrs = block.address();
    for (const auto& distance : resources.inventoryNamePtrs)
        block.LE32(distance ? addresses.objectNames + static_cast<std::uint32_t>(*distance) : 0);

    addresses.objectRooms = block.address();
    block.Bytes(resources.inventoryRooms.data(), resources.inventoryRooms.size());
}

// Sections 9 and 10. Returns the highest word number seen before flags.
std::uint16_t WriteWordSections(BlockWriter& block, WordData& words, BlockAddresses& addresses) {
    std::uint16_t highest = 0;
    std::array<std::uint32_t, kLetterIndexEntries> letterIndex{};
    if (words.wordRecords) {
        std::vector<WordRecord>& records = *words.wordRecords;
        highest = MarkWordRecords(records, words.vocabularyData);
        std::size_t size = WordListSize(records);
        SerializedWordList serialized;
        try {
            serialized = SerializeWordList(records);
        } catch (const std::bad_alloc&) {
            ReportFatal("Unable to allocate %d bytes of memory!", static_cast<int>(size));
        }
        addresses.wordList = block.address();
        block.Bytes(serialized.bytes.data(), serialized.bytes.size());
        block.Align();
        letterIndex = BuildLetterIndex(records, serialized, addresses.wordList);
    } else {
        addresses.wordList = block.address();
        block.Zeros(4);
        block.Align();
    }

    addresses.letterIndex = block.address();
    for (std::uint32_t entry : letterIndex) block.LE32(entry);
    block.Align();
    return highest;
}

void WriteBitmapSections(BlockWriter& block, const WordData& words, BlockAddresses& addresses) {
    std::array<std::uint32_t, kTableEntries> pointers{};
    std::vector<std::uint8_t> bitmap(words.wordBitmapSize);
    addresses.wordBitmaps = block.address();
    for (std::size_t logic = 0; logic < kTableEntries; ++logic) {
        const auto& found = words.logicBitmaps[logic];
        if (!found) continue;
        pointers[logic] = block.address();
        // Every map is written with exactly the game's map size, whatever
        // the analysis left in it.
        std::fill(bitmap.begin(), bitmap.end(), 0);
        std::copy_n(found->begin(), std::min(found->size(), bitmap.size()), bitmap.begin());
        block.Bytes(bitmap.data(), bitmap.size());
    }
    block.Align();

    addresses.wordBitmapPtrs = block.address();
    for (std::uint32_t pointer : pointers) block.LE32(pointer);
}

}  // namespace

void AlignRomAddress(RomOutput& out) {
    while (out.romAddress % 4 != 0) {
        out.WriteByte(0);
        ++out.romAddress;
    }
}

bool BlockFitsCartridge(std::uint32_t blockBase, std::uint64_t blockSize) {
    return static_cast<std::uint64_t>(blockBase) + blockSize <= kCartridgeEnd;
}

AddGameResult WriteGameBlock(RomOutput& out, const GameSpec& currentGame, GameResources& resources, WordData& words) {
    BlockWriter block(out);
    BlockAddresses addresses;
    std::streamoff blockStart = out.Tell();

    // 1. Packed resources.
    addresses.blockBase = block.address();
    std::size_t packedLength = std::min<std::size_t>(resources.packedLength, resources.packedBuffer.size());
    block.Bytes(resources.packedBuffer.data(), packedLength);
    block.Align();

    // 2.-5. Directory tables, 6.-8. objects, 9.-10. word list and letter index.
    WriteDirectoryTables(block, resources, addresses);
    WriteObjectSections(block, resources, addresses);
    block.Align();
    std::uint16_t highest = WriteWordSections(block, words, addresses);

    // 11. The maps need their size before the analysis makes them.
    words.wordBitmapSize = WordBitmapSizeFor(highest);
    BuildWordUsageBitmaps(resources, words);
    WriteBitmapSections(block, words, addresses);

    // The console maps 32 MB of cartridge; a game that ends past it could not
    // be reached. Its bytes are taken back so that the image ends as it does
    // after any other game that could not be added.
    if (!BlockFitsCartridge(addresses.blockBase, block.written())) {
        if (blockStart >= 0) out.Truncate(blockStart);
        out.romAddress = addresses.blockBase;
        return GAME_TOO_LARGE;
    }

    WriteGameTableEntry(out, currentGame, addresses);
    return GAME_ADDED;
}

}  // namespace zemra
