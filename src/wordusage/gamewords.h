// What the image needs of a game's words, computed from the game as read:
// the word list, its vocabulary marks and the logics' usage maps, which
// walk the logic bytecode for the words each logic tests.
#pragma once

#include <cstdint>
#include <vector>

#include "agiread/gamedata.h"
#include "wordlist/worddata.h"

namespace zemra {

// Everything the image needs of a game's words, from the game as read:
// the word list, sorted and marked where the vocabulary definition file
// (its bytes, whole) asks for the flag, the size of the usage maps that
// the highest word number gives, and the logics' usage maps.
WordData BuildGameWords(const GameData& game, const std::vector<std::uint8_t>& vocabularyData);

}  // namespace zemra
