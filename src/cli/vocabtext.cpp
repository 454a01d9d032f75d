/*
 * Converts vocabulary records between bytes and lines of text, wholly in memory. A record is a
 * skip byte, a value of two bytes with the low one first, the text and a zero byte; a skip byte of
 * zero ends the file. Compiling first brings the source to UTF-8, then takes it line by line and
 * gathers the errors of all lines. Listing walks from skip byte to skip byte and stops at the
 * first fault, since a bad record leaves no sure place for the next one.
 */
#include "cli/vocabtext.h"

#include <cstdio>
#include <string_view>

#include "agiread/windows1252.h"
#include "cli/nametext.h"

namespace zemra {

namespace {

// Built by appending: GCC 12 at -O3 takes "\"" + temporary for an
// overlapping copy and warns.
std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    quoted += ShowUtf8(text);
    quoted += '"';
    return quoted;
}

// A text shorter than the prefix compares as unequal, so short and empty files need no test of
// their own.
bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// UTF-16 after its byte-order mark, as UTF-8. A surrogate without its pair
// stands for no character, and a last byte alone for half of one; each is
// an error of its line.
std::string ConvertUtf16(const std::string& source, bool bigEndian, std::vector<std::string>& errors) {
    std::string utf8;
    // Counted here as well, because an error must name its line before the text is split into
    // lines.
    std::size_t line = 1;
    auto unitAt = [&](std::size_t at) {
        const auto first = static_cast<std::uint8_t>(source[at]);
        const auto second = static_cast<std::uint8_t>(source[at + 1]);
        // The bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian order.
        return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    auto isHigh = [](char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    auto isLow = [](char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    std::size_t at = 2;
    // Stops while a whole unit of two bytes remains, as unitAt reads two bytes without a check.
    for (; at + 1 < source.size(); at += 2) {
        char32_t unit = unitAt(at);
        // The low half needs bytes at + 2 and at + 3, so a high surrogate at the very end counts
        // as one without a pair.
        if (isHigh(unit) && at + 3 < source.size() && isLow(unitAt(at + 2))) {
            // Each half gives ten bits: D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (unitAt(at + 2) - 0xDC00);
            at += 2;
        } else if (isHigh(unit) || isLow(unit)) {
            errors.push_back("line " + std::to_string(line) + ": the UTF-16 surrogate " +
                             EscapeBytes(std::string_view(source).substr(at, 2)) +
                             " has no pair, so it stands for no character");
            // Only the lone surrogate is passed over; the unit after it is still read as a
            // character of its own.
            continue;
        }
        AppendUtf8(unit, utf8);
        if (unit == '\n') ++line;
    }
    if (at < source.size())
        errors.push_back("line " + std::to_string(line) + ": the file ends inside a UTF-16 character (its last byte, " +
                         EscapeBytes(std::string_view(source).substr(at)) + ", stands alone)");
    return utf8;
}

// The text as UTF-8: a UTF-8 byte-order mark is dropped and UTF-16 with its
// mark converted. Errors when UTF-16 does not convert, or when the text
// looks like UTF-16 saved without its mark (one of its first two bytes 0).
std::string DecodeSource(const std::string& source, std::vector<std::string>& errors) {
    if (StartsWith(source, "\xEF\xBB\xBF")) return source.substr(3);
    if (StartsWith(source, "\xFF\xFE")) return ConvertUtf16(source, false, errors);
    if (StartsWith(source, "\xFE\xFF")) return ConvertUtf16(source, true, errors);
    // Exactly one zero byte is the sign: an ASCII character in UTF-16 has one, as "0" is 30 00 or
    // 00 30.
    if (source.size() >= 2 && (source[0] == '\0') != (source[1] == '\0'))
        errors.push_back("line 1: the text looks like UTF-16 without a byte-order mark (it begins " +
                         EscapeBytes(std::string_view(source).substr(0, 2)) +
                         "); save it as UTF-8, or as UTF-16 with a byte-order mark");
    return source;
}

// The first character of `text` that no dictionary word can hold (their
// characters are 7-bit), or an empty view.
std::string_view FirstNonAscii(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at)
        if (static_cast<std::uint8_t>(text[at]) >= 0x80) return text.substr(at, Utf8PrefixLength(text.substr(at), 1));
    return {};
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A line of tabs alone is blank too, so it is skipped and not reported as lacking a value.
bool IsBlank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

// "0x0080", "0X80" or "80", with spaces around it allowed.
bool ParseValue(std::string field, std::uint16_t& value, std::string& problem) {
    std::size_t first = field.find_first_not_of(' ');
    std::size_t last = field.find_last_not_of(' ');
    if (first == std::string::npos) {
        problem = "no value before the tab";
        return false;
    }
    field = field.substr(first, last - first + 1);
    std::string digits = field;
    // A bare "0x" leaves no digits here and is refused by the next test.
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits = digits.substr(2);
    // Four digits reach at most 0xFFFF, so the cast to 16 bits below loses nothing. " 0x80 " is
    // trimmed, loses its prefix and gives 8 * 16 + 0 = 128.
    if (digits.empty() || digits.size() > 4) {
        problem = "value " + Quote(field) + " is not a hexadecimal number of 1 to 4 digits";
        return false;
    }
    unsigned number = 0;
    for (char c : digits) {
        int digit = HexDigitValue(c);
        if (digit < 0) {
            problem = "value " + Quote(field) + " is not a hexadecimal number of 1 to 4 digits";
            return false;
        }
        number = number * 16 + static_cast<unsigned>(digit);
    }
    value = static_cast<std::uint16_t>(number);
    return true;
}

std::string FormatValue(std::uint16_t value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%04X", value);
    return buffer;
}

std::string FormatOffset(std::size_t offset) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%zX", offset);
    return buffer;
}

}  // namespace

VocabularyCompileResult CompileVocabularyText(const std::string& file) {
    VocabularyCompileResult result;
    const std::string source = DecodeSource(file, result.errors);
    // Lines of a badly decoded text would only bring misleading errors after the real one.
    if (!result.errors.empty()) return result;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        // A last line without a line end is still read; start then lies past the end and the loop
        // stops.
        if (end == std::string::npos) end = source.size();
        std::string line = source.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Takes the carriage return of a Windows line end; one left elsewhere in the text is
        // refused below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The blank test comes first so that line[0] exists. A '#' after leading spaces does not
        // start a comment.
        if (IsBlank(line) || line[0] == '#') continue;

        auto fail = [&](const std::string& problem) {
            result.errors.push_back("line " + std::to_string(lineNumber) + ": " + problem);
        };
        // The first tab divides the line; a second one stays in the text and is refused.
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            fail("no tab between the value and the text in " + Quote(line));
            continue;
        }
        std::uint16_t value = 0;
        std::string problem;
        if (!ParseValue(line.substr(0, tab), value, problem)) {
            fail(problem);
            continue;
        }
        std::string text = line.substr(tab + 1);
        // Characters that a record cannot hold or the text form cannot give
        // back, named and shown.
        const std::size_t refused = text.find_first_of(std::string_view("\t\r\0", 3));
        if (refused != std::string::npos) {
            const char c = text[refused];
            fail("the text " + Quote(text) + " holds " +
                 (c == '\t' ? "a tab" : c == '\r' ? "a carriage return" : "a zero byte") + " (" +
                 EscapeBytes(std::string_view(&c, 1)) + "), which a record cannot hold");
            continue;
        }
        if (text.size() > kMaxVocabularyTextLength) {
            fail("the text is " + std::to_string(text.size()) + " bytes long; at most " +
                 std::to_string(kMaxVocabularyTextLength) + " fit in a record");
            continue;
        }
        // The skip byte counts what follows it: two value bytes, the text and the zero. "0x0080",
        // a tab and "go" give 05 80 00 67 6F 00. The length limit keeps the sum within 255.
        result.bytes.push_back(static_cast<std::uint8_t>(text.size() + 3));
        result.bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        result.bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        result.bytes.insert(result.bytes.end(), text.begin(), text.end());
        result.bytes.push_back(0);
        ++result.records;
        // Only a note, since the record is well formed and has already been added.
        const std::string_view outside = FirstNonAscii(text);
        if (!outside.empty())
            result.notes.push_back("line " + std::to_string(lineNumber) + ": the text " + Quote(text) + " holds " +
                                   Quote(outside) +
                                   ", which no game's dictionary word can hold (their characters are 7-bit "
                                   "ASCII); the record never matches");
    }
    // Added even when there are no records, so a text of comments alone compiles to a single zero
    // byte.
    result.bytes.push_back(0);  // end marker
    return result;
}

