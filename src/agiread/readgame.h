// Reading one game folder: the one way from a GameSpec to the game's data.
#pragma once

#include <string>

#include "agiread/gameresources.h"
#include "agiread/gamespec.h"
#include "agiread/wordstok.h"

namespace zemra {

// Reads the folder of `spec`: the four resource directories, every
// resource packed into its record, the inventory object file and the
// WORDS.TOK dictionary (decoded in `wordText`, which carries over from one
// game of a build to the next). What reading found missing or wrong is in
// the result's report. Throws Error: of kind GameNotAdded when nothing of
// the game can be used (no profile, no resource at all, files that changed
// while they were read), or the error of the reader that could not go on
// (a file that cannot be opened, damaged data, memory).
GameResources ReadGame(const GameSpec& spec, WordTextBuffer& wordText);

// Throws the Error of kind GameNotAdded for `game`: the message
// "Error adding game: " and its name (in UTF-8), `reason` as the detail.
[[noreturn]] void RefuseGame(const GameSpec& game, const std::string& reason);

}  // namespace zemra
