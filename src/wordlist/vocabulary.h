// The vocabulary definition file: word texts with 16-bit values, looked up
// for every word of a game's word list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zemra {

// The value (0..65535) of the first record whose text equals `text` or the
// part of `text` before one of its spaces; -1 when none matches. Stops at
// the end marker or at the end of the loaded bytes.
std::int32_t LookupVocabulary(const char* text, const std::vector<std::uint8_t>& vocabularyData);

// What is wrong with the chain of records, walked as the lookup walks it:
// empty when it reaches its end marker, else what the file lacks (no end
// marker; a last record that runs past the end of the file).
std::string FindVocabularyFault(const std::vector<std::uint8_t>& vocabularyData);

}  // namespace zemra
