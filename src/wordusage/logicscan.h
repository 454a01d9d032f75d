// Logic word-usage analysis: for every logic, the words its said tests use,
// in the logic itself or in the logics it calls.
#pragma once

#include "agiread/gamedata.h"
#include "wordlist/worddata.h"

namespace zemra {

// Walks the packed logics of `resources` and fills words.logicBitmaps, each
// map words.wordBitmapSize bytes. Writes nothing to the output.
void BuildWordUsageBitmaps(const GameData& resources, WordData& words);

}  // namespace zemra
