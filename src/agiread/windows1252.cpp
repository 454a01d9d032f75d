#include "agiread/windows1252.h"

#include <cstdint>

namespace zemra {
namespace {

// The characters of bytes 0x80 to 0x9F; 0 where Windows-1252 has none.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Reads one UTF-8 character at `at`. Returns its length, 0 for bytes that
// are not a well-formed character (then `code` is not set).
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& code) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::uint8_t lead = byte(at);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    code = value;
    return length;
}

// The Windows-1252 byte of a character, or -1 when it has none.
int EncodeCharacter(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == code) return 0x80 + i;
    return -1;
}

bool IsControl(char32_t code) { return code < 0x20 || code == 0x7F; }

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

void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool ConvertToWindows1252(std::string_view utf8, std::string& out, std::string& refused) {
    out.clear();
    refused.clear();
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t code = 0;
        std::size_t length = DecodeUtf8(utf8, at, code);
        if (length == 0) {
            refused = std::string(utf8.substr(at, 1));
            return false;
        }
        int byte = EncodeCharacter(code);
        if (byte < 0 || IsControl(code)) {
            refused = std::string(utf8.substr(at, length));
            return false;
        }
        out += static_cast<char>(byte);
        at += length;
    }
    return true;
}

std::string ConvertToWindows1252Lossy(std::string_view utf8) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t code = 0;
        std::size_t length = DecodeUtf8(utf8, at, code);
        int byte = length == 0 || IsControl(code) ? -1 : EncodeCharacter(code);
        out += byte < 0 ? '?' : static_cast<char>(byte);
        at += length == 0 ? 1 : length;
    }
    return out;
}

std::string ConvertFromWindows1252(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        auto byte = static_cast<std::uint8_t>(c);
        char32_t code = byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0 ? kHighControls[byte - 0x80] : byte;
        AppendUtf8(code, out);
    }
    return out;
}

std::size_t CountUtf8Characters(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < utf8.size(); ++count) {
        char32_t code = 0;
        std::size_t length = DecodeUtf8(utf8, at, code);
        at += length == 0 ? 1 : length;
    }
    return count;
}

std::size_t Utf8PrefixLength(std::string_view utf8, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t characters = 0; at < utf8.size() && characters < count; ++characters) {
        char32_t code = 0;
        std::size_t length = DecodeUtf8(utf8, at, code);
        at += length == 0 ? 1 : length;
    }
    return at;
}

std::string ComposeForWindows1252(std::string_view utf8) {
    std::string composed;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(utf8, at, code);
        if (length == 0) {  // not UTF-8: kept, for the check to name
            composed += utf8[at++];
            continue;
        }
        at += length;
        for (const auto& singleton : kSingletons)
            if (singleton[0] == code) code = singleton[1];
        char32_t mark = 0;
        const std::size_t markLength = at < utf8.size() ? DecodeUtf8(utf8, at, mark) : 0;
        if (markLength > 0) {
            for (const Composition& composition : kCompositions) {
                if (composition.base == code && composition.mark == mark) {
                    code = composition.composed;
                    at += markLength;
                    break;
                }
            }
        }
        AppendUtf8(code, composed);
    }
    return composed;
}

}  // namespace zemra
