// The vocabulary definition file: word texts with 16-bit values, looked up
// for every word of a game's word list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zemra {

// The value (0..65535) of the first record whose text equals `text` or the
// part of `text` before one of its spaces; -1 when none matches. Stops at
// the end marker or at the end of the loaded bytes.
std::int32_t LookupVocabulary(const char* text, const std::vector<std::uint8_t>& vocabularyData);

// The same answers as LookupVocabulary for the many words of a game's list:
// the records are walked once, as the lookup walks them, and kept by text
// (the first record of each text). A word then costs a few hash look-ups
// instead of a walk of the whole file, which took a fifth of the build of
// large real games. The file's bytes must outlive the index.
class VocabularyIndex {
public:
    explicit VocabularyIndex(const std::vector<std::uint8_t>& vocabularyData);

    // As LookupVocabulary(text, vocabularyData).
    std::int32_t lookup(std::string_view text) const;

private:
    struct Record {
        std::size_t order;  // place in the walk: the first match wins
        std::uint16_t value;
    };
    std::unordered_map<std::string_view, Record> records_;
};

// What is wrong with the chain of records, walked as the lookup walks it:
// empty when it reaches its end marker, else what the file lacks (no end
// marker; a last record that runs past the end of the file).
std::string FindVocabularyFault(const std::vector<std::uint8_t>& vocabularyData);

}  // namespace zemra
