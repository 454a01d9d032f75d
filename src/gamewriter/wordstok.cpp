// WORDS.TOK, the AGI word dictionary. A table of 26 big-endian offsets, one
// per letter, leads to the letter sections. Each word there gives the
// number of leading characters it shares with the word before it, then
// its remaining characters XORed with 0x7F (bit 7 marks the last one),
// then its big-endian word number; a zero where the next count would
// stand ends the section. A shared count of 0 is read as that end, which
// is why only the first word of a section may share nothing.
#include <array>

#include "gamewriter/bytewriter.h"
#include "gamewriter/gamewriter.h"

namespace zemra::gamewriter {

namespace {

constexpr std::size_t kLetterTableSize = 52;
constexpr std::size_t kMaxWordLength = 127;  // the readers decode into 128 bytes

std::size_t SharedPrefix(const std::string& a, const std::string& b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

void CheckWord(const Word& word) {
    const std::string& text = word.text;
    Require(!text.empty() && text[0] >= 'a' && text[0] <= 'z',
            "word \"" + text + "\" does not start with a letter a to z, so no WORDS.TOK section can hold it");
    Require(text.size() <= kMaxWordLength, "word \"" + text + "\" is longer than 127 characters");
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        Require(byte != 0 && byte < 0x80, "word \"" + text + "\" holds a character WORDS.TOK cannot spell");
    }
}

}  // namespace

Bytes EncodeWordsTok(const std::vector<Word>& words) {
    std::array<std::vector<const Word*>, 26> sections;
    for (const Word& word : words) {
        CheckWord(word);
        sections[word.text[0] - 'a'].push_back(&word);
    }

    Bytes out(kLetterTableSize, 0);
    for (int letter = 0; letter < 26; ++letter) {
        if (sections[letter].empty()) continue;
        Require(out.size() <= 0xFFFF, "WORDS.TOK grows past 64 KB");
        SetBE16(out, 2 * static_cast<std::size_t>(letter), static_cast<std::uint32_t>(out.size()));
        const std::string* previous = nullptr;
        for (const Word* word : sections[letter]) {
            const std::string& text = word->text;
            // At least one character must follow the shared part.
            std::size_t shared = previous ? std::min(SharedPrefix(*previous, text), text.size() - 1) : 0;
            Require(!previous || shared > 0, "one-letter word \"" + text +
                                                 "\" is not the first of its section; its shared count "
                                                 "would end the section");
            out.push_back(static_cast<std::uint8_t>(shared));
            for (std::size_t i = shared; i < text.size(); ++i) {
                auto byte = static_cast<std::uint8_t>(static_cast<unsigned char>(text[i]) ^ 0x7F);
                if (i + 1 == text.size()) byte |= 0x80;
                out.push_back(byte);
            }
            PutBE16(out, word->number);
            previous = &text;
        }
        out.push_back(0);
    }
    return out;
}

}  // namespace zemra::gamewriter
