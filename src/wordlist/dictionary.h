// Searches over the decoded dictionary (agiread/wordstok.h): by number, by
// text, and the removal of numbers that the word list passes use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "agiread/wordstok.h"

namespace zemra {

// The text of the first entry, in letter order and within a letter in file
// order, whose whole 16-bit number equals `number`; "^" when there is none.
// The view points into dictionary.dictionaryBuffer or at a built-in text.
std::string_view FindWordText(const Dictionary& dictionary, int number);

// The number AND 0x1FFF of the first entry whose text equals `text`; 0 when
// no entry has it. Only that first entry counts, removed or not.
std::uint16_t FindWordNumber(const Dictionary& dictionary, std::string_view text);

// Sets to 0 the number of every entry whose number AND 0x1FFF equals
// `number`. Does nothing for 0.
void RemoveWordNumber(Dictionary& dictionary, std::uint16_t number);

// FindWordNumber and RemoveWordNumber for the few hundred texts of the
// built-in word tables, by binary search in the entries sorted once by text
// and by number: one walk of the dictionary per text and per removal would
// make the build of the largest real games a fifth slower. Removal only
// zeroes numbers, so the index stays true while entries lose their
// numbers; dictionary.dictionaryBuffer must not otherwise change while the
// index is in use.
class DictionaryIndex {
public:
    explicit DictionaryIndex(Dictionary& dictionary);

    // As FindWordNumber(dictionary, text).
    std::uint16_t findWordNumber(std::string_view text) const;

    // As RemoveWordNumber(dictionary, number).
    void removeWordNumber(std::uint16_t number);

private:
    Dictionary& dictionary_;
    // Each entry's position in dictionary.dictionaryBuffer beside its text and
    // beside its number AND 0x1FFF, sorted by text or number and then by
    // position, which is the order of the walks: the lists stand in the
    // buffer in letter order.
    std::vector<std::pair<std::string_view, std::size_t>> byText_;
    std::vector<std::pair<std::uint16_t, std::size_t>> byNumber_;
};

// Calls visit(entryPosition, number, text) for every entry, in the order of
// the searches above, until visit returns true.
template <typename Visit>
void ForEachDictionaryEntry(const Dictionary& dictionary, Visit visit) {
    const std::vector<std::uint8_t>& buffer = dictionary.dictionaryBuffer;
    for (const auto& list : dictionary.letterLists) {
        if (!list) continue;
        std::size_t at = *list;
        while (at < buffer.size() && buffer[at] != 0) {
            std::size_t length = buffer[at];
            if (length < 4 || length > buffer.size() - at) return;  // not a list DecodeDictionary made
            std::uint16_t number = static_cast<std::uint16_t>(buffer[at + 1] | (buffer[at + 2] << 8));
            std::string_view text(reinterpret_cast<const char*>(&buffer[at + 3]), length - 4);
            if (visit(at, number, text)) return;
            at += length;
        }
    }
}

}  // namespace zemra
