#include "cli/picturesource.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include "addgame/core/gamedefaults.h"
#include "agiread/error.h"
#include "agiread/filepath.h"
#include "agiread/readgame.h"
#include "cli/inspect.h"
#include "rombuild/imagelayout.h"

namespace zemra {

namespace {

constexpr std::size_t kGameCountOffset = kHeaderOffset + kSignatureField;
constexpr std::size_t kTableOffset = kHeaderOffset + kHeaderSize;
// A game table entry's twelve addresses follow its magic, versions and name.
constexpr std::size_t kAddressesField = 6 + kDisplayNameField;

std::size_t SectionField(Section section) { return kAddressesField + 4 * static_cast<std::size_t>(section); }

std::uint32_t LE32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// The data of the PackedResource at file offset `at`, or none when it would
// reach past `end` (which a checked image never gives).
std::optional<std::vector<std::uint8_t>> RecordData(const std::vector<std::uint8_t>& bytes, std::size_t at,
                                                    std::size_t end) {
    if (at + kPackedHeaderSize > end) return std::nullopt;
    std::size_t length = bytes[at + 3] | (bytes[at + 4] << 8);
    if (at + kPackedHeaderSize + length > end) return std::nullopt;
    auto data = bytes.begin() + static_cast<std::ptrdiff_t>(at + kPackedHeaderSize);
    return std::vector<std::uint8_t>(data, data + static_cast<std::ptrdiff_t>(length));
}

}  // namespace

std::string ReadImagePictures(const std::vector<std::uint8_t>& image, int game, GamePictures& pictures) {
    std::ostringstream ignored;
    std::string fault = InspectImage(image, ignored);
    if (!fault.empty()) return fault;
    const int count = image[kGameCountOffset];
    if (game < 1 || game > count)
        return "there is no game " + std::to_string(game) + ": the image holds " + std::to_string(count) +
               (count == 1 ? " game" : " games");
    const std::size_t entry = kTableOffset + kGameTableEntrySize * static_cast<std::size_t>(game - 1);
    const std::size_t blockBase = LE32At(image, entry + SectionField(kBlockBase)) - kCartridgeBase;
    const std::size_t table = LE32At(image, entry + SectionField(kPictureDir)) - kCartridgeBase;
    // The logic directory follows the records.
    const std::size_t packedEnd = LE32At(image, entry + SectionField(kLogicDir)) - kCartridgeBase;
    for (int number = 0; number < 256; ++number) {
        const std::uint32_t address = LE32At(image, table + 4 * static_cast<std::size_t>(number));
        pictures[number].reset();
        if (address == 0) continue;
        const std::size_t at = address - kCartridgeBase;
        if (at < blockBase) return "picture " + std::to_string(number) + " lies outside the packed resources";
        pictures[number] = RecordData(image, at, packedEnd);
        if (!pictures[number]) return "picture " + std::to_string(number) + " runs past the packed resources";
    }
    return "";
}

std::string ReadFolderPictures(const std::string& folder, GamePictures& pictures) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(PathFromUtf8(folder), error)) return "no such folder";
    fs::path absolute = fs::absolute(PathFromUtf8(folder), error).lexically_normal();
    std::string path = error ? folder : Utf8FromPath(absolute);
    while (path.size() > 1 && path.back() == kPathSeparator) path.pop_back();
    path += kPathSeparator;

    FolderDefaults defaults = DetectFolderDefaults(path);
    if (!defaults.hasWordsTok) return "holds no words.tok, not an AGI game folder";
    if (defaults.profile == nullptr) return "no interpreter version profile fits the folder";
    GameSpec game{defaults.profile, defaults.gameId, defaults.name, path};

    // The game is read as a build reads it: its pictures are then the
    // records the image would hold.
    GameReading reading;
    GameResources resources;
    try {
        resources = ReadGame(game, reading);
    } catch (const Error& error) {
        if (error.kind() != ErrorKind::GameNotAdded) throw;
        return "no resource of the game was found";
    }
    const std::vector<std::uint8_t>& packed = resources.packedBuffer;
    for (int number = 0; number < 256; ++number) {
        const ResourceSlot& slot = resources.slotTable[PICTURE][number];
        pictures[number].reset();
        if (slot.present()) pictures[number] = RecordData(packed, slot.offset, packed.size());
    }
    return "";
}

}  // namespace zemra
