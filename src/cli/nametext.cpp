#include "cli/nametext.h"

#include <cstdint>
#include <cstdio>

#include "agiread/windows1252.h"

namespace zemra {

std::string EscapeBytes(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(static_cast<std::uint8_t>(c)));
        text += escaped;
    }
    return text;
}

namespace {

bool IsControlByte(std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// The code point of one well-formed UTF-8 character.
char32_t CodePoint(std::string_view character) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(character[i]); };
    if (character.size() == 1) return byte(0);
    char32_t value = byte(0) & (0x7F >> character.size());
    for (std::size_t i = 1; i < character.size(); ++i) value = (value << 6) | (byte(i) & 0x3F);
    return value;
}

// Whether `character`, one character as Utf8PrefixLength delimits it, is
// well-formed UTF-8: a byte that is not is delimited alone.
bool IsWellFormed(std::string_view character) {
    return character.size() > 1 || static_cast<std::uint8_t>(character[0]) < 0x80;
}


// Canonical composition (Unicode normalization form C) as far as a name of
// the image needs it. Names typed or taken from folders on macOS come
// decomposed ("Zoe" and U+0308 COMBINING DIAERESIS for "Zoë"), and the
// image holds only Windows-1252, which has no combining marks: so the only
// compositions that matter are those whose result Windows-1252 holds. No
// library that the Windows build can link does NFC, and these 58 pairs and
// 6 replacements are all of it: made from the Unicode Character Database (14.0) by taking
// each Windows-1252 character whose canonical decomposition differs from
// it (always one base letter and one mark), and each character whose NFC
// form is a single Windows-1252 character other than itself. A mark after
// a letter that no pair composes stays, and the Windows-1252 check refuses
// it, as it would refuse what full NFC made of it.
struct Composition {
    char32_t base;
    char32_t mark;
    char32_t composed;
};

// Sorted by base, then mark.
constexpr Composition kCompositions[] = {
    {0x0041, 0x0300, 0x00C0}, {0x0041, 0x0301, 0x00C1}, {0x0041, 0x0302, 0x00C2}, {0x0041, 0x0303, 0x00C3},
    {0x0041, 0x0308, 0x00C4}, {0x0041, 0x030A, 0x00C5}, {0x0043, 0x0327, 0x00C7}, {0x0045, 0x0300, 0x00C8},
    {0x0045, 0x0301, 0x00C9}, {0x0045, 0x0302, 0x00CA}, {0x0045, 0x0308, 0x00CB}, {0x0049, 0x0300, 0x00CC},
    {0x0049, 0x0301, 0x00CD}, {0x0049, 0x0302, 0x00CE}, {0x0049, 0x0308, 0x00CF}, {0x004E, 0x0303, 0x00D1},
    {0x004F, 0x0300, 0x00D2}, {0x004F, 0x0301, 0x00D3}, {0x004F, 0x0302, 0x00D4}, {0x004F, 0x0303, 0x00D5},
    {0x004F, 0x0308, 0x00D6}, {0x0053, 0x030C, 0x0160}, {0x0055, 0x0300, 0x00D9}, {0x0055, 0x0301, 0x00DA},
    {0x0055, 0x0302, 0x00DB}, {0x0055, 0x0308, 0x00DC}, {0x0059, 0x0301, 0x00DD}, {0x0059, 0x0308, 0x0178},
    {0x005A, 0x030C, 0x017D}, {0x0061, 0x0300, 0x00E0}, {0x0061, 0x0301, 0x00E1}, {0x0061, 0x0302, 0x00E2},
    {0x0061, 0x0303, 0x00E3}, {0x0061, 0x0308, 0x00E4}, {0x0061, 0x030A, 0x00E5}, {0x0063, 0x0327, 0x00E7},
    {0x0065, 0x0300, 0x00E8}, {0x0065, 0x0301, 0x00E9}, {0x0065, 0x0302, 0x00EA}, {0x0065, 0x0308, 0x00EB},
    {0x0069, 0x0300, 0x00EC}, {0x0069, 0x0301, 0x00ED}, {0x0069, 0x0302, 0x00EE}, {0x0069, 0x0308, 0x00EF},
    {0x006E, 0x0303, 0x00F1}, {0x006F, 0x0300, 0x00F2}, {0x006F, 0x0301, 0x00F3}, {0x006F, 0x0302, 0x00F4},
    {0x006F, 0x0303, 0x00F5}, {0x006F, 0x0308, 0x00F6}, {0x0073, 0x030C, 0x0161}, {0x0075, 0x0300, 0x00F9},
    {0x0075, 0x0301, 0x00FA}, {0x0075, 0x0302, 0x00FB}, {0x0075, 0x0308, 0x00FC}, {0x0079, 0x0301, 0x00FD},
    {0x0079, 0x0308, 0x00FF}, {0x007A, 0x030C, 0x017E},
};

