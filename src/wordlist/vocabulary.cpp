// The vocabulary definition file is a chain of records, each opened by a
// skip count that does not count its own byte:
//   skip count, value (16-bit little-endian), text, zero byte, anything else
// and ended by a skip count of 0. The file comes from outside the tool, so
// the walk never trusts it to be complete: it stops at the end of the
// loaded bytes as if an end marker stood there.
#include "wordlist/vocabulary.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace zemra {

namespace {

constexpr std::size_t kValueOffset = 1;
constexpr std::size_t kTextOffset = 3;

// The record text starting at `at` against the word: the record's text must
// equal the whole word or the part of it before a space. A record text whose
// zero byte would lie past the loaded bytes cannot be said to match.
bool RecordTextMatches(const std::vector<std::uint8_t>& data, std::size_t at, const char* word) {
    for (std::size_t i = 0;; ++i) {
        if (at + i >= data.size()) return false;
        std::uint8_t stored = data[at + i];
        if (stored == 0) return word[i] == '\0' || word[i] == ' ';
        // The word's own zero never equals a stored (nonzero) byte, so the
        // comparison stops before it would look past the word.
        if (static_cast<std::uint8_t>(word[i]) != stored) return false;
    }
}

}  // namespace

std::int32_t LookupVocabulary(const char* text, const std::vector<std::uint8_t>& vocabularyData) {
    std::size_t record = 0;
    while (record < vocabularyData.size()) {
        std::uint8_t skipCount = vocabularyData[record];
        if (skipCount == 0) return -1;
        if (vocabularyData.size() - record <= kValueOffset + 1) return -1;  // value cut off by the end
        if (RecordTextMatches(vocabularyData, record + kTextOffset, text)) {
            return static_cast<std::int32_t>(vocabularyData[record + kValueOffset] |
                                             (vocabularyData[record + kValueOffset + 1] << 8));
        }
        // An incomplete text does not end the walk by itself: with a short
        // skip count the next record can still start inside the bytes.
        record += static_cast<std::size_t>(skipCount) + 1;
    }
    return -1;
}

VocabularyIndex::VocabularyIndex(const std::vector<std::uint8_t>& vocabularyData) {
    const std::size_t size = vocabularyData.size();
    std::size_t record = 0;
    for (std::size_t order = 0; record < size; ++order) {
        const std::uint8_t skipCount = vocabularyData[record];
        if (skipCount == 0 || size - record <= kValueOffset + 1) break;
        // A text whose zero byte would lie past the loaded bytes matches no word.
        const auto text = vocabularyData.begin() + static_cast<std::ptrdiff_t>(std::min(record + kTextOffset, size));
        const auto zero = std::find(text, vocabularyData.end(), 0);
        if (zero != vocabularyData.end()) {
            const std::string_view key(reinterpret_cast<const char*>(&*text), static_cast<std::size_t>(zero - text));
            const auto value = static_cast<std::uint16_t>(vocabularyData[record + kValueOffset] |
                                                          (vocabularyData[record + kValueOffset + 1] << 8));
            records_.try_emplace(key, Record{order, value});
        }
        record += static_cast<std::size_t>(skipCount) + 1;
    }
}

std::int32_t VocabularyIndex::lookup(std::string_view text) const {
    // The lookup takes the word as a C string: it ends at its first zero.
    text = text.substr(0, text.find('\0'));
    std::optional<Record> best;
    auto consider = [&](std::string_view key) {
        const auto found = records_.find(key);
        if (found != records_.end() && (!best || found->second.order < best->order)) best = found->second;
    };
    consider(text);
    for (std::size_t space = text.find(' '); space != std::string_view::npos; space = text.find(' ', space + 1))
        consider(text.substr(0, space));
    return best ? best->value : -1;
}

std::string FindVocabularyFault(const std::vector<std::uint8_t>& vocabularyData) {
    const std::size_t size = vocabularyData.size();
    std::size_t record = 0;
    std::size_t records = 0;
    for (; record < size; ++records) {
        std::uint8_t skipCount = vocabularyData[record];
        if (skipCount == 0) return {};
        if (size - record <= skipCount)
            return "record " + std::to_string(records + 1) + " runs past the end of the file";
        record += static_cast<std::size_t>(skipCount) + 1;
    }
    return "it has no end marker (the file ends after " + std::to_string(records) +
           (records == 1 ? " record)" : " records)");
}

}  // namespace zemra
