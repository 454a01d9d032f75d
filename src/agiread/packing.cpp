// Volume scan and resource packing.
//
// A resource lives in a volume file (VOL.n, or <ID>VOL.n for version 3)
// behind a header: 12 34, the volume byte (volume number in bits 0-6; bit 7
// marks a version 3 picture stored nibble-packed), the length L and, in
// version 3, the stored length S; a version 3 resource whose S differs from
// L is compressed. A file of its own in the game folder (LOGIC.005,
// PICTURE.120) replaces the volume data of a resource, but only of one that
// the directory lists in a volume that exists.
//
// The console interpreter takes every resource expanded and with its
// message text in clear, as a record of a 5-byte header (34 12, the volume
// byte, L) and the data. The records go back to back, loose files first,
// then volume by volume, each in slot order. Which volumes are there and
// which resources have a loose file is found first, without reading a
// volume; then each volume is read once, into one buffer that serves every
// volume, and its records are written from it.
#include "agiread/packing.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "agiread/bytereader.h"
#include "agiread/error.h"
#include "agiread/gamefiles.h"
#include "agiread/gamereport.h"
#include "agiread/readgame.h"
#include "agiread/lzw.h"
#include "agiread/picture.h"
#include "agiread/textcrypt.h"
#include "files/filebuffer.h"
#include "files/folders.h"
#include "files/largememory.h"

namespace zemra {

namespace {

// A record holds at most 65535 bytes of data, so no more of a loose file is read.
constexpr std::size_t kLooseReadLimit = 65535;
// A directory entry's offset has 20 bits, so nothing past the first
// megabyte of a volume plus one header and one 16-bit resource can ever be
// asked for: offset 0xFFFFF, a 7-byte header and 65535 stored bytes. A
// volume is read once, as far as its own slots can reach, and every header
// and resource read afterwards is a bounds-checked copy out of memory.
constexpr std::size_t kStoredLengthLimit = 0xFFFF;
constexpr std::size_t kVolumeReadLimit = 0xFFFFF + 7 + kStoredLengthLimit;
constexpr std::uint8_t kNibblePacked = 0x80;

bool HasPackedLength(const GameSpec& game) { return game.profile != nullptr && (game.profile->flags & PACKED_LENGTH); }

std::size_t VolumeHeaderSize(const GameSpec& game) { return HasPackedLength(game) ? 7 : 5; }

// The kinds and numbers for which the folder has an entry named like a
// loose file in some letter case: the sizing pass asks for a loose file for
// every resource, and most are not there.
class LooseFileIndex {
public:
    explicit LooseFileIndex(const FolderListing& folder) {
        if (!folder.listed()) {
            for (auto& kind : named_) kind.set();
            return;
        }
        folder.forEachFoldedName([this](const std::string& name) { note(name); });
    }

    bool mayExist(int kind, int number) const { return named_[kind][static_cast<std::size_t>(number)]; }

private:
    void note(const std::string& name) {
        const std::size_t point = name.find('.');
        if (point == std::string::npos || name.size() != point + 4) return;
        int number = 0;
        for (std::size_t i = point + 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return;
            number = number * 10 + (name[i] - '0');
        }
        if (number >= kSlotsPerKind) return;
        for (int kind = 0; kind < kResourceKinds; ++kind)
            if (name.compare(0, point, kResourceKindNames[kind]) == 0)
                named_[kind][static_cast<std::size_t>(number)] = true;
    }

