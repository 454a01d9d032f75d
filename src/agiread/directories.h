// Resource directories: where each logic, picture, view and sound lies.
#pragma once

#include <string>

#include "agiread/gamedata.h"
#include "agiread/gamespec.h"

namespace zemra {

// The combined directory file of a version 3 game: the game ID followed by
// "dir" (MH2DIR), or "dirs" for the empty ID.
std::string CombinedDirectoryFileName(const std::string& gameId);

// Rewrites the 256 slots of `kind` from the game's directory file (the
// combined <ID>dir / dirs file when `combined`, else logdir, picdir, viewdir
// or snddir), each present slot with its volume and the offset in it. A
// missing file throws an Error of kind GameFile,
// "Unable to open file: <folder><name>, for reading!".
void ReadResourceDirectory(const GameSpec& game, GameData& resources, bool combined, ResourceKind kind);

}  // namespace zemra
