// Reading one game folder: the one way from a GameSpec to the game's data.
#pragma once

#include <string>

#include "agiread/gamedata.h"
#include "agiread/gamespec.h"
#include "agiread/wordstok.h"
#include "files/filebuffer.h"

namespace zemra {

// What reading keeps from one game of a build to the next. A build reads
// all its games through one GameReading.
struct GameReading {
    // WORDS.TOK words are decoded in one buffer for the whole build: each
    // word is stored as a count of characters shared with the word decoded
    // before it, whichever game that was.
    WordTextBuffer wordText{};
    // The game last read. Its records' buffer, and the buffer every volume
    // is read into, keep their memory for the next game: a page a build
    // touches for the first time costs a fault and a page of zeros, which
    // for the largest real games cost more than reading their files.
    GameData game;
    FileBuffer volume;
};

// Reads the folder of `spec` into reading.game, replacing the game read
// before, and returns it: the four resource directories, every resource
// packed into its record, the inventory object file and the WORDS.TOK
// dictionary. What reading found missing or wrong is in the game's report.
// Throws Error: of kind GameNotAdded when nothing of the game can be used
// (no profile, no resource at all, a loose file that changed while it was
// read), or the error of the reader that could not go on (a file that
// cannot be opened, damaged data, memory).
const GameData& ReadGame(const GameSpec& spec, GameReading& reading);

// Throws the Error of kind GameNotAdded for `game`: the message
// "Error adding game: " and its name (in UTF-8), `reason` as the detail.
[[noreturn]] void RefuseGame(const GameSpec& game, const std::string& reason);

}  // namespace zemra
