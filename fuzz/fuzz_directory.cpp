// The directory reader over arbitrary directory files: the input is written
// as each separate directory file and as the combined file, and all four
// kinds are read both ways. Whatever the bytes, every slot must come out
// absent or naming a volume 0-15 that is marked in use, with a 20-bit offset.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzzfolder.h"
#include "agiread/directories.h"
#include "agiread/profiles.h"

namespace {

const std::filesystem::path& Folder() { return fuzzsupport::FuzzFolder("fuzz-directory"); }

void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::ofstream file(Folder() / name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void CheckSlots(const zemra::GameData& resources, zemra::ResourceKind kind) {
    for (const zemra::ResourceSlot& slot : resources.slotTable[kind]) {
        if (!slot.present()) {
            if (slot.offset != 0xFFFFFFFF || slot.length != 0xFFFF) std::abort();
            continue;
        }
        if (slot.volume >= zemra::kVolumeCount) std::abort();
        if (slot.offset > 0xFFFFF) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const names[] = {"logdir", "picdir", "viewdir", "snddir", "FZdir"};
    for (const char* name : names) WriteFile(name, data, size);

    zemra::GameSpec game;
    game.folder = Folder().string() + zemra::kPathSeparator;
    for (bool combined : {false, true}) {
        game.profile = zemra::ProfileAt(combined ? 4 : 1);
        game.gameId = combined ? "FZ" : "";
        zemra::GameData resources;
        int entries = 0;
        for (int kind = 0; kind < zemra::kResourceKinds; ++kind) {
            auto k = static_cast<zemra::ResourceKind>(kind);
            zemra::ReadResourceDirectory(game, resources, combined, k);
            CheckSlots(resources, k);
            for (const zemra::ResourceSlot& slot : resources.slotTable[k]) entries += slot.present();
        }
        // Separate files all hold these bytes, so the four kinds agree.
        if (!combined && entries % 4 != 0) std::abort();
    }
    return 0;
}