VocabularyListResult ListVocabularyFile(const std::vector<std::uint8_t>& bytes) {
    VocabularyListResult result;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t skip = bytes[at];
        // No record can be mistaken for the end marker, because even one with an empty text has a
        // skip byte of 3.
        if (skip == 0) {
            std::size_t after = bytes.size() - at - 1;
            if (after > 0)
                result.notes.push_back(std::to_string(after) + " bytes after the end marker at " + FormatOffset(at) +
                                       " are never read");
            return result;
        }
        std::string where = "record " + std::to_string(result.records + 1) + " at " + FormatOffset(at);
        // Compared as bytes left, which cannot wrap because at is below the size: with 10 bytes,
        // at 6 and a skip of 5, only 3 are left.
        if (bytes.size() - at - 1 < skip) {
            result.error = where + " runs past the end of the file";
            return result;
        }
        // Must come before the value is read: with a skip of 1 the second value byte would lie
        // outside the record.
        if (skip < 3) {
            result.error = where + " is too short to hold a value and a text";
            return result;
        }
        std::size_t recordEnd = at + 1 + skip;
        std::uint16_t value = static_cast<std::uint16_t>(bytes[at + 1] | (bytes[at + 2] << 8));
        std::size_t textStart = at + 3;
        std::size_t textEnd = textStart;
        while (textEnd < recordEnd && bytes[textEnd] != 0) ++textEnd;
        // The search for the zero byte stays inside the record, so a text without one cannot run
        // on into the next.
        if (textEnd == recordEnd) {
            result.error = where + " has no zero byte ending its text inside the record";
            return result;
        }
        std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(textStart),
                         bytes.begin() + static_cast<std::ptrdiff_t>(textEnd));
        // Written out, such a text would split into other fields or lines and could not be
        // compiled back.
        if (text.find_first_of("\t\r\n") != std::string::npos) {
            result.error = where + " has a tab or line break in its text, which the text form cannot hold";
            return result;
        }
        // A skip of 8 with a text of 2 bytes leaves 8 - 3 - 2 = 3. Compiling the list again drops
        // these bytes.
        std::size_t extra = recordEnd - textEnd - 1;
        if (extra > 0)
            result.notes.push_back(where + " (\"" + text + "\") carries " + std::to_string(extra) +
                                   " bytes after its text; they are not listed");
        result.text += FormatValue(value) + "\t" + text + "\n";
        ++result.records;
        // Moves by the skip byte and not by the text's end, so that extra bytes are not read as a
        // record.
        at = recordEnd;
    }
    // Reached when the records end exactly at the last byte, and for an empty file, which has no
    // marker either.
    result.error = "no end marker: the file ends after " + std::to_string(result.records) + " records";
    return result;
}

}  // namespace zemra
