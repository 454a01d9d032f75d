/*
 * Collects a game's picture and view records into arrays indexed by resource number.
 * ReadImagePictures finds them through the directories of a checked image, ReadFolderPictures
 * through the slot table of a freshly packed game; both cut out the data with RecordData. Each
 * returns an empty text on success, and leaves the caller's arrays untouched when it returns an
 * error.
 */
#include "cli/picturesource.h"

#include <utility>

#include "addgame/core/gamedefaults.h"
#include "agiread/error.h"
#include "agiread/readgame.h"
#include "cli/inspect.h"
#include "files/filepath.h"
#include "files/folders.h"

namespace zemra {

namespace {

// The data of the PackedResource at `at` of `bytes`, or none when it would
// reach past `end` (which a packed buffer never gives).
std::optional<std::vector<std::uint8_t>> RecordData(const std::vector<std::uint8_t>& bytes, std::size_t at,
                                                    std::size_t end) {
    if (at + kRecordHeaderSize > end) return std::nullopt;
    // The length is stored low byte first: 0x34 then 0x12 is 0x1234, or 4660 bytes. It counts the
    // data without the header.
    std::size_t length = bytes[at + 3] | (bytes[at + 4] << 8);
    if (at + kRecordHeaderSize + length > end) return std::nullopt;
    auto data = bytes.begin() + static_cast<std::ptrdiff_t>(at + kRecordHeaderSize);
    return std::vector<std::uint8_t>(data, data + static_cast<std::ptrdiff_t>(length));
}

}  // namespace

std::string ReadImagePictures(const std::vector<std::uint8_t>& image, int game, GamePictures& pictures, int* major,
                              GamePictures* views) {
    CheckedImage checked;
    std::string fault = CheckImage(image, checked);
    if (!fault.empty()) return fault;
    const int count = static_cast<int>(checked.header.gameCount);
    // `game` counts from 1 and the table from 0, so this range test must come before the table is
    // indexed with game - 1.
    if (game < 1 || game > count)
        return "there is no game " + std::to_string(game) + ": the image holds " + std::to_string(count) +
               (count == 1 ? " game" : " games");
    // The checks found every record whole inside the image.
    const imagecheck::MemoryImage memory{image.data(), image.size()};
    const imagecheck::ByteSource source = imagecheck::SourceOf(memory);
    const imagecheck::Game& checkedGame = checked.games[static_cast<std::size_t>(game - 1)];
    if (major) *major = checkedGame.major;
    for (int number = 0; number < 256; ++number) {
        for (auto [kind, records] : {std::pair{PICTURE, &pictures}, std::pair{VIEW, views}}) {
            if (!records) continue;
            // A directory entry of 0 means the resource is absent. The slot is cleared either way,
            // so an array used for an earlier game keeps nothing of it.
            const std::uint32_t record = imagecheck::DirectoryEntry(source, checkedGame, kind, number);
            (*records)[number].reset();
            // The entry is an address in the console's memory; taking off the cartridge base gives
            // the offset in the image.
            if (record != 0) (*records)[number] = RecordData(image, record - kCartridgeBase, image.size());
        }
    }
    return "";
}

std::string ReadFolderPictures(const std::string& folder, GamePictures& pictures, GameSpec* read, GamePictures* views) {
    if (!IsFolder(folder)) return "no such folder";
    std::string path = AbsolutePath(folder);
    while (path.size() > 1 && path.back() == kPathSeparator) path.pop_back();
    // Trailing separators were dropped first, so a folder named with or without one gives the same
    // path, which ends in a separator.
    path += kPathSeparator;

    FolderDefaults defaults = DetectFolderDefaults(path);
    if (!defaults.hasWordsTok) return "holds no words.tok, not an AGI game folder";
    if (defaults.profile == nullptr) return "no interpreter version profile fits the folder";
    GameSpec game{defaults.profile, defaults.gameId, defaults.name, path};
    // Filled in before the resources are read, so the caller has it even when ReadGame fails.
    if (read) *read = game;

    // The game is read as a build reads it: its pictures are then the
    // records the image would hold.
    GameReading reading;
    GameData resources;
    try {
        resources = ReadGame(game, reading);
    } catch (const Error& error) {
        // Only the error for a game without resources becomes a text; others go on to the caller
        // unchanged.
        if (error.kind() != ErrorKind::GameNotAdded) throw;
        return "no resource of the game was found";
    }
    const std::vector<std::uint8_t>& packed = resources.packedBuffer;
    for (int number = 0; number < 256; ++number) {
        for (auto [kind, records] : {std::pair{PICTURE, &pictures}, std::pair{VIEW, views}}) {
            if (!records) continue;
            // The slot's offset already counts from the start of the packed buffer, so no base is
            // taken off as for an image.
            const ResourceSlot& slot = resources.slotTable[kind][number];
            (*records)[number].reset();
            if (slot.present()) (*records)[number] = RecordData(packed, slot.offset, packed.size());
        }
    }
    return "";
}

}  // namespace zemra
