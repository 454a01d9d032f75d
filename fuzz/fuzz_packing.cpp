// The sizing and packing passes over arbitrary game files, for version 2
// and version 3 layouts. The first byte chooses:
//   bit 0  the profile: clear "Common version 2", set "Common version 3"
//   bit 1  clear: a fixed directory naming spots all over volume 0 and the
//          rest of the input is vol.0; set: the next two bytes give the
//          length of a directory file taken from the input, the rest is
//          vol.0 (and, reversed, vol.1)
//   bit 2  the start of the volume bytes also lies as loose file logic.000
// The records that come out must lie back to back inside the buffer.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzzfolder.h"
#include "agiread/directories.h"
#include "agiread/error.h"
#include "agiread/packing.h"
#include "agiread/profiles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::filesystem::path& Folder() { return fuzzsupport::FuzzFolder("fuzz-packing"); }

void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream file(Folder() / name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Entries at the offsets where fuzzed headers are most likely, in volume 0
// and a few in volume 1, plus one empty entry.
Bytes FixedEntries(int kind) {
    Bytes entries;
    for (std::uint32_t offset : {0u, 5u, 7u, 12u, 16u, 32u, 64u, 100u, 256u, 1000u, 4096u, 0xFFFFFu}) {
        std::uint32_t at = offset + static_cast<std::uint32_t>(kind);
        entries.insert(entries.end(), {static_cast<std::uint8_t>((at >> 16) & 0x0F), static_cast<std::uint8_t>(at >> 8),
                                       static_cast<std::uint8_t>(at)});
    }
    entries.insert(entries.end(), {0x10, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x10, 0x00, 0x07});
    return entries;
}

Bytes FixedCombined() {
    Bytes file(8);
    for (int kind = 0; kind < zemra::kResourceKinds; ++kind) {
        file[2 * kind] = static_cast<std::uint8_t>(file.size());
        file[2 * kind + 1] = static_cast<std::uint8_t>(file.size() >> 8);
        Bytes entries = FixedEntries(kind);
        file.insert(file.end(), entries.begin(), entries.end());
    }
    return file;
}

void CheckRecords(const zemra::GameData& resources) {
    const Bytes& buffer = resources.packedBuffer;
    std::vector<std::uint32_t> offsets;
    for (const auto& kind : resources.slotTable)
        for (const zemra::ResourceSlot& slot : kind)
            if (slot.present()) offsets.push_back(slot.offset);
    std::sort(offsets.begin(), offsets.end());
    std::size_t expected = 0;
    for (std::uint32_t offset : offsets) {
        if (offset != expected || offset + zemra::kRecordHeaderSize > buffer.size()) std::abort();
        if (buffer[offset] != 0x34 || buffer[offset + 1] != 0x12) std::abort();
        expected = offset + zemra::kRecordHeaderSize + (buffer[offset + 3] | (buffer[offset + 4] << 8));
    }
    if (expected != buffer.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t mode = data[0];
    const bool version3 = mode & 1;
    const bool splitInput = mode & 2;
    const bool looseFile = mode & 4;
    const std::uint8_t* rest = data + 1;
    std::size_t restSize = size - 1;

    for (const char* name : {"logdir", "picdir", "viewdir", "snddir", "dirs", "vol.0", "vol.1", "logic.000"})
        std::filesystem::remove(Folder() / name);

    Bytes directory;
    if (splitInput) {
        if (restSize < 2) return 0;
        std::size_t length = static_cast<std::size_t>(rest[0] | (rest[1] << 8)) % (restSize - 1);
        directory.assign(rest + 2, rest + 2 + length);
        rest += 2 + length;
        restSize -= 2 + length;
    }
    Bytes volume(rest, rest + restSize);

    zemra::GameSpec game;
    game.profile = zemra::ProfileAt(version3 ? 4 : 1);
    game.folder = Folder().string() + zemra::kPathSeparator;
    if (version3) {
        WriteFile("dirs", splitInput ? directory : FixedCombined());
    } else {
        const char* names[] = {"logdir", "picdir", "viewdir", "snddir"};
        for (int kind = 0; kind < zemra::kResourceKinds; ++kind)
            WriteFile(names[kind], splitInput ? directory : FixedEntries(kind));
    }
    WriteFile("vol.0", volume);
    if (splitInput) WriteFile("vol.1", Bytes(volume.rbegin(), volume.rend()));
    if (looseFile)
        WriteFile("logic.000", Bytes(volume.begin(), volume.begin() + std::min<std::size_t>(volume.size(), 64)));

    zemra::GameData resources;
    const bool combined = game.profile->flags & zemra::COMBINED_DIRECTORY;
    for (int kind = 0; kind < zemra::kResourceKinds; ++kind)
        zemra::ReadResourceDirectory(game, resources, combined, static_cast<zemra::ResourceKind>(kind));
    try {
        zemra::FileBuffer volume;
        zemra::PackResources(game, resources, volume);
        CheckRecords(resources);
    } catch (const zemra::Error& error) {
        // A game without a resource is refused saying why; a damaged LZW
        // stream ends the game's reading, naming the resource.
        if (error.detail().empty()) std::abort();
    }
    // Every resource the report names was listed and is absent now, or
    // (cut short or padded) present; the texts are made for any report.
    for (const zemra::ResourceProblem& problem : resources.report.problems) {
        const bool present = resources.slotTable[problem.kind][problem.number].present();
        if (present != zemra::KeepsResource(problem.fault)) std::abort();
    }
    zemra::DescribeGameProblems(game, resources.report, resources.slotTable[zemra::LOGIC][0].present());
    return 0;
}
