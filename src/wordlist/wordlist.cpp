// A game's word list: one record per word number, where the dictionary
// usually lists several synonyms under one number. Which text a number
// keeps is decided in three passes: the separate-synonym rows, whose words
// keep a record each; the preferred words, each the only text of its
// number; then, for every number still present, its first text in
// dictionary order. The records are then sorted by text.
#include "wordlist/wordlist.h"

#include <optional>
#include <string_view>

#include "wordlist/dictionary.h"
#include "wordlist/wordtables.h"

namespace zemra {

namespace {

// The record table being filled and its append position. The table was
// made with one place per entry plus one per letter list, so it always
// keeps at least one record numbered 0 after the last one filled.
struct WordRecordTable {
    std::vector<WordRecord>& records;
    std::size_t appendPosition = 0;
};

void AppendWordRecord(WordRecordTable& table, std::uint16_t number, std::string_view text) {
    if (table.appendPosition + 1 >= table.records.size()) return;  // the end record stays
    WordRecord& record = table.records[table.appendPosition++];
    record.number = number;
    record.text = std::string(text);
}

// The numbers of a row are removed only once the whole row is done, so
// that row words sharing one number each get a record first.
void AddSeparateSynonyms(DictionaryIndex& dictionary, WordRecordTable& table) {
    for (const auto& row : separateSynonymRows) {
        std::array<std::uint16_t, kSeparateSynonymRowLength> found{};
        for (std::size_t i = 0; i < row.size() && row[i] != nullptr; ++i) {
            found[i] = dictionary.findWordNumber(row[i]);
            if (found[i] != 0) AppendWordRecord(table, found[i], row[i]);
        }
        for (std::size_t i = found.size(); i-- > 0;) dictionary.removeWordNumber(found[i]);
    }
}

void AddPreferredWords(DictionaryIndex& dictionary, WordRecordTable& table) {
    for (const char* text : preferredWords) {
        std::uint16_t number = dictionary.findWordNumber(text);
        if (number == 0) continue;
        AppendWordRecord(table, number, text);
        dictionary.removeWordNumber(number);
    }
}

// Every number from 1 below 9999 still in the lists gets the text that
// FindWordText gives for it, the first of its entries. The first entry of
// every number is collected in one walk instead of one walk per number.
void AddRemainingWords(const Dictionary& dictionary, WordRecordTable& table) {
    // As many places as the highest number needs, not one per number
    // below 9999.
    std::vector<std::optional<std::string_view>> firstText;
    ForEachDictionaryEntry(dictionary, [&](std::size_t, std::uint16_t number, std::string_view text) {
        if (number >= kRestOfLine) return false;
        if (number >= firstText.size()) firstText.resize(number + 1u);
        if (!firstText[number]) firstText[number] = text;
        return false;
    });
    for (std::uint16_t number = 1; number < firstText.size(); ++number) {
        // FindWordText's "^" for a number without entries also turns away
        // an entry whose own text begins with "^".
        const std::optional<std::string_view>& text = firstText[number];
        if (!text || (!text->empty() && text->front() == '^')) continue;
        AppendWordRecord(table, number, *text);
    }
}

// One place per entry plus one per letter list, as the table of records
// has always been made: it keeps at least one record numbered 0 at its end.
std::size_t RecordRoom(const Dictionary& dictionary) {
    std::size_t room = 0;
    for (const auto& list : dictionary.letterLists) room += list.has_value();
    ForEachDictionaryEntry(dictionary, [&](std::size_t, std::uint16_t, std::string_view) {
        ++room;
        return false;
    });
    return room;
}

}  // namespace

std::optional<std::vector<WordRecord>> BuildWordList(const Dictionary& dictionary) {
    const std::size_t recordRoom = RecordRoom(dictionary);
    if (recordRoom == 0) return std::nullopt;  // no letter has a section: the game has no word records

    std::vector<WordRecord> records(recordRoom);
    WordRecordTable table{records};
    {
        // The passes take numbers out of the dictionary as they go; the
        // game's own stays as it was read.
        Dictionary remaining = dictionary;
        DictionaryIndex index(remaining);
        AddSeparateSynonyms(index, table);
        AddPreferredWords(index, table);
        AddRemainingWords(remaining, table);
    }
    SortWordRecords(records);
    return records;
}

}  // namespace zemra
