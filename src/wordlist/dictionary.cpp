// Searches over the decoded dictionary, for building the word list.
#include "wordlist/dictionary.h"

#include <algorithm>

namespace zemra {

namespace {

// Looks up and clears word numbers in entries made of a length byte, a two-byte number with its
// low byte first, the text and one further byte. The free functions walk the letter lists on each
// call. DictionaryIndex walks them once and keeps sorted positions, but reads and clears the
// numbers in the buffer itself, so both ways see the same removals.
constexpr std::string_view kNoWordText = "^";

}  // namespace

std::string_view FindWordText(const Dictionary& dictionary, int number) {
    std::string_view found = kNoWordText;
    ForEachDictionaryEntry(dictionary, [&](std::size_t, std::uint16_t entryNumber, std::string_view text) {
        // Compared unmasked: an entry numbered 0x2005 is not found by asking for 5, and asking for
        // 0 finds the first entry whose number was cleared.
        if (entryNumber != number) return false;
        found = text;
        return true;
    });
    return found;
}

std::uint16_t FindWordNumber(const Dictionary& dictionary, std::string_view text) {
    std::uint16_t found = 0;
    ForEachDictionaryEntry(dictionary, [&](std::size_t, std::uint16_t number, std::string_view entryText) {
        if (entryText != text) return false;
        found = number & kWordNumberMask;
        return true;
    });
    return found;
}

void RemoveWordNumber(Dictionary& dictionary, std::uint16_t number) {
    if (number == 0) return;
    std::vector<std::uint8_t>& buffer = dictionary.dictionaryBuffer;
    ForEachDictionaryEntry(dictionary, [&](std::size_t at, std::uint16_t entryNumber, std::string_view) {
        if ((entryNumber & kWordNumberMask) == number) {
            // The length byte at `at` stays, since the walk steps on by it.
            buffer[at + 1] = 0;
            buffer[at + 2] = 0;
        }
        return false;
    });
}

DictionaryIndex::DictionaryIndex(Dictionary& dictionary) : dictionary_(dictionary) {
    ForEachDictionaryEntry(dictionary_, [&](std::size_t at, std::uint16_t number, std::string_view text) {
        // The view points into dictionaryBuffer, so reallocating that would leave it dangling.
        byText_.emplace_back(text, at);
        byNumber_.emplace_back(static_cast<std::uint16_t>(number & kWordNumberMask), at);
        return false;
    });
    std::sort(byText_.begin(), byText_.end());
    std::sort(byNumber_.begin(), byNumber_.end());
}

std::uint16_t DictionaryIndex::findWordNumber(std::string_view text) const {
    // Only the first entry of a text counts: the one at the lowest position.
    const auto found = std::lower_bound(byText_.begin(), byText_.end(), std::pair{text, std::size_t{0}});
    if (found == byText_.end() || found->first != text) return 0;
    const std::vector<std::uint8_t>& buffer = dictionary_.dictionaryBuffer;
    // Read afresh from the buffer, so a removed word gives 0. Bytes 0x05, 0x20 make 0x2005, masked
    // to 5.
    return static_cast<std::uint16_t>((buffer[found->second + 1] | (buffer[found->second + 2] << 8)) & kWordNumberMask);
}

void DictionaryIndex::removeWordNumber(std::uint16_t number) {
    if (number == 0) return;
    auto entry = std::lower_bound(byNumber_.begin(), byNumber_.end(), std::pair{number, std::size_t{0}});
    // byNumber_ keeps the old numbers, so repeating a removal just writes the same zeros again.
    for (; entry != byNumber_.end() && entry->first == number; ++entry) {
        dictionary_.dictionaryBuffer[entry->second + 1] = 0;
        dictionary_.dictionaryBuffer[entry->second + 2] = 0;
    }
}

}  // namespace zemra
