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
// byte, L) and the data. The sizing pass decides where each resource comes
// from and how much room it takes; the packing pass writes the records back
// to back, loose files first, then volume by volume, each in slot order.
#include "agiread/packing.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdio>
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
#include "agiread/volumefile.h"
#include "files/folders.h"

namespace zemra {

namespace {

constexpr const char* kLooseKindNames[kResourceKinds] = {"logic", "picture", "view", "sound"};
// A record holds at most 65535 bytes of data, so no more of a loose file is read.
constexpr std::size_t kLooseReadLimit = 65535;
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
            if (name.compare(0, point, kLooseKindNames[kind]) == 0)
                named_[kind][static_cast<std::size_t>(number)] = true;
    }

    std::array<std::bitset<kSlotsPerKind>, kResourceKinds> named_{};
};

[[noreturn]] void ReportUnopenable(const GameSpec& game, const std::string& name, const VolumeFile& file) {
    throw Error(ErrorKind::GameFile, "Unable to open file: " + game.folder + name + ", for reading!", file.reason());
}

// A name the folder has in no letter case cannot be opened, so the file
// system is not asked. A file that is missing or cannot be opened is not
// there for the sizing pass; one that is there but is no regular file (a
// FIFO would hang the build, a device never end) stops the build.
bool OpenGameFile(const GameSpec& game, const FolderListing& folder, const std::string& name, std::size_t limit,
                  VolumeFile& file) {
    std::optional<std::string> path = folder.find(name);
    if (!path) return false;
    if (file.open(*path, limit)) return true;
    if (file.fault() == InputFault::NOT_REGULAR) ReportUnopenable(game, name, file);
    return false;
}

void NoteProblem(GameResources& resources, int kind, int number, int volume, ResourceFault fault) {
    resources.report.problems.push_back({static_cast<ResourceKind>(kind), number, volume, fault});
}

void DropVolume(GameResources& resources, VolumeScan& scan, int volume, ResourceFault fault) {
    scan.volumeInUse[volume] = false;
    for (int kind = 0; kind < kResourceKinds; ++kind) {
        for (int number = 0; number < kSlotsPerKind; ++number) {
            ResourceSlot& slot = resources.slotTable[kind][number];
            if (slot.volume != volume) continue;
            NoteProblem(resources, kind, number, volume, fault);
            slot.makeAbsent();
        }
    }
}

// Opens a volume for the sizing pass; `fault` says why it could not be.
bool OpenVolume(const GameSpec& game, const FolderListing& folder, const std::string& name, VolumeFile& file,
                ResourceFault& fault) {
    if (OpenGameFile(game, folder, name, kVolumeReadLimit, file)) return true;
    std::optional<std::string> path = folder.find(name);
    fault = path && KindOfFile(*path) != FileKind::MISSING ? ResourceFault::VolumeUnreadable
                                                           : ResourceFault::VolumeMissing;
    return false;
}

// Sizes one slot listed in `volume`. A header that the file cuts short, or
// that names another volume, is no resource.
void SizeVolumeSlot(const GameSpec& game, const FolderListing& folder, const LooseFileIndex& looseFiles,
                    GameResources& resources, VolumeScan& scan, int volume, const VolumeFile& file, int kind,
                    int number) {
    ResourceSlot& slot = resources.slotTable[kind][number];
    VolumeFile loose;
    if (looseFiles.mayExist(kind, number) && OpenGameFile(game, folder, LooseFileName(kind, number), 0, loose)) {
        slot.volume = VOLUME_LOOSE;
        slot.length = static_cast<std::uint16_t>(loose.length());
        scan.packedLength += kRecordHeaderSize + slot.length;
        return;
    }
    ByteReader header(file.data(), file.size());
    header.seek(slot.offset);
    if (!header.has(VolumeHeaderSize(game))) {
        NoteProblem(resources, kind, number, volume, ResourceFault::HeaderPastEnd);
        slot.makeAbsent();
        return;
    }
    std::uint8_t first = header.readByte();
    std::uint8_t second = header.readByte();
    std::uint8_t volumeByte = header.readByte();
    if (first != 0x12 || second != 0x34 || (volumeByte & 0x7F) != volume) {
        NoteProblem(resources, kind, number, volume,
                    first != 0x12 || second != 0x34 ? ResourceFault::NoHeader : ResourceFault::OtherVolume);
        slot.makeAbsent();
        return;
    }
    std::uint16_t length = header.readLE16();
    slot.length = static_cast<std::uint16_t>(kRecordHeaderSize + length);
    scan.packedLength += kRecordHeaderSize + length;
}

