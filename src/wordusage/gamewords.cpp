#include "wordusage/gamewords.h"

#include "wordlist/wordlist.h"
#include "wordlist/wordmarks.h"
#include "wordusage/logicscan.h"

namespace zemra {

WordData BuildGameWords(const GameData& game, const std::vector<std::uint8_t>& vocabularyData) {
    WordData words;
    words.wordRecords = BuildWordList(game.dictionary);
    // The maps need their size before the analysis makes them.
    const std::uint16_t highest = words.wordRecords ? MarkWordRecords(*words.wordRecords, vocabularyData) : 0;
    words.wordBitmapSize = WordBitmapSizeFor(highest);
    BuildWordUsageBitmaps(game, words);
    return words;
}

}  // namespace zemra
