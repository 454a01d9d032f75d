// The game word list built from the decoded dictionary and the built-in
// word tables.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "agiread/gamedata.h"
#include "wordlist/worddata.h"

namespace zemra {

// The dictionary's word records, sorted and not yet marked, ended by a
// record numbered 0; none when the dictionary has no letter section.
std::optional<std::vector<WordRecord>> BuildWordList(const Dictionary& dictionary);

// Puts the records before the first record numbered 0 in ascending order
// of their texts (unsigned bytes), equal texts keeping their order.
void SortWordRecords(std::vector<WordRecord>& records);

}  // namespace zemra
