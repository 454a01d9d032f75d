// What the word-list tests read back: a WORDS.TOK decoded as a game's
// reading decodes it, and a word list's records as (number, text) pairs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "agiread/wordstok.h"
#include "wordlist/worddata.h"
#include "wordlist/wordbytes.h"

namespace zemra::wordtest {

using Record = std::pair<std::uint16_t, std::string>;

// The records up to the first one numbered 0, in table order.
inline std::vector<Record> Records(const std::optional<std::vector<WordRecord>>& list) {
    std::vector<Record> records;
    if (!list) return records;
    for (const WordRecord& r : *list) {
        if (r.number == 0) break;
        records.emplace_back(r.number, r.text);
    }
    return records;
}

inline Dictionary DecodeWords(const Bytes& wordsTok) {
    Dictionary dictionary;
    WordTextBuffer wordText{};
    WordsTokFacts facts;
    DecodeDictionary(wordsTok, dictionary, wordText, facts);
    return dictionary;
}

}  // namespace zemra::wordtest
