// The game word list built from WORDS.TOK and the built-in word tables.
#pragma once

#include <string>

#include "agiread/gamereport.h"
#include "agiread/gamespec.h"
#include "wordlist/worddata.h"

namespace zemra {

// Loads the vocabulary definition file (vocabName, a complete path) into
// vocabularyData, decodes the game's words.tok into dictionaryBuffer and
// builds the sorted wordRecords, noting in `facts` what words.tok lost.
// Returns 1; a missing file ends the build through LoadWholeFile's fatal
// message.
int BuildWordList(const GameSpec& game, const std::string& vocabName, WordData& words, WordTextBuffer& wordTextBuffer,
                  WordsTokFacts& facts);

// Puts the records before the first record numbered 0 in ascending order
// of their texts (unsigned bytes), equal texts keeping their order.
void SortWordRecords(std::vector<WordRecord>& records);

}  // namespace zemra
