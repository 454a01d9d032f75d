// The word stages' share of one game's working storage.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zemra {

// One word of a game's word list: the word number in bits 0 to 12, bit 15
// the flag that the block writer sets from the vocabulary.
struct WordRecord {
    std::uint16_t number = 0;
    std::string text;
};

// The buffer words are decoded in. WORDS.TOK stores each word as a count of
// characters shared with the word decoded before it, so the buffer carries
// over from word to word, section to section and game to game of a build.
using WordTextBuffer = std::array<std::uint8_t, 128>;

struct WordData {
    std::vector<std::uint8_t> vocabularyData;  // the vocabulary definition file, whole

    // DictionaryEntry lists, one per letter that has a section, each ended by a 0 byte.
    std::vector<std::uint8_t> dictionaryBuffer;
    std::array<std::optional<std::size_t>, 26> letterLists;  // start of each letter's list

    // Sorted by text and ended by a record whose number is 0; none when the
    // dictionary has no letter section at all.
    std::optional<std::vector<WordRecord>> wordRecords;

    // One map per logic, wordBitmapSize bytes each, or none.
    std::array<std::optional<std::vector<std::uint8_t>>, 256> logicBitmaps;
    std::uint32_t wordBitmapSize = 1;
};

}  // namespace zemra
