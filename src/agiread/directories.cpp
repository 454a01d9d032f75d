// Resource directories. Each kind of resource (logic, picture, view, sound)
// has a directory of 3-byte entries, entry i for resource number i: the
// high nibble of the first byte is the volume number and the remaining 20
// bits, most significant first, the offset of the resource's header in that
// volume. FF FF FF is the only empty entry.
//
// Version 2 games keep one file per kind (LOGDIR, PICDIR, VIEWDIR, SNDDIR).
// Version 3 games keep all four in one file named after the game ID
// (KQ4DIR, MHDIR), which starts with four little-endian 16-bit positions,
// one per kind; sound, the last, runs to the end of the file.
#include "agiread/directories.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "agiread/bytereader.h"
#include "agiread/error.h"
#include "agiread/gamefiles.h"
#include "files/inputfile.h"

namespace zemra {

namespace {

constexpr const char* kDirectoryNames[kResourceKinds] = {"logdir", "picdir", "viewdir", "snddir"};
constexpr std::size_t kEntrySize = 3;

std::string DirectoryFileName(const GameSpec& game, bool combined, ResourceKind kind) {
    if (!combined) return kDirectoryNames[kind];
    return CombinedDirectoryFileName(game.gameId);
}

struct EntryRange {
    std::size_t start = 0;
    std::size_t count = 0;
};

// Where the kind's entries begin and how many the file claims. A combined
// file too short to hold the positions it needs gives no entries.
EntryRange LocateEntries(const std::vector<std::uint8_t>& file, bool combined, ResourceKind kind) {
    if (!combined) return {0, file.size() / kEntrySize};
    ByteReader starts(file);
    starts.seek(2 * static_cast<std::size_t>(kind));
    std::int64_t start = starts.readLE16();
    std::int64_t end = kind == SOUND ? static_cast<std::int64_t>(file.size()) : starts.readLE16();
    if (!starts.ok() || end < start) return {};
    return {static_cast<std::size_t>(start), static_cast<std::size_t>((end - start) / kEntrySize)};
}

}  // namespace

std::string CombinedDirectoryFileName(const std::string& gameId) {
    return gameId.empty() ? std::string("dirs") : gameId + "dir";
}

void ReadResourceDirectory(const GameSpec& game, GameData& resources, bool combined, ResourceKind kind) {
    std::string name = DirectoryFileName(game, combined, kind);
    std::vector<std::uint8_t> file;
    std::string reason;
    if (ReadInputFile(ResolveGameFile(game.folder, name), kGameFileCeiling, file, &reason) != InputFault::NONE)
        throw Error(ErrorKind::GameFile, "Unable to open file: " + game.folder + name + ", for reading!", reason);

    EntryRange range = LocateEntries(file, combined, kind);
    DirectoryFacts& facts = resources.report.directories[kind];
    facts = {true, name, file.size(), range.count, false};
    // More than 256 entries cannot be a directory of this kind: rather than
    // keep a guess at its first 256, the kind is taken as empty.
    if (range.count > static_cast<std::size_t>(kSlotsPerKind)) {
        range.count = 0;
        facts.tooMany = true;
    }

    auto& slots = resources.slotTable[kind];
    for (ResourceSlot& slot : slots) slot.makeAbsent();

    ByteReader entries(file);
    for (std::size_t i = 0; i < range.count; ++i) {
        // A combined file may place a kind's entries partly or wholly past
        // its end; an entry that the file does not hold whole stays empty.
        entries.seek(range.start + i * kEntrySize);
        if (!entries.has(kEntrySize)) break;
        std::uint8_t b0 = entries.readByte();
        std::uint8_t b1 = entries.readByte();
        std::uint8_t b2 = entries.readByte();
        if (b0 == 0xFF && b1 == 0xFF && b2 == 0xFF) continue;
        std::uint8_t volume = b0 >> 4;
        slots[i].offset = (static_cast<std::uint32_t>(b0 & 0x0F) << 16) | (b1 << 8) | b2;
        slots[i].volume = volume;
    }
}

}  // namespace zemra
