// The inventory object file: names, name references and starting rooms.
#pragma once

#include "agiread/gamedata.h"
#include "agiread/gamespec.h"

namespace zemra {

// Reads "object" from the game folder into inventoryNames,
// inventoryNamePtrs and inventoryRooms. A missing file throws an Error of
// kind GameFile, "Unable to open file: \"<folder>object\" for reading!", a
// file too short for the names area it declares one of kind DamagedGame
// that names the file and says what it lacks.
void ReadObjectFile(const GameSpec& game, GameData& resources);

}  // namespace zemra
