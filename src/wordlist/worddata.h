// What the word-list code computes from one game as read: the word list
// with its vocabulary marks and the logics' word usage maps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zemra {

// One word of a game's word list: the word number in bits 0 to 12, bit 15
// the flag that the vocabulary asks for.
struct WordRecord {
    std::uint16_t number = 0;
    std::string text;
};

struct WordData {
    // Sorted by text, marked, and ended by a record whose number is 0; none
    // when the dictionary has no letter section at all.
    std::optional<std::vector<WordRecord>> wordRecords;

    // One map per logic, wordBitmapSize bytes each, or none.
    std::array<std::optional<std::vector<std::uint8_t>>, 256> logicBitmaps;
    std::uint32_t wordBitmapSize = 1;
};

}  // namespace zemra
