// The state of one build and of the game being added to it.
//
// BuildState lives from the start of BuildRom to its end: the three file
// names, the output with romAddress and tableCursor, the current game and
// the buffer WORDS.TOK words are decoded in. That buffer carries over from
// game to game because each word is stored as a count of characters shared
// with the word decoded before it, whichever file that came from.
//
// GameWork is the per-game working storage the stages share. AddGame resets
// it before the first stage and ReleaseGameData frees it after the game.
#pragma once

#include <cstdint>
#include <string>

#include "agiread/gameresources.h"
#include "agiread/gamespec.h"
#include "rombuild/romoutput.h"
#include "wordlist/worddata.h"

namespace zemra {

struct BuildState {
    std::string inputName;
    std::string outputName;
    std::string vocabName;
    RomOutput output;
    GameSpec currentGame;
    WordTextBuffer wordTextBuffer{};
};

struct GameWork {
    GameResources resources;
    WordData words;
};

// What adding one game came to.
enum AddGameResult : int {
    GAME_FAILED = 0,     // a stage reported failure; nothing of the game was written
    GAME_ADDED = 1,      // block and table entry written
    GAME_TOO_LARGE = 2,  // the block would end past the cartridge's 32 MB; taken back, no entry
};

// Clears what the stages expect to find empty: the volume flags, the
// buffers, the object references and rooms, the word records and the maps.
// The slot table is not touched; each directory read rewrites its kind.
void ResetGameWork(GameWork& work);

// Frees the game's buffers and maps and leaves them empty; safe to run any
// number of times. The object references and rooms, the slots and the
// game's report are left as they are, for the driver to report from.
void ReleaseGameData(GameWork& work);

// The per-game pipeline: directories, sizing, packing, objects, word list,
// game block. Makes `spec` the current game first.
AddGameResult AddGame(BuildState& state, GameWork& work, const GameSpec& spec);

}  // namespace zemra
