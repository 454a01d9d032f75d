// The text form of the vocabulary definition file, so that users can write
// their own: one record a line, the value in hexadecimal ("0x0080" or
// "80"), a tab, then the text exactly as the lookup compares it (spaces
// included). Blank lines and lines starting with '#' are comments.
//
// The text is UTF-8, with or without a byte-order mark, or UTF-16 (little
// or big endian) with one, as Windows editors save it. UTF-16 is turned
// into UTF-8, so that a file compiles to the same bytes whichever of them
// it was saved in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zemra {

// The skip count byte holds text length + 3.
constexpr std::size_t kMaxVocabularyTextLength = 255 - 3;

struct VocabularyCompileResult {
    std::vector<std::uint8_t> bytes;  // the records and the end marker; meaningful without errors
    std::size_t records = 0;
    std::vector<std::string> errors;  // "line N: ...", in line order
    std::vector<std::string> notes;   // "line N: ...": records that can never match
};

// Turns the text form into the file's records, followed by the end marker.
// Messages show what they quote of the text as UTF-8, with control
// characters and bytes that are not UTF-8 as \xNN.
VocabularyCompileResult CompileVocabularyText(const std::string& source);

struct VocabularyListResult {
    std::string text;                   // one line per record read, in file order
    std::size_t records = 0;
    std::vector<std::string> notes;     // things worth knowing that do not spoil the file
    std::string error;                  // why the walk stopped early; empty when it reached the end marker
};

// Reads the file's records back into the text form. Stops at the end
// marker; a record that runs past the end of the bytes, whose text lacks
// its zero byte inside the record, or whose text the text form cannot show
// (tab, line break) stops the listing with an error, as does a missing end
// marker.
VocabularyListResult ListVocabularyFile(const std::vector<std::uint8_t>& bytes);

}  // namespace zemra