// Characters that NFC replaces by another, one to one.
constexpr char32_t kSingletons[][2] = {
    {0x037E, 0x003B}, {0x0387, 0x00B7}, {0x1FEF, 0x0060}, {0x1FFD, 0x00B4}, {0x212A, 0x004B}, {0x212B, 0x00C5},
};

}  // namespace

std::string ShowImageName(std::string_view windows1252) {
    static constexpr std::uint8_t kUndefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    std::string text;
    for (std::size_t i = 0; i < windows1252.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(windows1252[i]);
        bool undefined = false;
        for (std::uint8_t u : kUndefined) undefined = undefined || byte == u;
        text += IsControlByte(byte) || undefined ? EscapeBytes(windows1252.substr(i, 1))
                                                 : ConvertFromWindows1252(windows1252.substr(i, 1));
    }
    return text;
}

std::string ShowUtf8(std::string_view utf8) {
    std::string text;
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = Utf8PrefixLength(utf8.substr(at), 1);
        std::string_view character = utf8.substr(at, length);
        const bool control = length == 1 ? IsControlByte(static_cast<std::uint8_t>(character[0]))
                                         : CodePoint(character) >= 0x80 && CodePoint(character) < 0xA0;
        text += !IsWellFormed(character) || control ? EscapeBytes(character) : std::string(character);
        at += length;
    }
    return text;
}

std::string ComposeForWindows1252(std::string_view utf8) {
    std::string composed;
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = Utf8PrefixLength(utf8.substr(at), 1);
        const std::string_view character = utf8.substr(at, length);
        at += length;
        if (!IsWellFormed(character)) {
            composed += character;
            continue;
        }
        char32_t code = CodePoint(character);
        for (const auto& singleton : kSingletons)
            if (singleton[0] == code) code = singleton[1];
        if (at < utf8.size()) {
            const std::size_t markLength = Utf8PrefixLength(utf8.substr(at), 1);
            const std::string_view mark = utf8.substr(at, markLength);
            if (IsWellFormed(mark)) {
                for (const Composition& composition : kCompositions) {
                    if (composition.base == code && composition.mark == CodePoint(mark)) {
                        code = composition.composed;
                        at += markLength;
                        break;
                    }
                }
            }
        }
        AppendUtf8(code, composed);
    }
    return composed;
}

bool ConvertDisplayName(std::string_view utf8, std::string& windows1252, std::string& problem) {
    std::string refused;
    if (ConvertToWindows1252(ComposeForWindows1252(utf8), windows1252, refused)) return true;
    const std::string shown = "the name \"" + ShowUtf8(utf8) + "\"";
    if (!IsWellFormed(refused)) {
        problem = shown + " is not UTF-8 text (the byte " + EscapeBytes(refused) + ")";
    } else if (refused.size() == 1 || CodePoint(refused) < 0xA0) {
        problem = shown + " holds the control character " + EscapeBytes(refused) + ", which a name cannot hold";
    } else {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(CodePoint(refused)));
        problem = shown + " holds \"" + refused + "\" (" + code +
                  "), which the image cannot hold: its names are Windows-1252, one byte a character";
    }
    return false;
}

}  // namespace zemra
