// Volume scan and resource packing: every present resource of a game
// gathered into packedBuffer as a PackedResource record, expanded and with
// logic text decrypted.
#pragma once

#include <array>

#include "agiread/gamefiles.h"
#include "agiread/gamedata.h"
#include "agiread/gamespec.h"
#include "files/filebuffer.h"
#include "files/inputfile.h"

namespace zemra {

// From the slots the directories gave: decides for every slot whether its
// data comes from a loose file or its volume, drops what cannot be found
// (noting each resource dropped in the report with the reason), then fills
// packedBuffer and points each present slot's offset at its record, noting
// the resources a volume cuts short. Every volume is read once, into
// `buffer`, which keeps its memory for the next volume and the next game.
// When nothing was found, or a loose file changed while the game was read,
// the game is refused (RefuseGame). A damaged compressed resource throws
// the LZW Error, naming the resource in the detail.
void PackResources(const GameSpec& game, GameData& resources, FileBuffer& buffer);

// The two steps of PackResources over one listing of the folder; apart only
// so that tests can change the files in between. The first finds the files
// the records come from without reading any: it opens the volumes the
// slots name and points the slots that have a loose file at it.
struct ResourceFiles {
    std::array<InputFile, kVolumeCount> volumes;  // open where the volume is there
};
void FindResourceFiles(const GameSpec& game, const FolderListing& folder, GameData& resources,
                       ResourceFiles& files);
void PackFoundResources(const GameSpec& game, const FolderListing& folder, GameData& resources,
                        ResourceFiles& files, FileBuffer& buffer);

}  // namespace zemra
