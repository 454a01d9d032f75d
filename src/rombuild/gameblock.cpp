#include "rombuild/gameblock.h"

#include <algorithm>
#include <array>
#include <vector>

#include "rombuild/wordlistsection.h"

namespace zemra {

namespace {

constexpr std::size_t kTableEntries = 256;

void WriteDirectoryTables(ImageBuffer& image, const GameData& game, BlockAddresses& addresses) {
    std::uint32_t* tables[kResourceKinds] = {&addresses.logicDir, &addresses.pictureDir, &addresses.viewDir,
                                             &addresses.soundDir};
    for (int kind = 0; kind < kResourceKinds; ++kind) {
        *tables[kind] = image.address();
        for (const ResourceSlot& slot : game.slotTable[kind])
            image.AppendLE32(slot.present() ? addresses.blockBase + slot.offset : 0);
    }
    image.Align();
}

void WriteObjectSections(ImageBuffer& image, const GameData& game, BlockAddresses& addresses) {
    addresses.objectNames = image.address();
    image.Append(game.inventoryNames.data(), game.inventoryNames.size());
    image.Align();

    // A damaged object file may give a name outside the names area; its
    // distance is kept and only its address is written, never its bytes.
    addresses.objectNamePtrs = image.address();
    for (const auto& distance : game.inventoryNamePtrs)
        image.AppendLE32(distance ? addresses.objectNames + static_cast<std::uint32_t>(*distance) : 0);

    addresses.objectRooms = image.address();
    image.Append(game.inventoryRooms.data(), game.inventoryRooms.size());
}

// Sections 9 and 10.
void WriteWordSections(ImageBuffer& image, const WordData& words, BlockAddresses& addresses) {
    std::array<std::uint32_t, kLetterIndexEntries> letterIndex{};
    addresses.wordList = image.address();
    if (words.wordRecords) {
        const std::vector<WordRecord>& records = *words.wordRecords;
        const SerializedWordList serialized = SerializeWordList(records);
        image.Append(serialized.bytes.data(), serialized.bytes.size());
        letterIndex = BuildLetterIndex(records, serialized, addresses.wordList);
    } else {
        image.AppendZeros(4);
    }
    image.Align();

    addresses.letterIndex = image.address();
    for (std::uint32_t entry : letterIndex) image.AppendLE32(entry);
    image.Align();
}

void WriteBitmapSections(ImageBuffer& image, const WordData& words, BlockAddresses& addresses) {
    std::array<std::uint32_t, kTableEntries> pointers{};
    addresses.wordBitmaps = image.address();
    for (std::size_t logic = 0; logic < kTableEntries; ++logic) {
        const auto& found = words.logicBitmaps[logic];
        if (!found) continue;
        pointers[logic] = image.address();
        // Every map is written with exactly the game's map size, whatever
        // the analysis left in it.
        const std::size_t kept = std::min<std::size_t>(found->size(), words.wordBitmapSize);
        image.Append(found->data(), kept);
        image.AppendZeros(words.wordBitmapSize - kept);
    }
    image.Align();

    addresses.wordBitmapPtrs = image.address();
    for (std::uint32_t pointer : pointers) image.AppendLE32(pointer);
}

}  // namespace

bool BlockFitsCartridge(std::uint32_t blockBase, std::uint64_t blockSize) {
    return static_cast<std::uint64_t>(blockBase) + blockSize <= kCartridgeEnd;
}

std::optional<BlockAddresses> LayOutGameBlock(const GameData& game, const WordData& words, std::size_t offset,
                                              ImageBuffer& tables) {
    BlockAddresses addresses;

    // 1. Packed resources.
    addresses.blockBase = kCartridgeBase + static_cast<std::uint32_t>(offset);
    tables.Restart(offset + game.packedBuffer.size());
    tables.Align();

    // 2.-5. Directory tables, 6.-8. objects, 9.-10. word list and letter
    // index, 11.-12. the usage maps and their pointers.
    WriteDirectoryTables(tables, game, addresses);
    WriteObjectSections(tables, game, addresses);
    tables.Align();
    WriteWordSections(tables, words, addresses);
    WriteBitmapSections(tables, words, addresses);

    // The console maps 32 MB of cartridge; a game that ends past it could not
    // be reached.
    if (!BlockFitsCartridge(addresses.blockBase, tables.end() - offset)) return std::nullopt;
    return addresses;
}

}  // namespace zemra
