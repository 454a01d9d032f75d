// The game word list built from the decoded dictionary and the built-in
// word tables, and everything the word-list code computes for a game.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "agiread/gameresources.h"
#include "wordlist/worddata.h"

namespace zemra {

// Everything the image needs of a game's words, from the game as read:
// the word list, sorted and marked where the vocabulary definition file
// (its bytes, whole) asks for the flag, the size of the usage maps that
// the highest word number gives, and the logics' usage maps.
WordData BuildGameWords(const GameResources& game, const std::vector<std::uint8_t>& vocabularyData);

// The dictionary's word records, sorted and not yet marked, ended by a
// record numbered 0; none when the dictionary has no letter section.
std::optional<std::vector<WordRecord>> BuildWordList(const Dictionary& dictionary);

// Puts the records before the first record numbered 0 in ascending order
// of their texts (unsigned bytes), equal texts keeping their order.
void SortWordRecords(std::vector<WordRecord>& records);

}  // namespace zemra
