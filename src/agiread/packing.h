// Volume scan and resource packing: every present resource of a game
// gathered into packedBuffer as a PackedResource record, expanded and with
// logic text decrypted.
#pragma once

#include "agiread/gameresources.h"
#include "agiread/gamespec.h"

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

}  // namespace zemra
