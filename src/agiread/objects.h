// The inventory object file: names, name references and starting rooms.
#pragma once

#include "agiread/gameresources.h"
#include "agiread/gamespec.h"

namespace zemra {

// Reads "object" from the game folder into inventoryNames,
// inventoryNamePtrs and inventoryRooms. Returns 1; a missing file ends the
// build with "Unable to open file: \"%s\" for reading!", a file too short
// for the names area it declares with a FatalError that names the file
// and says what it lacks.
int ReadObjectFile(const GameSpec& game, GameResources& resources);

}  // namespace zemra
