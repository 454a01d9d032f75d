// The inventory object file: names, name references and starting rooms.
#pragma once

#include "agiread/gameresources.h"
#include "agiread/gamespec.h"

namespace zemra {

// Reads "object" from the game folder into inventoryNames,
// inventoryNamePtrs and inventoryRooms. Returns 1; a missing file ends the
// build with "Unable to open file: \"%s\" for reading!".
int ReadObjectFile(const GameSpec& game, GameResources& resources);

}  // namespace zemra
