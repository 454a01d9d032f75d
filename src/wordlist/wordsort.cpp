// The word list is ordered by text as unsigned bytes ("Z" before "a", bytes
// of 0x80 and more after every ASCII character, a text before its own
// continuations). The console interpreter searches the list in this order,
// and records with equal texts must stay in the order they were made in:
// the order an exchange sort of neighbours gives, done here in O(n log n).
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "wordlist/wordlist.h"

namespace zemra {

namespace {

// The first eight bytes of a text as one number, most significant first and
// padded with zeros: two texts whose keys differ are ordered by their keys,
// and only texts that share their first eight bytes (or end within them
// alike) are compared in full.
std::uint64_t SortKey(const std::string& text) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) key = (key << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return key;
}

}  // namespace

void SortWordRecords(std::vector<WordRecord>& records) {
    const auto end = std::find_if(records.begin(), records.end(), [](const WordRecord& r) { return r.number == 0; });
    const auto count = static_cast<std::size_t>(end - records.begin());

    // Sorting positions rather than records moves no text while it sorts.
    std::vector<std::uint64_t> keys(count);
    std::vector<std::uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i) {
        keys[i] = SortKey(records[i].text);
        order[i] = static_cast<std::uint32_t>(i);
    }
    // std::string compares its characters as unsigned char, a shorter text
    // before its own continuations.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (keys[a] != keys[b]) return keys[a] < keys[b];
        return records[a].text.compare(records[b].text) < 0;
    });

    std::vector<WordRecord> sorted;
    sorted.reserve(count);
    for (std::uint32_t i : order) sorted.push_back(std::move(records[i]));
    std::move(sorted.begin(), sorted.end(), records.begin());
}

}  // namespace zemra
