// WORDS.TOK opens with 26 big-endian offsets, one per letter "a" to "z",
// each the start of the letter's section or 0. A word in a section is
//   prefix count P, the characters after the first P, word number (BE16)
// where each character byte is (c XOR 0x7F), the last one with bit 7 set,
// and P counts the characters shared with the word decoded before it. A
// section ends where the next word's prefix count would be 0, which in
// practice is the first word of the next letter.
//
// The offsets are read as given and nothing about the file is trusted:
// several real dictionaries start their first section at 51, so that the
// last byte of the letter table doubles as its first prefix count, and
// others have an all-zero table or are a few bytes of placeholder.
#include "agiread/wordstok.h"

#include <algorithm>

#include "agiread/bytereader.h"

namespace zemra {

namespace {

constexpr std::size_t kLetterCount = kLetterTableSize / 2;
constexpr std::size_t kEntryOverhead = 4;  // length byte, number, zero byte

struct DecodedWord {
    std::uint16_t number = 0;
    std::size_t length = 0;  // of the zero-terminated text in the buffer
};

// Decodes the word at the reader's position. The P shared characters are
// whatever the buffer holds from before, even when P is larger than the
// previous word: the text then runs on through stale bytes or ends at an
// older zero. Characters past the 127 that a text can hold are read and
// dropped so that the word number is still found. Returns false when the
// file ends inside the word.
bool DecodeWord(ByteReader& reader, WordTextBuffer& text, DecodedWord& word) {
    std::size_t index = std::min<std::size_t>(reader.readByte(), kMaxWordLength);
    bool complete = false;
    while (reader.has(1)) {
        std::uint8_t byte = reader.readByte();
        if (index < kMaxWordLength) text[index++] = static_cast<std::uint8_t>((byte & 0x7F) ^ 0x7F);
        if (byte >= 0x80) {
            complete = true;
            break;
        }
    }
    text[index] = 0;
    if (!complete || !reader.has(2)) return false;
    word.number = reader.readBE16();
    word.length = static_cast<std::size_t>(std::find(text.begin(), text.end(), 0) - text.begin());
    return true;
}

// Words that get no entry: the any-word and rest-of-line tokens, and
// numbers that do not fit the 13 bits of a word list record. Kept, the
// searches by text would see such a number modulo 8192 and hand its text
// the number of an unrelated word (gourdb numbers words from 10000 on).
bool IsDroppedWordNumber(std::uint16_t number) {
    return number == kAnyWord || number == kRestOfLine || number > kWordNumberMask;
}

}  // namespace

std::size_t DecodeDictionary(const std::vector<std::uint8_t>& wordsTok, Dictionary& dictionary,
                             WordTextBuffer& wordTextBuffer, WordsTokFacts& facts) {
    std::vector<std::uint8_t>& buffer = dictionary.dictionaryBuffer;
    buffer.clear();
    buffer.reserve(kDictionaryBufferSize);
    dictionary.letterLists.fill(std::nullopt);
    facts = WordsTokFacts{};
    facts.read = true;
    facts.bytes = wordsTok.size();
    std::size_t count = 0;
    bool full = false;

    ByteReader reader(wordsTok);
    for (std::size_t letter = 0; letter < kLetterCount; ++letter) {
        // A letter table cut short by the end of the file gives the
        // missing letters no section.
        reader.seek(2 * letter);
        if (!reader.has(2)) {
            facts.lettersWithoutOffset.push_back(static_cast<int>(letter));
            continue;
        }
        std::uint16_t offset = reader.readBE16();
        if (offset == 0) continue;
        ++facts.sections;
        // Once the buffer is full the dictionary ends: later letters get no
        // list rather than a list the buffer has no room for.
        if (full || buffer.size() >= kDictionaryBufferSize) {
            if (!facts.full) facts.full = WordsTokFacts::Full{static_cast<int>(letter), 1};
            full = true;
            continue;
        }
        if (offset >= wordsTok.size()) facts.lettersPastEnd.push_back(static_cast<int>(letter));

        dictionary.letterLists[letter] = buffer.size();
        reader.seek(offset);
        std::size_t wordsRead = 0;
        for (bool first = true;; first = false) {
            // A section that runs into the end of the file ends there, with
            // the words decoded whole before it. Only a section's start can
            // lie past the end, which is told above.
            if (!reader.has(1)) {
                if (!first) facts.cutSections.push_back({static_cast<int>(letter), wordsRead, false});
                break;
            }
            if (!first && reader.peekByte() == 0) break;
            DecodedWord word;
            if (!DecodeWord(reader, wordTextBuffer, word)) {
                facts.cutSections.push_back({static_cast<int>(letter), wordsRead, true});
                break;
            }
            ++wordsRead;
            if (IsDroppedWordNumber(word.number)) continue;
            std::size_t entryLength = word.length + kEntryOverhead;
            // Room for the entry and for the end byte of its list.
            if (buffer.size() + entryLength + 1 > kDictionaryBufferSize) {
                facts.full = WordsTokFacts::Full{static_cast<int>(letter), wordsRead};
                full = true;
                break;
            }
            buffer.push_back(static_cast<std::uint8_t>(entryLength));
            buffer.push_back(static_cast<std::uint8_t>(word.number & 0xFF));
            buffer.push_back(static_cast<std::uint8_t>(word.number >> 8));
            buffer.insert(buffer.end(), wordTextBuffer.begin(), wordTextBuffer.begin() + word.length);
            buffer.push_back(0);
            ++count;
        }
        buffer.push_back(0);
        ++count;
    }
    // 0fb053's words follow a table of zeros.
    if (facts.sections == 0 && wordsTok.size() > kLetterTableSize)
        facts.bytesAfterEmptyTable = wordsTok.size() - kLetterTableSize;
    return count;
}

}  // namespace zemra