    std::array<std::bitset<kSlotsPerKind>, kResourceKinds> named_{};
};

[[noreturn]] void ReportUnopenable(const GameSpec& game, const std::string& name, const std::string& reason) {
    throw Error(ErrorKind::GameFile, "Unable to open file: " + game.folder + name + ", for reading!", reason);
}

// A name the folder has in no letter case cannot be opened, so the file
// system is not asked. A file that is missing or cannot be opened is not
// there; one that is there but is no regular file (a FIFO would hang the
// build, a device never end) stops the build.
bool OpenGameFile(const GameSpec& game, const FolderListing& folder, const std::string& name, std::size_t limit,
                  FileBuffer& file) {
    std::optional<std::string> path = folder.find(name);
    if (!path) return false;
    if (file.open(*path, limit)) return true;
    if (file.fault() == InputFault::NOT_REGULAR) ReportUnopenable(game, name, file.reason());
    return false;
}

void NoteProblem(GameData& resources, int kind, int number, int volume, ResourceFault fault) {
    resources.report.problems.push_back({static_cast<ResourceKind>(kind), number, volume, fault});
}

void DropVolume(GameData& resources, int volume, ResourceFault fault) {
    for (int kind = 0; kind < kResourceKinds; ++kind) {
        for (int number = 0; number < kSlotsPerKind; ++number) {
            ResourceSlot& slot = resources.slotTable[kind][number];
            if (slot.volume != volume) continue;
            NoteProblem(resources, kind, number, volume, fault);
            slot.makeAbsent();
        }
    }
}

// Opens a volume that a slot names; false, with `fault` saying why, when it
// cannot be. One that is there but is no regular file stops the build.
bool OpenVolume(const GameSpec& game, const FolderListing& folder, int volume, InputFile& file,
                ResourceFault& fault) {
    const std::string name = VolumeFileName(game, volume);
    std::optional<std::string> path = folder.find(name);
    if (path && file.open(*path)) return true;
    if (path && file.fault() == InputFault::NOT_REGULAR) ReportUnopenable(game, name, file.reason());
    fault = path && KindOfFile(*path) != FileKind::MISSING ? ResourceFault::VolumeUnreadable
                                                           : ResourceFault::VolumeMissing;
    return false;
}

struct Packer {
    const GameSpec& game;
    const FolderListing& folder;
    GameData& resources;
    FileBuffer& file;  // the file being packed; its buffer serves every file
};

// Appends one record to packedBuffer from the `count` stored bytes at
// `stored`, which the file held of the resource's S. Data that the file did
// not hold stays zero. The records are appended rather than written into a
// buffer zeroed first, which would write most bytes twice. `fault` tells of
// a compressed resource whose stored bytes do not hold what its header
// gives.
void WriteRecord(Packer& packer, int kind, std::uint8_t volumeByte, std::uint16_t length, std::uint16_t storedLength,
                 const std::uint8_t* stored, std::size_t count, std::optional<ResourceFault>& fault) {
    std::vector<std::uint8_t>& buffer = packer.resources.packedBuffer;
    const std::uint8_t header[kRecordHeaderSize] = {kRecordMagic[0], kRecordMagic[1], volumeByte,
                                                    static_cast<std::uint8_t>(length & 0xFF),
                                                    static_cast<std::uint8_t>(length >> 8)};
    buffer.insert(buffer.end(), header, header + kRecordHeaderSize);
    const std::size_t data = buffer.size();
    if (storedLength == length) {
        // The plain data is decrypted where it lands: the same bytes as
        // decrypting the stored ones and copying them, count being at most L.
        buffer.insert(buffer.end(), stored, stored + count);
        if (kind == LOGIC) DecryptLogicText(buffer.data() + data, count);
    } else if (volumeByte & kNibblePacked) {
        buffer.resize(data + length);
        const std::size_t taken = ExpandPicture(stored, count, buffer.data() + data, length);
        if (taken > count) fault = ResourceFault::StoredBytesRunOut;
    } else {
        buffer.resize(data + length);
        const LzwResult result = ExpandLzw(stored, count, buffer.data() + data, length);
        if (result.pastStoredBytes)
            fault = ResourceFault::StoredBytesRunOut;
        else if (result.expanded < length)
            fault = ResourceFault::ExpandsShort;
        else if (!result.endCode)
            fault = ResourceFault::ExpandsLong;
    }
    buffer.resize(data + length);
}

// A picture is a stream of commands ended by FF, the only byte of its data
// that can be 0xFF; one without it was cut short. The 256-colour add-on's
// pictures are raw pixels, 160 by 168 bytes, and have no end code (ag2562
// and dsh256 hold some).
constexpr std::size_t kRawPictureLength = 160 * 168;

bool LacksPictureEnd(int kind, const std::vector<std::uint8_t>& buffer, std::size_t length) {
    if (kind != PICTURE || length == kRawPictureLength) return false;
    // A whole picture most often ends with it, so the last byte is looked
    // at first; memchr looks through the rest many bytes at a time (some
    // pictures have bytes after it, and reading them back one by one cost
    // a millisecond of a build).
    const std::uint8_t* data = buffer.data() + (buffer.size() - length);
    if (length > 0 && data[length - 1] == 0xFF) return false;
    return std::memchr(data, 0xFF, length) == nullptr;
}

std::string DescribeDamagedResource(int kind, int number, const std::string& volume, std::uint32_t offset) {
    char position[16];
    std::snprintf(position, sizeof position, "0x%05X", static_cast<unsigned>(offset));
    return std::string(kResourceKindNames[kind]) + " " + std::to_string(number) + " in " + volume + " at " + position +
           ": its compressed data is damaged (a code leads back through more than 4000 table entries)";
}

void PackLooseResources(Packer& packer) {
    for (int kind = 0; kind < kResourceKinds; ++kind) {
        for (int number = 0; number < kSlotsPerKind; ++number) {
            ResourceSlot& slot = packer.resources.slotTable[kind][number];
            if (slot.volume != VOLUME_LOOSE) continue;
            std::string name = LooseFileName(kind, number);
            FileBuffer& loose = packer.file;
            if (!OpenGameFile(packer.game, packer.folder, name, kLooseReadLimit, loose))
                ReportUnopenable(packer.game, name, loose.reason());
            // The record's length field has 16 bits: a file of 65536 bytes
            // or more is taken modulo 65536, as it was when it was found.
            std::uint16_t length = static_cast<std::uint16_t>(loose.length());
            if (length != slot.length) RefuseGame(packer.game, name + " changed while the game was being read");
            slot.offset = static_cast<std::uint32_t>(packer.resources.packedBuffer.size());
            std::optional<ResourceFault> fault;
            WriteRecord(packer, kind, 0, length, length, loose.data(), std::min<std::size_t>(length, loose.size()),
                        fault);
            if (LacksPictureEnd(kind, packer.resources.packedBuffer, length))
                NoteProblem(packer.resources, kind, number, VOLUME_LOOSE, ResourceFault::PictureWithoutEnd);
        }
    }
}

// Packs one slot listed in `volume` from the volume's bytes. A header that
// the file cuts short, or that names another volume, is no resource.
void PackVolumeSlot(Packer& packer, int volume, int kind, int number) {
    ResourceSlot& slot = packer.resources.slotTable[kind][number];
    const FileBuffer& file = packer.file;
    ByteReader header(file.data(), file.size());
    header.seek(slot.offset);
    if (!header.has(VolumeHeaderSize(packer.game))) {
        NoteProblem(packer.resources, kind, number, volume, ResourceFault::HeaderPastEnd);
        slot.makeAbsent();
        return;
    }
    std::uint8_t first = header.readByte();
    std::uint8_t second = header.readByte();
    std::uint8_t volumeByte = header.readByte();
    if (first != 0x12 || second != 0x34 || (volumeByte & 0x7F) != volume) {
        NoteProblem(packer.resources, kind, number, volume,
                    first != 0x12 || second != 0x34 ? ResourceFault::NoHeader : ResourceFault::OtherVolume);
        slot.makeAbsent();
        return;
    }
    std::uint16_t length = header.readLE16();
    std::uint16_t storedLength = HasPackedLength(packer.game) ? header.readLE16() : length;
    const std::uint32_t volumeOffset = slot.offset;
    slot.offset = static_cast<std::uint32_t>(packer.resources.packedBuffer.size());
    slot.length = static_cast<std::uint16_t>(kRecordHeaderSize + length);
    std::size_t count = std::min<std::size_t>(storedLength, header.remaining());
    std::optional<ResourceFault> fault;
    try {
        WriteRecord(packer, kind, volumeByte, length, storedLength, file.data() + header.position(), count, fault);
    } catch (const Error& error) {
        // Only the expansion fails this way; say which resource it was.
        throw Error(error.kind(), error.what(),
                    DescribeDamagedResource(kind, number, VolumeFileName(packer.game, volume), volumeOffset));
    }
    // One fault per resource, the first cause: a volume that ends early
    // also leaves a compressed stream or a picture unfinished.
    if (count < storedLength)
        fault = ResourceFault::DataCutShort;
    else if (!fault && LacksPictureEnd(kind, packer.resources.packedBuffer, length))
        // Equal lengths are copied even when the volume byte marks the
        // picture nibble-packed (kq4dem's picture 75).
        fault = (volumeByte & kNibblePacked) && storedLength == length ? ResourceFault::PackedPictureCopied
                                                                      : ResourceFault::PictureWithoutEnd;
    if (fault) NoteProblem(packer.resources, kind, number, volume, *fault);
}

// How far into the volume its slots can reach: the furthest header and the
// most stored bytes a header can give. A volume may hold much behind the
// last resource its directory names (0fb053's, 2 MB of 3), which need not
// be read.
std::size_t SlotReach(const Packer& packer, int volume) {
    std::size_t reach = 0;
    for (const auto& slots : packer.resources.slotTable)
        for (const ResourceSlot& slot : slots)
            if (slot.volume == volume)
                reach = std::max<std::size_t>(reach, slot.offset + VolumeHeaderSize(packer.game) + kStoredLengthLimit);
    return reach;
}

// Reads the volume, as far as a slot can reach, and packs its slots. A
// volume that cannot be read loses its resources.
void PackVolumeResources(Packer& packer, int volume, InputFile& input) {
    if (!packer.file.read(input, SlotReach(packer, volume))) {
        DropVolume(packer.resources, volume, ResourceFault::VolumeUnreadable);
        return;
    }
    for (int kind = 0; kind < kResourceKinds; ++kind)
        for (int number = 0; number < kSlotsPerKind; ++number)
            if (packer.resources.slotTable[kind][number].volume == volume) PackVolumeSlot(packer, volume, kind, number);
}

}  // namespace

void FindResourceFiles(const GameSpec& game, const FolderListing& folder, GameData& resources,
                       ResourceFiles& files) {
    std::array<bool, kVolumeCount> inUse{};
    for (const auto& slots : resources.slotTable)
        for (const ResourceSlot& slot : slots)
            if (slot.present()) inUse[slot.volume] = true;
    // A directory may name volumes that the game never shipped; their
    // resources are simply not there, and no loose file stands in.
    for (int volume = 0; volume < kVolumeCount; ++volume) {
        if (!inUse[volume]) continue;
        InputFile& file = files.volumes[static_cast<std::size_t>(volume)];
        ResourceFault fault = ResourceFault::VolumeMissing;
        if (OpenVolume(game, folder, volume, file, fault))
            resources.report.volumeBytes[static_cast<std::size_t>(volume)] = file.length();
        else
            DropVolume(resources, volume, fault);
    }
    const LooseFileIndex looseFiles(folder);
    FileBuffer loose;
    for (int kind = 0; kind < kResourceKinds; ++kind) {
        for (int number = 0; number < kSlotsPerKind; ++number) {
            ResourceSlot& slot = resources.slotTable[kind][number];
            if (!slot.present() || !looseFiles.mayExist(kind, number) ||
                !OpenGameFile(game, folder, LooseFileName(kind, number), 0, loose))
                continue;
            slot.volume = VOLUME_LOOSE;
            slot.length = static_cast<std::uint16_t>(loose.length());
        }
    }
}

void PackFoundResources(const GameSpec& game, const FolderListing& folder, GameData& resources,
                        ResourceFiles& files, FileBuffer& buffer) {
    resources.packedBuffer.clear();
    Packer packer{game, folder, resources, buffer};
    try {
        // Room at once for all the records a game's volumes can hold plainly:
        // grown record by record, the buffer would move to fresh memory
        // again and again.
        if (resources.packedBuffer.capacity() < kVolumeCount * kVolumeReadLimit) {
            resources.packedBuffer.reserve(kVolumeCount * kVolumeReadLimit);
            AdviseLargePages(resources.packedBuffer.data(), resources.packedBuffer.capacity());
        }
        PackLooseResources(packer);
        for (int volume = 0; volume < kVolumeCount; ++volume) {
            InputFile& file = files.volumes[static_cast<std::size_t>(volume)];
            if (file.isOpen()) PackVolumeResources(packer, volume, file);
        }
    } catch (const std::bad_alloc&) {
        resources.packedBuffer = {};
        RefuseGame(game, "there is not enough memory for its resources");
    }
    if (resources.packedBuffer.empty()) RefuseGame(game, DescribeNoResources(game, resources.report));
}

void PackResources(const GameSpec& game, GameData& resources, FileBuffer& buffer) {
    const FolderListing folder(game.folder);
    ResourceFiles files;
    FindResourceFiles(game, folder, resources, files);
    PackFoundResources(game, folder, resources, files, buffer);
}

}  // namespace zemra