struct Packer {
    const GameSpec& game;
    const FolderListing& folder;
    GameResources& resources;
    VolumeScan& scan;
    VolumeFile file;  // the loose file being packed; its buffer serves every loose file
};

// Appends one record to packedBuffer from the `count` stored bytes at
// `stored`, which the file held of the resource's S. Data that the file did
// not hold stays zero. False when the record would not fit the room the
// sizing pass made for it. The records are appended rather than written
// into a buffer zeroed first, which would write most bytes twice. `fault`
// tells of a compressed resource whose stored bytes do not hold what its
// header gives.
bool WriteRecord(Packer& packer, int kind, std::uint8_t volumeByte, std::uint16_t length, std::uint16_t storedLength,
                 const std::uint8_t* stored, std::size_t count, std::optional<ResourceFault>& fault) {
    std::vector<std::uint8_t>& buffer = packer.resources.packedBuffer;
    const std::size_t room = packer.scan.packedLength;
    if (buffer.size() > room || room - buffer.size() < kRecordHeaderSize + length) return false;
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
    return true;
}

// A picture is a stream of commands ended by FF, the only byte of its data
// that can be 0xFF; one without it was cut short. The 256-colour add-on's
// pictures are raw pixels, 160 by 168 bytes, and have no end code (ag2562
// and dsh256 hold some).
constexpr std::size_t kRawPictureLength = 160 * 168;

bool LacksPictureEnd(int kind, const std::vector<std::uint8_t>& buffer, std::size_t length) {
    if (kind != PICTURE || length == kRawPictureLength) return false;
    const auto data = buffer.end() - static_cast<std::ptrdiff_t>(length);
    return std::find(data, buffer.end(), std::uint8_t{0xFF}) == buffer.end();
}

// A file that reads differently from what the sizing pass found was
// changed while the game was read; the game is not added from it.
[[noreturn]] void RefuseChanged(const Packer& packer, const std::string& name) {
    RefuseGame(packer.game, name + " changed while the game was being read");
}

std::string DescribeDamagedResource(int kind, int number, const std::string& volume, std::uint32_t offset) {
    char position[16];
    std::snprintf(position, sizeof position, "0x%05X", static_cast<unsigned>(offset));
    return std::string(kLooseKindNames[kind]) + " " + std::to_string(number) + " in " + volume + " at " + position +
           ": its compressed data is damaged (a code leads back through more than 4000 table entries)";
}

void PackLooseResources(Packer& packer) {
    for (int kind = 0; kind < kResourceKinds; ++kind) {
        for (int number = 0; number < kSlotsPerKind; ++number) {
            ResourceSlot& slot = packer.resources.slotTable[kind][number];
            if (slot.volume != VOLUME_LOOSE) continue;
            std::string name = LooseFileName(kind, number);
            VolumeFile& loose = packer.file;
            if (!OpenGameFile(packer.game, packer.folder, name, kLooseReadLimit, loose))
                ReportUnopenable(packer.game, name, loose);
            // The record's length field has 16 bits: a file of 65536 bytes
            // or more is taken modulo 65536, as the sizing pass took it.
            std::uint16_t length = static_cast<std::uint16_t>(loose.length());
            if (length != slot.length) RefuseChanged(packer, name);
            slot.offset = static_cast<std::uint32_t>(packer.resources.packedBuffer.size());
            std::size_t count = std::min<std::size_t>(length, loose.size());
            std::optional<ResourceFault> fault;
            if (!WriteRecord(packer, kind, 0, length, length, loose.data(), count, fault)) RefuseChanged(packer, name);
            if (LacksPictureEnd(kind, packer.resources.packedBuffer, length))
                NoteProblem(packer.resources, kind, number, VOLUME_LOOSE, ResourceFault::PictureWithoutEnd);
        }
    }
}

