/*
 * Serializes the word records and indexes them by initial letter. SerializeWordList notes where
 * each record's length byte lands, and BuildLetterIndex adds those positions to the section's
 * console address, so both must get the same records. WordListSize counts the bytes by the same
 * rules as the serializer, and the two must change together.
 */
#include "rombuild/wordlistsection.h"

#include <cstring>

#include "wordlist/wordmarks.h"

namespace zemra {

namespace {

// Texts are zero-terminated byte strings to the interpreter; a record's
// text ends at its first zero byte.
std::size_t TextLength(const WordRecord& record) { return std::strlen(record.text.c_str()); }

// An empty text gives 0, its terminator.
std::uint8_t FirstTextByte(const WordRecord& record) { return static_cast<std::uint8_t>(record.text.c_str()[0]); }

}  // namespace

std::size_t WordListSize(const std::vector<WordRecord>& records) {
    std::size_t count = CountWordRecords(records);
    // The 1 is the closing zero byte, there even without records. Two records "at" and "by" give 1
    // + 6 + 6 + 1 = 14, the last 1 for the zero between their runs.
    std::size_t size = 1;
    for (std::size_t i = 0; i < count; ++i) {
        size += TextLength(records[i]) + 4;
        if (i > 0 && FirstTextByte(records[i]) != FirstTextByte(records[i - 1])) ++size;
    }
    return size;
}

SerializedWordList SerializeWordList(const std::vector<WordRecord>& records) {
    SerializedWordList list;
    std::size_t count = CountWordRecords(records);
    list.bytes.reserve(WordListSize(records));
    list.recordPositions.reserve(count);
    // Starting with the first record's own byte keeps a zero from being written ahead of it.
    std::uint8_t group = count > 0 ? FirstTextByte(records[0]) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const WordRecord& record = records[i];
        if (FirstTextByte(record) != group) {
            list.bytes.push_back(0);
            group = FirstTextByte(record);
        }
        std::size_t length = TextLength(record);
        list.recordPositions.push_back(list.bytes.size());
        // Counts itself, two number bytes, the text and its zero: "look" gives 8. Texts of up to
        // 251 bytes fit.
        list.bytes.push_back(static_cast<std::uint8_t>(length + 4));
        list.bytes.push_back(static_cast<std::uint8_t>(record.number & 0xFF));
        list.bytes.push_back(static_cast<std::uint8_t>(record.number >> 8));
        list.bytes.insert(list.bytes.end(), record.text.c_str(), record.text.c_str() + length);
        list.bytes.push_back(0);
    }
    list.bytes.push_back(0);
    return list;
}

std::array<std::uint32_t, kLetterIndexEntries> BuildLetterIndex(const std::vector<WordRecord>& records,
                                                                const SerializedWordList& serialized,
                                                                std::uint32_t wordListAddress) {
    std::array<std::uint32_t, kLetterIndexEntries> index{};
    for (std::size_t letter = 0; letter < kLetterIndexEntries; ++letter) {
        std::uint8_t wanted = static_cast<std::uint8_t>('a' + letter);
        // The search ends at a word number of 0 in the low 13 bits, which can
        // come before the table's end: a number of 8192 or more reads as 0 here.
        for (std::size_t i = 0; i < records.size() && i < serialized.recordPositions.size(); ++i) {
            if ((records[i].number & 0x1FFF) == 0) break;
            if (FirstTextByte(records[i]) == wanted) {
                // For "at" and "by" with a list at 0x08030000, b gets 0x08030007: six bytes of
                // "at" and one zero come before it.
                index[letter] = wordListAddress + static_cast<std::uint32_t>(serialized.recordPositions[i]);
                break;
            }
        }
    }
    return index;
}

}  // namespace zemra
