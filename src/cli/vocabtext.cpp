#include "cli/vocabtext.h"

#include <cstdio>

namespace zemra {

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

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
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits = digits.substr(2);
    if (digits.empty() || digits.size() > 4) {
        problem = "value \"" + field + "\" is not a hexadecimal number of 1 to 4 digits";
        return false;
    }
    unsigned number = 0;
    for (char c : digits) {
        int digit = HexDigitValue(c);
        if (digit < 0) {
            problem = "value \"" + field + "\" is not a hexadecimal number of 1 to 4 digits";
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

VocabularyCompileResult CompileVocabularyText(const std::string& source) {
    VocabularyCompileResult result;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        std::string line = source.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (IsBlank(line) || line[0] == '#') continue;

        auto fail = [&](const std::string& problem) {
            result.errors.push_back("line " + std::to_string(lineNumber) + ": " + problem);
        };
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            fail("no tab between the value and the text");
            continue;
        }
        std::uint16_t value = 0;
        std::string problem;
        if (!ParseValue(line.substr(0, tab), value, problem)) {
            fail(problem);
            continue;
        }
        std::string text = line.substr(tab + 1);
        if (text.find('\t') != std::string::npos) {
            fail("the text holds a tab");
            continue;
        }
        if (text.find('\0') != std::string::npos || text.find('\r') != std::string::npos) {
            fail("the text holds a zero byte or a carriage return");
            continue;
        }
        if (text.size() > kMaxVocabularyTextLength) {
            fail("the text is " + std::to_string(text.size()) + " bytes long; at most " +
                 std::to_string(kMaxVocabularyTextLength) + " fit in a record");
            continue;
        }
        result.bytes.push_back(static_cast<std::uint8_t>(text.size() + 3));
        result.bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        result.bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        result.bytes.insert(result.bytes.end(), text.begin(), text.end());
        result.bytes.push_back(0);
        ++result.records;
    }
    result.bytes.push_back(0);  // end marker
    return result;
}

VocabularyListResult ListVocabularyFile(const std::vector<std::uint8_t>& bytes) {
    VocabularyListResult result;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t skip = bytes[at];
        if (skip == 0) {
            std::size_t after = bytes.size() - at - 1;
            if (after > 0)
                result.notes.push_back(std::to_string(after) + " bytes after the end marker at " + FormatOffset(at) +
                                       " are never read");
            return result;
        }
        std::string where = "record " + std::to_string(result.records + 1) + " at " + FormatOffset(at);
        if (bytes.size() - at - 1 < skip) {
            result.error = where + " runs past the end of the file";
            return result;
        }
        if (skip < 3) {
            result.error = where + " is too short to hold a value and a text";
            return result;
        }
        std::size_t recordEnd = at + 1 + skip;
        std::uint16_t value = static_cast<std::uint16_t>(bytes[at + 1] | (bytes[at + 2] << 8));
        std::size_t textStart = at + 3;
        std::size_t textEnd = textStart;
        while (textEnd < recordEnd && bytes[textEnd] != 0) ++textEnd;
        if (textEnd == recordEnd) {
            result.error = where + " has no zero byte ending its text inside the record";
            return result;
        }
        std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(textStart),
                         bytes.begin() + static_cast<std::ptrdiff_t>(textEnd));
        if (text.find_first_of("\t\r\n") != std::string::npos) {
            result.error = where + " has a tab or line break in its text, which the text form cannot hold";
            return result;
        }
        std::size_t extra = recordEnd - textEnd - 1;
        if (extra > 0)
            result.notes.push_back(where + " (\"" + text + "\") carries " + std::to_string(extra) +
                                   " bytes after its text; they are not listed");
        result.text += FormatValue(value) + "\t" + text + "\n";
        ++result.records;
        at = recordEnd;
    }
    result.error = "no end marker: the file ends after " + std::to_string(result.records) + " records";
    return result;
}

}  // namespace zemra
