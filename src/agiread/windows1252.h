// Display names and other texts that the image holds one byte a character,
// in Windows-1252, as the system the tool comes from stored them. The front
// ends take and show UTF-8; these functions convert between the two.
#pragma once

#include <string>
#include <string_view>

namespace zemra {

// Converts UTF-8 text to Windows-1252 into `out`. Returns false when a
// character cannot be held: one that Windows-1252 lacks, a control
// character (below 0x20, 0x7F) or bytes that are not UTF-8; `refused` then
// holds that character as it was given (the bytes for broken UTF-8).
bool ConvertToWindows1252(std::string_view utf8, std::string& out, std::string& refused);

// UTF-8 text with each letter and combining mark that Windows-1252 holds
// as one character composed into it ("Zoe" U+0308 becomes "Zoë"), as
// Unicode's normalization form C would: names typed on macOS, and its
// folder names, come decomposed. Everything else is left as it was, for
// the conversion to hold or refuse.
std::string ComposeForWindows1252(std::string_view utf8);

// As above, with '?' for every character that cannot be held.
std::string ConvertToWindows1252Lossy(std::string_view utf8);

// Windows-1252 bytes to UTF-8. The five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// number, as Windows converts them.
std::string ConvertFromWindows1252(std::string_view bytes);

// Appends the UTF-8 bytes of one code point (below 0x110000, no surrogate).
void AppendUtf8(char32_t code, std::string& out);

// The number of characters of UTF-8 text; a byte that is not part of a
// well-formed character counts as one.
std::size_t CountUtf8Characters(std::string_view utf8);

// The number of bytes that the first `count` characters of UTF-8 text take
// (all of it when it has fewer), characters counted as above: a cut there
// never splits a character.
std::size_t Utf8PrefixLength(std::string_view utf8, std::size_t count);

}  // namespace zemra
