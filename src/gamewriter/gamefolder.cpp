// Writing a whole game folder.
//
// Version 2 games have one directory file per kind and volumes vol.N with
// 5-byte resource headers (0x12 0x34, volume byte, length). Version 3
// games have one directory file <ID>dir that starts with the positions of
// the four kinds' entries, and volumes <ID>vol.N whose headers add the
// stored length, so a resource may be LZW-compressed or nibble-packed.
// A directory entry is 3 bytes, most significant first: volume in the top
// four bits, then a 20-bit offset; 0xFF 0xFF 0xFF marks no resource.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "files/filepath.h"
#include "files/folders.h"
#include "files/outputfile.h"
#include "gamewriter/bytewriter.h"
#include "gamewriter/gamewriter.h"

namespace zemra::gamewriter {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kMaxOffset = 0xFFFFF;  // 20 bits in a directory entry
const char* const kDirectoryNames[kResourceKinds] = {"logdir", "picdir", "viewdir", "snddir"};

struct Placement {
    int volume = 0;
    std::uint32_t offset = 0;
};

using Directory = std::array<std::optional<Placement>, kSlotsPerKind>;

std::string FileName(const Game& game, std::string name) {
    if (game.upperCaseNames) {
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    }
    return name;
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    const std::string problem = WriteFileReplacing(Utf8FromPath(path), bytes);
    if (!problem.empty()) throw std::runtime_error("gamewriter: cannot write " + problem);
}

void CheckResource(const Game& game, const Resource& resource) {
    Require(resource.kind >= LOGIC && resource.kind <= SOUND, "unknown resource kind");
    Require(resource.number >= 0 && resource.number < kSlotsPerKind,
            "resource number " + std::to_string(resource.number) + " is not 0 to 255");
    Require(resource.volume >= 0 && resource.volume < kVolumeCount,
            "volume " + std::to_string(resource.volume) + " is not 0 to 15");
    Require(resource.data.size() <= 0xFFFF, "resource longer than 65535 bytes");
    bool packed = resource.storage == Storage::Lzw || resource.storage == Storage::Nibble;
    Require(!packed || game.major == 3, "compressed resources need a version 3 game");
}

// The bytes stored after the header, and the volume byte that says how.
Bytes StoredForm(const Resource& resource, std::uint8_t& volumeByte) {
    volumeByte = static_cast<std::uint8_t>(resource.volume);
    Bytes stored;
    switch (resource.storage) {
    case Storage::Plain:
    case Storage::Loose:
        return resource.kind == LOGIC ? EncryptLogicMessages(resource.data) : resource.data;
    case Storage::Lzw:
        stored = EncodeLzw(resource.data);
        break;
    case Storage::Nibble:
        stored = PackPictureNibbles(resource.data);
        volumeByte |= 0x80;
        break;
    }
    // Equal lengths would make the readers copy the encoded bytes as they
    // are; a byte past the end is never reached by either expansion.
    if (stored.size() == resource.data.size()) stored.push_back(0);
    Require(stored.size() <= 0xFFFF, "encoded resource longer than 65535 bytes");
    return stored;
}

void PutEntry(Bytes& out, const std::optional<Placement>& placement) {
    if (!placement) {
        out.insert(out.end(), {0xFF, 0xFF, 0xFF});
        return;
    }
    out.push_back(static_cast<std::uint8_t>((placement->volume << 4) | ((placement->offset >> 16) & 0x0F)));
    out.push_back(static_cast<std::uint8_t>((placement->offset >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(placement->offset & 0xFF));
}

// Entries 0 to the highest number present; nothing for an empty kind.
Bytes EncodeDirectory(const Directory& directory) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < directory.size(); ++i) {
        if (directory[i]) count = i + 1;
    }
    Bytes out;
    for (std::size_t i = 0; i < count; ++i) PutEntry(out, directory[i]);
    return out;
}

Bytes EncodeCombinedDirectory(const std::array<Directory, kResourceKinds>& directories) {
    std::array<Bytes, kResourceKinds> entries;
    for (int kind = 0; kind < kResourceKinds; ++kind) entries[kind] = EncodeDirectory(directories[kind]);
    Bytes out;
    std::size_t start = 2 * kResourceKinds;
    for (const Bytes& kindEntries : entries) {
        PutLE16(out, static_cast<std::uint32_t>(start));
        start += kindEntries.size();
    }
    for (const Bytes& kindEntries : entries) out.insert(out.end(), kindEntries.begin(), kindEntries.end());
    return out;
}

}  // namespace

std::string LooseFileName(ResourceKind kind, int number) {
    Require(kind >= LOGIC && kind <= SOUND, "unknown resource kind");
    char name[32];
    std::snprintf(name, sizeof name, "%s.%03d", kResourceKindNames[kind], number);
    return name;
}

void WriteGameFolder(const Game& game, const fs::path& folder) {
    Require(game.major == 2 || game.major == 3, "major version must be 2 or 3");

    // Every file is made before the first is written, so that a refused
    // game leaves the folder as it was.
    std::vector<std::pair<std::string, Bytes>> files;
    std::array<Directory, kResourceKinds> directories;
    std::array<std::optional<Bytes>, kVolumeCount> volumes;

    for (const Resource& resource : game.resources) {
        CheckResource(game, resource);
        std::optional<Placement>& slot = directories[resource.kind][resource.number];
        Require(!slot, LooseFileName(resource.kind, resource.number) + " is listed twice");

        Bytes& volume = volumes[resource.volume] ? *volumes[resource.volume] : volumes[resource.volume].emplace();
        Require(volume.size() <= kMaxOffset, "volume " + std::to_string(resource.volume) + " grows past 1 MB");
        slot = Placement{resource.volume, static_cast<std::uint32_t>(volume.size())};

        std::uint8_t volumeByte = 0;
        Bytes stored = StoredForm(resource, volumeByte);
        volume.insert(volume.end(), {0x12, 0x34, volumeByte});
        PutLE16(volume, static_cast<std::uint32_t>(resource.data.size()));
        if (game.major == 3) PutLE16(volume, static_cast<std::uint32_t>(stored.size()));
        volume.insert(volume.end(), stored.begin(), stored.end());

        if (resource.storage == Storage::Loose) {
            files.emplace_back(LooseFileName(resource.kind, resource.number), std::move(stored));
        }
    }

    if (game.major == 2) {
        for (int kind = 0; kind < kResourceKinds; ++kind) {
            files.emplace_back(kDirectoryNames[kind], EncodeDirectory(directories[kind]));
        }
    } else {
        files.emplace_back(game.gameId.empty() ? "dirs" : game.gameId + "dir", EncodeCombinedDirectory(directories));
    }
    const std::string volumePrefix = game.major == 3 ? game.gameId + "vol." : "vol.";
    for (int v = 0; v < kVolumeCount; ++v) {
        if (volumes[v]) files.emplace_back(volumePrefix + std::to_string(v), std::move(*volumes[v]));
    }
    files.emplace_back("object", EncodeObjectFile(game.objects, game.wideObjects, game.encryptObject));
    files.emplace_back("words.tok", EncodeWordsTok(game.words));
    if (!game.agidataVersion.empty()) files.emplace_back("agidata.ovl", EncodeAgidata(game.agidataVersion));

    std::string reason;
    if (!MakeFolders(Utf8FromPath(folder), reason))
        throw std::runtime_error("gamewriter: cannot create " + Utf8FromPath(folder) + ": " + reason);
    for (const auto& [name, bytes] : files) WriteFile(folder / FileName(game, name), bytes);
}

}  // namespace zemra::gamewriter
