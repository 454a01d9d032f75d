// Searches over the decoded dictionary (agiread/wordstok.h): by number, by
// text, and the removal of numbers that the word list passes use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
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

// FindWordNumber and RemoveWordNumber for the many texts of the built-in
// word tables: the entries are indexed in one walk, each text by its first
// entry and each entry by its number AND 0x1FFF, instead of one walk of the
// dictionary per text. Removal only zeroes numbers, so the index stays true
// while entries lose their numbers; dictionary.dictionaryBuffer must not
// otherwise change while the index is in use.
class DictionaryIndex {
public:
    explicit DictionaryIndex(Dictionary& dictionary);

    // As FindWordNumber(dictionary, text).
    std::uint16_t findWordNumber(std::string_view text) const;

    // As RemoveWordNumber(dictionary, number).
    void removeWordNumber(std::uint16_t number);

private:
    static constexpr std::uint32_t kNoEntry = UINT32_MAX;
    struct Entry {
        std::uint32_t position;  // in dictionary.dictionaryBuffer
        std::uint32_t next;      // the next entry of the same number, or kNoEntry
    };

    std::string_view textOf(const Entry& entry) const;
    // The slot of `text` in textSlots_: the one holding its first entry,
    // or the empty one where it would go.
    std::size_t slotOf(std::string_view text) const;

    Dictionary& dictionary_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> firstEntryOfNumber_;  // per 13-bit number, into entries_
    // The first entry of each text, by open addressing on the text's hash:
    // index + 1 into entries_, 0 in an empty slot; never more than half full.
    std::vector<std::uint32_t> textSlots_;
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
