/*
 * Splits the filter at '|', joins each pair's patterns with spaces and appends them to the
 * description in parentheses, one line per pair. For example, "ROMs|*.gba; *.bin" becomes "ROMs
 * (*.gba *.bin)".
 */
#include "qtfront/filefilter.h"

namespace zemra {

namespace {

// Keeps empty parts: "a||b" gives three, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::string Trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<std::string> QtNameFilters(const std::string& windowsFilter) {
    std::vector<std::string> filters;
    if (windowsFilter.empty()) return filters;
    std::vector<std::string> parts = Split(windowsFilter, '|');
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        std::string description = parts[i];
        std::string patterns;
        for (const std::string& pattern : Split(i + 1 < parts.size() ? parts[i + 1] : "*", ';')) {
            std::string trimmed = Trimmed(pattern);
            // Skips what a doubled or trailing ';' leaves behind.
            if (trimmed.empty()) continue;
            if (!patterns.empty()) patterns += ' ';
            patterns += trimmed;
        }
        // A pattern part with nothing but blanks and ';' lists every file.
        if (patterns.empty()) patterns.push_back('*');
        std::string suffix;
        suffix.append(1, '(').append(patterns).append(1, ')');
        bool describesItself = description.size() >= suffix.size() &&
                               description.compare(description.size() - suffix.size(), suffix.size(), suffix) == 0;
        // An empty description would leave a leading space, which the trim removes: "|*.bin" gives
        // "(*.bin)".
        if (!describesItself) description = Trimmed(description.append(1, ' ').append(suffix));
        filters.push_back(description);
    }
    return filters;
}

}  // namespace zemra
