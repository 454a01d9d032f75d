// The decoded AGI word dictionary (WORDS.TOK) and the searches over it.
//
// dictionaryBuffer holds one list per letter that has a section, in letter
// order; a list is its DictionaryEntries in file order followed by a 0 byte:
//   entry length (text length + 4), word number (16-bit little-endian),
//   text, zero byte
// letterLists[i] is the position of letter i's list, or none when the
// letter's offset in WORDS.TOK is 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "agiread/gamereport.h"
#include "wordlist/worddata.h"

namespace zemra {

// The limits of the decoded dictionary: entries and list end bytes of all
// letters together, and characters of one word text.
constexpr std::size_t kDictionaryBufferSize = 64000;
constexpr std::size_t kMaxWordLength = 127;

// 26 big-endian letter offsets open the file.
constexpr std::size_t kLetterTableSize = 52;

// Word numbers with a meaning of their own in AGI: the words the parser
// leaves out of what the player typed ("a", "the"), any word, and the rest
// of the line.
constexpr std::uint16_t kIgnoredWords = 0;
constexpr std::uint16_t kAnyWord = 1;
constexpr std::uint16_t kRestOfLine = 9999;

// A word list record keeps the number in 13 bits.
constexpr std::uint16_t kWordNumberMask = 0x1FFF;

// Decodes the letter sections of WORDS.TOK into words.dictionaryBuffer and
// words.letterLists, decoding each word in wordTextBuffer, which keeps what
// earlier words left in it. Returns C, the number of entries made plus the
// number of lists (the room the word record table needs). `facts` is set to
// what the file lost: sections past its end or cut by it, words with no room.
std::size_t DecodeDictionary(const std::vector<std::uint8_t>& wordsTok, WordData& words,
                             WordTextBuffer& wordTextBuffer, WordsTokFacts& facts);

// The text of the first entry, in letter order and within a letter in file
// order, whose whole 16-bit number equals `number`; "^" when there is none.
// The view points into words.dictionaryBuffer or at a built-in text.
std::string_view FindWordText(const WordData& words, int number);

// The number AND 0x1FFF of the first entry whose text equals `text`; 0 when
// no entry has it. Only that first entry counts, removed or not.
std::uint16_t FindWordNumber(const WordData& words, std::string_view text);

// Sets to 0 the number of every entry whose number AND 0x1FFF equals
// `number`. Does nothing for 0.
void RemoveWordNumber(WordData& words, std::uint16_t number);

// FindWordNumber and RemoveWordNumber for the few hundred texts of the
// built-in word tables, by binary search in the entries sorted once by text
// and by number: one walk of the dictionary per text and per removal would
// make the build of the largest real games a fifth slower. Removal only
// zeroes numbers, so the index stays true while entries lose their
// numbers; words.dictionaryBuffer must not otherwise change while the
// index is in use.
class DictionaryIndex {
public:
    explicit DictionaryIndex(WordData& words);

    // As FindWordNumber(words, text).
    std::uint16_t findWordNumber(std::string_view text) const;

    // As RemoveWordNumber(words, number).
    void removeWordNumber(std::uint16_t number);

private:
    WordData& words_;
    // Each entry's position in words.dictionaryBuffer beside its text and
    // beside its number AND 0x1FFF, sorted by text or number and then by
    // position, which is the order of the walks: the lists stand in the
    // buffer in letter order.
    std::vector<std::pair<std::string_view, std::size_t>> byText_;
    std::vector<std::pair<std::uint16_t, std::size_t>> byNumber_;
};

// Calls visit(entryPosition, number, text) for every entry, in the order of
// the searches above, until visit returns true.
template <typename Visit>
void ForEachDictionaryEntry(const WordData& words, Visit visit) {
    const std::vector<std::uint8_t>& buffer = words.dictionaryBuffer;
    for (const auto& list : words.letterLists) {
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
