// The vocabulary's marks on a game's word list, and the size of the usage
// maps that follows from the word numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "wordlist/worddata.h"

namespace zemra {

constexpr std::uint16_t kVocabularyFlag = 0x8000;  // set in a record's number
constexpr std::int32_t kVocabularyFlagBit = 0x80;  // the value bit that asks for it

// The records a pass visits: those before the first record numbered 0 (or
// all of them when no such record ends the table).
std::size_t CountWordRecords(const std::vector<WordRecord>& records);

// Looks up every record not yet flagged and flags all records of its number
// when the vocabulary asks for it. Returns the highest number among the
// records it looked up, which is the highest word number before any flag:
// a record is only skipped once a record of its own number was taken.
std::uint16_t MarkWordRecords(std::vector<WordRecord>& records, const std::vector<std::uint8_t>& vocabularyData);

// Bytes of every word usage map: 2 bits for each word number 0 to highest.
std::uint32_t WordBitmapSizeFor(std::uint16_t highestNumber);

}  // namespace zemra