void PackVolumeResources(Packer& packer, int volume) {
    std::string name = VolumeFileName(packer.game, volume);
    // The volume is opened again, but read again only when it changed
    // since the sizing pass read it.
    VolumeFile& file = packer.scan.sizedVolumes[static_cast<std::size_t>(volume)];
    std::optional<std::string> path = packer.folder.find(name);
    if (!path || !file.reopen(*path, kVolumeReadLimit)) ReportUnopenable(packer.game, name, file);
    const bool packedLength = HasPackedLength(packer.game);
    for (int kind = 0; kind < kResourceKinds; ++kind) {
        for (int number = 0; number < kSlotsPerKind; ++number) {
            ResourceSlot& slot = packer.resources.slotTable[kind][number];
            if (slot.volume != volume) continue;
            ByteReader header(file.data(), file.size());
            header.seek(static_cast<std::size_t>(slot.offset) + 2);
            std::uint8_t volumeByte = header.readByte();
            std::uint16_t length = header.readLE16();
            std::uint16_t storedLength = packedLength ? header.readLE16() : length;
            // The sizing pass checked this header; one that reads
            // differently now belongs to a file changed in between.
            if (!header.ok() || static_cast<std::uint16_t>(kRecordHeaderSize + length) != slot.length)
                RefuseChanged(packer, name);
            const std::uint32_t volumeOffset = slot.offset;
            slot.offset = static_cast<std::uint32_t>(packer.resources.packedBuffer.size());
            std::size_t count = std::min<std::size_t>(storedLength, header.remaining());
            bool written = false;
            std::optional<ResourceFault> fault;
            try {
                written = WriteRecord(packer, kind, volumeByte, length, storedLength, file.data() + header.position(),
                                      count, fault);
            } catch (const Error& error) {
                // Only the expansion fails this way; say which resource it was.
                throw Error(error.kind(), error.what(), DescribeDamagedResource(kind, number, name, volumeOffset));
            }
            if (!written) RefuseChanged(packer, name);
            // One fault per resource, the first cause: a volume that ends
            // early also leaves a compressed stream or a picture unfinished.
            if (count < storedLength)
                fault = ResourceFault::DataCutShort;
            else if (!fault && LacksPictureEnd(kind, packer.resources.packedBuffer, length))
                // Equal lengths are copied even when the volume byte marks the
                // picture nibble-packed (kq4dem's picture 75).
                fault = (volumeByte & kNibblePacked) && storedLength == length ? ResourceFault::PackedPictureCopied
                                                                              : ResourceFault::PictureWithoutEnd;
            if (fault) NoteProblem(packer.resources, kind, number, volume, *fault);
        }
    }
}

}  // namespace

VolumeScan SizeResources(const GameSpec& game, const FolderListing& folder, GameResources& resources) {
    VolumeScan scan;
    const LooseFileIndex looseFiles(folder);
    for (const auto& slots : resources.slotTable)
        for (const ResourceSlot& slot : slots)
            if (slot.present()) scan.volumeInUse[slot.volume] = true;
    for (int volume = 0; volume < kVolumeCount; ++volume) {
        if (!scan.volumeInUse[volume]) continue;
        VolumeFile& file = scan.sizedVolumes[static_cast<std::size_t>(volume)];
        // A directory may name volumes that the game never shipped; their
        // resources are simply not there, and no loose file stands in.
        ResourceFault fault = ResourceFault::VolumeMissing;
        if (!OpenVolume(game, folder, VolumeFileName(game, volume), file, fault)) {
            DropVolume(resources, scan, volume, fault);
            file.clear();
            continue;
        }
        resources.report.volumeBytes[static_cast<std::size_t>(volume)] = file.length();
        for (int kind = 0; kind < kResourceKinds; ++kind)
            for (int number = 0; number < kSlotsPerKind; ++number)
                if (resources.slotTable[kind][number].volume == volume)
                    SizeVolumeSlot(game, folder, looseFiles, resources, scan, volume, file, kind, number);
    }
    return scan;
}

void PackSizedResources(const GameSpec& game, const FolderListing& folder, GameResources& resources,
                        VolumeScan& scan) {
    if (scan.packedLength == 0) RefuseGame(game, DescribeNoResources(game, resources.report));
    try {
        // All the room at once: the records are appended up to it.
        resources.packedBuffer.clear();
        resources.packedBuffer.reserve(scan.packedLength);
    } catch (const std::bad_alloc&) {
        resources.packedBuffer = {};
        RefuseGame(game,
                   "there is not enough memory for its " + std::to_string(scan.packedLength) + " bytes of resources");
    }

    Packer packer{game, folder, resources, scan, VolumeFile{}};
    PackLooseResources(packer);
    for (int volume = 0; volume < kVolumeCount; ++volume)
        if (scan.volumeInUse[volume]) PackVolumeResources(packer, volume);
    if (resources.packedBuffer.size() != scan.packedLength)
        RefuseGame(game, "the game's files changed while it was being read");
}

void PackResources(const GameSpec& game, GameResources& resources) {
    const FolderListing folder(game.folder);
    VolumeScan scan = SizeResources(game, folder, resources);
    PackSizedResources(game, folder, resources, scan);
}

}  // namespace zemra
