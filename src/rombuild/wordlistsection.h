// The game's word list as the console interpreter reads it, and its letter
// index.
//
// Each record is a length byte counting itself (text length + 4), the word
// number low byte first, the text and its zero byte. Records with the same
// first text byte form a run, and a zero byte ends every run, so the
// interpreter can skip from one initial letter to the next.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "wordlist/worddata.h"

namespace zemra {

constexpr std::size_t kLetterIndexEntries = 26;

struct SerializedWordList {
    std::vector<std::uint8_t> bytes;           // the whole section
    std::vector<std::size_t> recordPositions;  // position of each record's length byte
};

// The section's size: 1 + the sum of (text length + 4) + one per change of
// first text byte from one record to the next.
std::size_t WordListSize(const std::vector<WordRecord>& records);

// The section bytes, records in table order with the numbers as they stand.
SerializedWordList SerializeWordList(const std::vector<WordRecord>& records);

// For each letter a to z, the console address of the first record whose
// text starts with it, or 0. The search stops at the first record whose
// word number (low 13 bits) is 0.
std::array<std::uint32_t, kLetterIndexEntries> BuildLetterIndex(const std::vector<WordRecord>& records,
                                                                const SerializedWordList& serialized,
                                                                std::uint32_t wordListAddress);

}  // namespace zemra
