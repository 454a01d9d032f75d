// Volume scan and resource packing: every present resource of a game
// gathered into packedBuffer as a PackedResource record, expanded and with
// logic text decrypted.
#pragma once

#include <array>
#include <cstdint>

#include "agiread/gamefiles.h"
#include "agiread/gameresources.h"
#include "agiread/gamespec.h"
#include "agiread/volumefile.h"

namespace zemra {

// From the slots the directories gave: decides for every slot whether its
// data comes from a loose file or its volume, drops what cannot be found
// (noting each resource dropped in the report with the reason), then fills
// packedBuffer and points each present slot's offset at its record, noting
// the resources a volume cuts short. When nothing was found, or the files
// changed while they were read, the game is refused (RefuseGame). A damaged
// compressed resource throws the LZW Error, naming the resource in the
// detail.
void PackResources(const GameSpec& game, GameResources& resources);

// The two passes of PackResources over one listing of the folder; apart
// only so that tests can change the files in between. What the sizing pass
// hands to the packing pass: the volumes that hold resources, each as the
// sizing pass read it (the packing pass uses those bytes instead of reading
// them again when the file has not changed since), and the room the
// records take.
struct VolumeScan {
    std::array<bool, kVolumeCount> volumeInUse{};
    std::array<VolumeFile, kVolumeCount> sizedVolumes;
    std::uint32_t packedLength = 0;
};
VolumeScan SizeResources(const GameSpec& game, const FolderListing& folder, GameResources& resources);
void PackSizedResources(const GameSpec& game, const FolderListing& folder, GameResources& resources,
                        VolumeScan& scan);

}  // namespace zemra
