/*
 * Makes names fit to print and display names fit for the image. ShowImageName and ShowUtf8 walk
 * their input one character at a time and either pass it on as UTF-8 or hand its bytes to
 * EscapeBytes. ConvertDisplayName goes the other way, to Windows-1252, and uses the same helpers
 * to word its refusal.
 */
#include "cli/nametext.h"

#include <cstdint>
#include <cstdio>

#include "agiread/windows1252.h"

namespace zemra {

std::string EscapeBytes(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        // Room for the backslash, the x, two digits and the closing zero.
        char escaped[5];
        // Without the step through uint8_t, a signed char such as 0xE9 would be widened to
        // 0xFFFFFFE9 and not fit the two digits.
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
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For C5 91, the lead gives 5, and 5 << 6 | 0x11 is U+0151.
    char32_t value = byte(0) & (0x7F >> character.size());
    for (std::size_t i = 1; i < character.size(); ++i) value = (value << 6) | (byte(i) & 0x3F);
    return value;
}

// Whether `character`, one character as Utf8PrefixLength delimits it, is
// well-formed UTF-8: a byte that is not is delimited alone.
bool IsWellFormed(std::string_view character) {
    return character.size() > 1 || static_cast<std::uint8_t>(character[0]) < 0x80;
}


}  // namespace

std::string ShowImageName(std::string_view windows1252) {
    static constexpr std::uint8_t kUndefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    std::string text;
    for (std::size_t i = 0; i < windows1252.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(windows1252[i]);
        bool undefined = false;
        for (std::uint8_t u : kUndefined) undefined = undefined || byte == u;
        // One byte is one character in Windows-1252, so each can be converted alone: 0x80 becomes
        // the euro sign, while 0x0A becomes \x0A.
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
        // The control characters U+0080 to U+009F take two bytes in UTF-8, so U+0085 is shown as
        // \xC2\x85. A lone byte from 0x80 up is not caught here but by IsWellFormed below.
        const bool control = length == 1 ? IsControlByte(static_cast<std::uint8_t>(character[0]))
                                         : CodePoint(character) >= 0x80 && CodePoint(character) < 0xA0;
        text += !IsWellFormed(character) || control ? EscapeBytes(character) : std::string(character);
        at += length;
    }
    return text;
}

bool ConvertDisplayName(std::string_view utf8, std::string& windows1252, std::string& problem) {
    std::string refused;
    if (ConvertToWindows1252(ComposeForWindows1252(utf8), windows1252, refused)) return true;
    const std::string shown = "the name \"" + ShowUtf8(utf8) + "\"";
    // This test comes first because CodePoint needs a well-formed character. `refused` comes from
    // the composed text, while the message quotes the name as it was given.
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
