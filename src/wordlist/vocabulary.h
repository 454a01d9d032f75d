// The vocabulary definition file: word texts with 16-bit values, looked up
// for every word of a game's word list.
#pragma once

#include <cstdint>
#include <vector>

namespace zemra {

// The value (0..65535) of the first record whose text equals `text` or the
// part of `text` before one of its spaces; -1 when none matches. Stops at
// the end marker or at the end of the loaded bytes.
std::int32_t LookupVocabulary(const char* text, const std::vector<std::uint8_t>& vocabularyData);

}  // namespace zemra
