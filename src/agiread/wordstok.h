// The AGI word dictionary (WORDS.TOK), decoded.
//
// dictionaryBuffer holds one list per letter that has a section, in letter
// order; a list is its entries in file order followed by a 0 byte:
//   entry length (text length + 4), word number (16-bit little-endian),
//   text, zero byte
// letterLists[i] is the position of letter i's list, or none when the
// letter's offset in WORDS.TOK is 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "agiread/gamereport.h"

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

// The buffer words are decoded in. WORDS.TOK stores each word as a count of
// characters shared with the word decoded before it, so the buffer carries
// over from word to word, section to section and game to game of a build.
using WordTextBuffer = std::array<std::uint8_t, 128>;

struct Dictionary {
    std::vector<std::uint8_t> dictionaryBuffer;
    std::array<std::optional<std::size_t>, 26> letterLists;  // start of each letter's list
};

// Decodes the letter sections of WORDS.TOK into the dictionary, decoding
// each word in wordTextBuffer, which keeps what earlier words left in it.
// Returns C, the number of entries made plus the number of lists (the room
// the word record table needs). `facts` is set to what the file lost:
// sections past its end or cut by it, words with no room.
std::size_t DecodeDictionary(const std::vector<std::uint8_t>& wordsTok, Dictionary& dictionary,
                             WordTextBuffer& wordTextBuffer, WordsTokFacts& facts);

}  // namespace zemra
