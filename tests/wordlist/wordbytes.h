// Byte-level fixtures for the word tests: WORDS.TOK files written the way
// AGI tools write them or put together word by word, and vocabulary
// definition records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zemra::wordtest {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kLetterTableSize = 52;

// One word as a section stores it: the prefix count, the characters after
// the prefix (XOR 0x7F, the last with bit 7 set) and the big-endian number.
inline void PutWord(Bytes& out, std::uint8_t prefix, std::string_view rest, std::uint16_t number) {
    out.push_back(prefix);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        std::uint8_t byte = static_cast<std::uint8_t>(static_cast<std::uint8_t>(rest[i]) ^ 0x7F);
        if (i + 1 == rest.size()) byte |= 0x80;
        out.push_back(byte);
    }
    out.push_back(static_cast<std::uint8_t>(number >> 8));
    out.push_back(static_cast<std::uint8_t>(number & 0xFF));
}

inline void SetLetterOffset(Bytes& file, char letter, std::uint16_t offset) {
    std::size_t at = 2 * static_cast<std::size_t>(letter - 'a');
    file[at] = static_cast<std::uint8_t>(offset >> 8);
    file[at + 1] = static_cast<std::uint8_t>(offset & 0xFF);
}

struct TokWord {
    std::string text;
    std::uint16_t number = 0;
};

// A dictionary as AGI tools write it: the letter table, then for each
// letter a to z its words in the order given (grouped by first letter),
// each sharing its prefix with the word written before it, then a 0.
inline Bytes EncodeWordsTok(const std::vector<TokWord>& words) {
    Bytes file(kLetterTableSize, 0);
    std::string previous;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        bool first = true;
        for (const TokWord& word : words) {
            if (word.text.empty() || word.text[0] != letter) continue;
            if (first) SetLetterOffset(file, letter, static_cast<std::uint16_t>(file.size()));
            first = false;
            std::size_t prefix = 0;
            while (prefix + 1 < word.text.size() && prefix < previous.size() && previous[prefix] == word.text[prefix])
                ++prefix;
            PutWord(file, static_cast<std::uint8_t>(prefix), std::string_view(word.text).substr(prefix), word.number);
            previous = word.text;
        }
    }
    file.push_back(0);
    return file;
}

// A vocabulary definition record: skip count, value (little-endian), text,
// zero byte, then `extra` bytes of padding.
inline Bytes VocabularyRecord(std::string_view text, std::uint16_t value, const Bytes& extra = {}) {
    Bytes record;
    record.reserve(4 + text.size() + extra.size());
    record.push_back(static_cast<std::uint8_t>(text.size() + 3 + extra.size()));
    record.push_back(static_cast<std::uint8_t>(value & 0xFF));
    record.push_back(static_cast<std::uint8_t>(value >> 8));
    record.insert(record.end(), text.begin(), text.end());
    record.push_back(0);
    record.insert(record.end(), extra.begin(), extra.end());
    return record;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace zemra::wordtest
