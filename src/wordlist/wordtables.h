// The two built-in word tables that choose, before dictionary order does,
// which text of a word number the word list keeps.
#pragma once

#include <array>
#include <cstddef>

namespace zemra {

constexpr std::size_t kSeparateSynonymRowCount = 7;
constexpr std::size_t kSeparateSynonymRowLength = 5;
constexpr std::size_t kPreferredWordCount = 219;

// Words that keep a record each even where the dictionary makes them
// synonyms. A row is at most 5 texts; unused places are null.
extern const std::array<std::array<const char*, kSeparateSynonymRowLength>, kSeparateSynonymRowCount>
    separateSynonymRows;

// Texts that become the one record of their word number, tried in this
// order. Some stand twice; the second time finds its number removed.
extern const std::array<const char*, kPreferredWordCount> preferredWords;

}  // namespace zemra
