#include "wordlist/wordmarks.h"

#include "wordlist/vocabulary.h"

namespace zemra {

std::size_t CountWordRecords(const std::vector<WordRecord>& records) {
    std::size_t count = 0;
    while (count < records.size() && records[count].number != 0) ++count;
    return count;
}

std::uint16_t MarkWordRecords(std::vector<WordRecord>& records, const std::vector<std::uint8_t>& vocabularyData) {
    // The flags are set after the pass: while it runs, a record counts as
    // flagged when its number was flagged before the pass or has been
    // chosen for flagging since, which is what setting them at once gives.
    std::vector<bool> flagNumber(kVocabularyFlag, false);
    std::uint16_t highest = 0;
    std::size_t count = CountWordRecords(records);
    const VocabularyIndex vocabulary(vocabularyData);
    for (std::size_t i = 0; i < count; ++i) {
        const WordRecord& record = records[i];
        if ((record.number & kVocabularyFlag) || flagNumber[record.number]) continue;
        if (record.number > highest) highest = record.number;
        std::int32_t value = vocabulary.lookup(record.text);
        if (value == -1 || !(value & kVocabularyFlagBit)) continue;
        flagNumber[record.number] = true;
    }
    for (WordRecord& record : records)
        if (!(record.number & kVocabularyFlag) && flagNumber[record.number]) record.number |= kVocabularyFlag;
    return highest;
}

std::uint32_t WordBitmapSizeFor(std::uint16_t highestNumber) { return (highestNumber + 1u) / 4u + 1u; }

}  // namespace zemra
