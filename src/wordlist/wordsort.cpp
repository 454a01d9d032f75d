// The word list is ordered by text as unsigned bytes ("Z" before "a", bytes
// of 0x80 and more after every ASCII character, a text before its own
// continuations). The console interpreter searches the list in this order,
// and records with equal texts must stay in the order they were made in:
// the order an exchange sort of neighbours gives, done here in O(n log n).
#include <algorithm>

#include "wordlist/wordlist.h"

namespace zemra {

namespace {

// std::string compares its characters as unsigned char, a shorter text
// before its own continuations.
bool TextBefore(const WordRecord& a, const WordRecord& b) { return a.text.compare(b.text) < 0; }

}  // namespace

void SortWordRecords(std::vector<WordRecord>& records) {
    auto end = std::find_if(records.begin(), records.end(), [](const WordRecord& r) { return r.number == 0; });
    std::stable_sort(records.begin(), end, TextBefore);
}

}  // namespace zemra
