/*
 * Checks SortWordRecords against orders written out by hand and against a slow exchange sort that
 * serves as the reference. The random tests build a table, sort a copy with ExchangeSort and the
 * table itself with SortWordRecords, then compare both as pairs of number and text. The numbers
 * matter there: records with equal texts differ only by them, so a lost tie order shows up. The
 * generators have fixed seeds, so every run draws the same tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "wordlist/wordlist.h"

namespace zemra {
namespace {

std::vector<std::string> Texts(const std::vector<WordRecord>& records) {
    std::vector<std::string> texts;
    for (const WordRecord& r : records) texts.push_back(r.text);
    return texts;
}

using Record = std::pair<std::uint16_t, std::string>;

std::vector<Record> Pairs(const std::vector<WordRecord>& records) {
    std::vector<Record> pairs;
    for (const WordRecord& r : records) pairs.emplace_back(r.number, r.text);
    return pairs;
}

// The exchange sort as the word list is defined by: walk the neighbouring
// pairs from the start, exchange the first pair out of order and start
// over, until a walk reaches the first record numbered 0 without one.
bool TextBelow(const std::string& a, const std::string& b) {
    // The loop needs no bound, since one of the two end checks returns once the shorter text runs
    // out. Equal texts give false; "key" is below "keyhole" because it ends at i = 3 while the
    // other goes on.
    for (std::size_t i = 0;; ++i) {
        if (i == a.size()) return i < b.size();
        if (i == b.size()) return false;
        // Where char is signed, "\x80" would compare as -128 and come before "a"; as unsigned it
        // is 128 and follows "~" (126).
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y;
    }
}

void ExchangeSort(std::vector<WordRecord>& records) {
    for (;;) {
        bool exchanged = false;
        // Both numbers are checked, so the first record numbered 0 is never exchanged. Writing i +
        // 1 < size() avoids the wrap-around that size() - 1 would have on an empty table.
        for (std::size_t i = 0; i + 1 < records.size() && records[i].number != 0 && records[i + 1].number != 0; ++i) {
            // Only a strictly smaller text moves forward, which keeps equal texts in their order
            // and lets the outer loop end.
            if (TextBelow(records[i + 1].text, records[i].text)) {
                std::swap(records[i], records[i + 1]);
                exchanged = true;
                // Starting over gives, for c b a: b c a, then b a c, then a b c.
                break;
            }
        }
        if (!exchanged) return;
    }
}

TEST(SortWordRecordsTest, OrdersByUnsignedBytesWithPrefixesFirst) {
    std::vector<WordRecord> records = {{1, "keyhole"}, {2, "a"},         {3, "\x80"}, {4, "key"},
                                       {5, "Z"},       {6, "look"},      {7, "~"},    {8, ""},
                                       {9, "\xff"},    {10, "lie down"}, {11, "lie"}, {0, ""}};
    SortWordRecords(records);
    EXPECT_EQ(Texts(records), (std::vector<std::string>{"", "Z", "a", "key", "keyhole", "lie", "lie down", "look", "~",
                                                        "\x80", "\xff", ""}));
}

TEST(SortWordRecordsTest, LeavesEverythingFromTheFirstZeroRecordOn) {
    std::vector<WordRecord> records = {{4, "door"}, {2, "bag"}, {0, ""}, {7, "axe"}, {0, "cab"}, {3, "able"}};
    SortWordRecords(records);
    EXPECT_EQ(Pairs(records),
              (std::vector<Record>{{2, "bag"}, {4, "door"}, {0, ""}, {7, "axe"}, {0, "cab"}, {3, "able"}}));

    std::vector<WordRecord> one = {{5, "zoo"}, {0, ""}};
    SortWordRecords(one);
    EXPECT_EQ(Pairs(one), (std::vector<Record>{{5, "zoo"}, {0, ""}}));
    // With the zero record in front there is nothing to sort, although "abc" is below "zoo".
    std::vector<WordRecord> none = {{0, "zoo"}, {5, "abc"}};
    SortWordRecords(none);
    EXPECT_EQ(Pairs(none), (std::vector<Record>{{0, "zoo"}, {5, "abc"}}));
    std::vector<WordRecord> empty;
    SortWordRecords(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(SortWordRecordsTest, GivesTheOrderOfTheExchangeSortOnAShuffledTableWithDuplicates) {
    // Few distinct texts and many numbers, so that equal texts must keep
    // their order; texts of all byte ranges and many shared prefixes.
    const std::vector<std::string> pool = {"a",    "ab",   "abc",      "b",    "B", "ba", "key", "keyhole",  "key ",
                                           "\x7f", "\x80", "\x80\x61", "\xfe", "",  "zz", "z",   "lie down", "lie"};
    std::mt19937 random(20240611);
    for (int round = 0; round < 5; ++round) {
        std::vector<WordRecord> records;
        for (int i = 0; i < 300; ++i)
            records.push_back({static_cast<std::uint16_t>(i + 1), pool[random() % pool.size()]});
        records.push_back({0, "tail"});
        // Would move close to the front if the sort ran past the zero record.
        records.push_back({999, "aaa"});
        std::vector<WordRecord> expected = records;
        ExchangeSort(expected);
        SortWordRecords(records);
        ASSERT_EQ(Pairs(records), Pairs(expected)) << "round " << round;
    }
}

// Texts that share eight bytes or more, or end inside the first eight
// alike, must still be ordered by all their bytes.
TEST(SortWordRecordsTest, TextsSharingLongBeginningsAreOrderedByAllTheirBytes) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes: "abc\0"s has four characters and must follow "abc",
    // though both look alike when padded with zeros to eight bytes.
    const std::vector<std::string> pool = {
        "television", "televisions", "telev", "televis\xe9", "televisio", "television\x80", "remote control", "remote",
        "remote co",  "abc\0"s,      "abc",   "abc\0d"s,     "abcdefgh",  "abcdefghi",      "abcdefg"};
    std::mt19937 random(77);
    for (int round = 0; round < 5; ++round) {
        std::vector<WordRecord> records;
        for (int i = 0; i < 200; ++i)
            records.push_back({static_cast<std::uint16_t>(i + 1), pool[random() % pool.size()]});
        records.push_back({0, "tail"});
        std::vector<WordRecord> expected = records;
        ExchangeSort(expected);
        SortWordRecords(records);
        ASSERT_EQ(Pairs(records), Pairs(expected)) << "round " << round;
    }
}

}  // namespace
}  // namespace zemra
