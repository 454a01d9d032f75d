// Resource directories: where each logic, picture, view and sound lies.
#pragma once

#include <string>

#include "agiread/gameresources.h"
#include "agiread/gamespec.h"

namespace zemra {

// The combined directory file of a version 3 game: the game ID followed by
// "dir" (MH2DIR), or "dirs" for the empty ID.
std::string CombinedDirectoryFileName(const std::string& gameId);

// Rewrites the 256 slots of `kind` from the game's directory file (the
// combined <ID>dir / dirs file when `combined`, else logdir, picdir, viewdir
// or snddir) and marks the volumes it names in volumeInUse. Returns 1.
// A missing file ends the build: "Unable to open file: %s, for reading!".
int ReadResourceDirectory(const GameSpec& game, GameResources& resources, bool combined, ResourceKind kind);

}  // namespace zemra
