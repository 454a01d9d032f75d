// Searches over the decoded dictionary, for building the word list.
#include "wordlist/dictionary.h"

#include <functional>

namespace zemra {

namespace {

constexpr std::string_view kNoWordText = "^";

}  // namespace

std::string_view FindWordText(const Dictionary& dictionary, int number) {
    std::string_view found = kNoWordText;
    ForEachDictionaryEntry(dictionary, [&](std::size_t, std::uint16_t entryNumber, std::string_view text) {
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
            buffer[at + 1] = 0;
            buffer[at + 2] = 0;
        }
        return false;
    });
}

DictionaryIndex::DictionaryIndex(Dictionary& dictionary)
    : dictionary_(dictionary), firstEntryOfNumber_(static_cast<std::size_t>(kWordNumberMask) + 1, kNoEntry) {
    ForEachDictionaryEntry(dictionary_, [&](std::size_t at, std::uint16_t number, std::string_view) {
        std::uint32_t& first = firstEntryOfNumber_[number & kWordNumberMask];
        entries_.push_back({static_cast<std::uint32_t>(at), first});
        first = static_cast<std::uint32_t>(entries_.size() - 1);
        return false;
    });
    std::size_t slots = 16;
    while (slots < 2 * entries_.size()) slots *= 2;
    textSlots_.assign(slots, 0);
    for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
        // A later entry with the same text is never found.
        std::uint32_t& slot = textSlots_[slotOf(textOf(entries_[entry]))];
        if (slot == 0) slot = static_cast<std::uint32_t>(entry + 1);
    }
}

std::string_view DictionaryIndex::textOf(const Entry& entry) const {
    const std::vector<std::uint8_t>& buffer = dictionary_.dictionaryBuffer;
    return {reinterpret_cast<const char*>(&buffer[entry.position + 3]),
            static_cast<std::size_t>(buffer[entry.position]) - 4};
}

std::size_t DictionaryIndex::slotOf(std::string_view text) const {
    const std::size_t mask = textSlots_.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(text) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t held = textSlots_[slot];
        if (held == 0 || textOf(entries_[held - 1]) == text) return slot;
    }
}

std::uint16_t DictionaryIndex::findWordNumber(std::string_view text) const {
    const std::uint32_t held = textSlots_[slotOf(text)];
    if (held == 0) return 0;
    const std::vector<std::uint8_t>& buffer = dictionary_.dictionaryBuffer;
    const std::size_t at = entries_[held - 1].position;
    return static_cast<std::uint16_t>((buffer[at + 1] | (buffer[at + 2] << 8)) & kWordNumberMask);
}

void DictionaryIndex::removeWordNumber(std::uint16_t number) {
    if (number == 0 || number > kWordNumberMask) return;
    // An entry indexed under this number either still carries it or lost it
    // to an earlier removal of the same number; no entry gains a number.
    for (std::uint32_t entry = firstEntryOfNumber_[number]; entry != kNoEntry; entry = entries_[entry].next) {
        dictionary_.dictionaryBuffer[entries_[entry].position + 1] = 0;
        dictionary_.dictionaryBuffer[entries_[entry].position + 2] = 0;
    }
}

}  // namespace zemra
