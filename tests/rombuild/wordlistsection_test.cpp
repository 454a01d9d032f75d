/*
 * Checks how the sorted word records become the image's word list, its letter index and the size
 * of the word bitmaps. Marking comes first, as it sets bit 15 in the record numbers that
 * serializing then writes out. Serializing also notes where each record landed, and the letter
 * index turns those positions into console addresses, so both must be given the same records. A
 * record numbered 0 ends the table. Expected bytes are spelt out or built by small helpers here,
 * and marking is also compared with a plain second implementation on random tables.
 */
#include "rombuild/wordlistsection.h"
#include "wordlist/wordmarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "rombuild/romtestsupport.h"
#include "wordlist/vocabulary.h"

namespace zemra {
namespace {

using romtest::Bytes;
using romtest::VocabularyFile;

// Records as the word list step leaves them: sorted, ended by number 0.
std::vector<WordRecord> Records(const std::vector<std::pair<std::string, std::uint16_t>>& words) {
    std::vector<WordRecord> records;
    for (const auto& [text, number] : words) records.push_back({number, text});
    records.push_back({0, ""});
    return records;
}

// One serialized record: a length byte that counts itself, the number low byte first, the text and
// a zero. "axe" gives length 7. The closing zero is left over from the fill of the vector, and a
// text over 251 bytes would not fit the length byte.
Bytes Record(std::uint16_t number, const std::string& text) {
    Bytes out(text.size() + 4, 0);
    out[0] = static_cast<std::uint8_t>(text.size() + 4);
    out[1] = static_cast<std::uint8_t>(number & 0xFF);
    out[2] = static_cast<std::uint8_t>(number >> 8);
    std::copy(text.begin(), text.end(), out.begin() + 3);
    return out;
}

// In the calls below a bare {0} among the parts is a single zero byte, the mark that ends a run of
// words with the same first byte.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Address at which the word list is taken to start; index entries are this plus a record's
// position.
constexpr std::uint32_t kA = 0x08041234;

TEST(WordListSectionTest, AppleAxeBag) {
    std::vector<WordRecord> records = Records({{"apple", 3}, {"axe", 7}, {"bag", 12}});
    // An empty vocabulary flags nothing, yet the pass still returns the highest number.
    std::uint16_t highest = MarkWordRecords(records, VocabularyFile({}));
    EXPECT_EQ(highest, 12);
    EXPECT_EQ(WordBitmapSizeFor(highest), 4u);

    SerializedWordList list = SerializeWordList(records);
    const Bytes expected = {0x09, 0x03, 0x00, 'a', 'p', 'p', 'l',  'e', 0x00,  // apple
                            0x07, 0x07, 0x00, 'a', 'x', 'e', 0x00,             // axe
                            0x00,                                              // end of the a run
                            0x07, 0x0C, 0x00, 'b', 'a', 'g', 0x00,             // bag
                            0x00};
    EXPECT_EQ(list.bytes, expected);
    // 9 + 7 + 1 for the a run and 7 + 1 for the b run; bag therefore starts at 17. The end record
    // adds no byte or position of its own.
    EXPECT_EQ(WordListSize(records), 25u);
    EXPECT_EQ(list.recordPositions, (std::vector<std::size_t>{0, 9, 17}));

    auto index = BuildLetterIndex(records, list, kA);
    for (std::size_t letter = 0; letter < 26; ++letter) {
        std::uint32_t expectedEntry = letter == 0 ? kA : letter == 1 ? kA + 17 : 0;
        EXPECT_EQ(index[letter], expectedEntry) << static_cast<char>('a' + letter);
    }
}

TEST(WordListSectionTest, FlaggedVocabularyValueMarksEveryRecordOfTheNumber) {
    // "hatchet" shares axe's number; "bag" has a value without bit 7, "apple" a value of 0.
    std::vector<WordRecord> records = Records({{"apple", 3}, {"axe", 7}, {"bag", 12}, {"hatchet", 7}});
    // Only bit 7 decides: 0x0180 has it, while 0x0100 is nonzero without it.
    Bytes vocab = VocabularyFile({{"apple", 0x0000}, {"bag", 0x0100}, {"axe", 0x0180}});
    std::uint16_t highest = MarkWordRecords(records, vocab);
    EXPECT_EQ(highest, 12);
    EXPECT_EQ(records[0].number, 3);
    EXPECT_EQ(records[1].number, 0x8007);
    EXPECT_EQ(records[2].number, 12);
    EXPECT_EQ(records[3].number, 0x8007);
    EXPECT_EQ(records[4].number, 0) << "the end record is never marked";

    SerializedWordList list = SerializeWordList(records);
    EXPECT_EQ(
        list.bytes,
        Concat(
            {Record(3, "apple"), Record(0x8007, "axe"), {0}, Record(12, "bag"), {0}, Record(0x8007, "hatchet"), {0}}));
    // The axe record starts at 9, so its number is at 10 and 11, with the flag in the second byte.
    EXPECT_EQ(Bytes(list.bytes.begin() + 10, list.bytes.begin() + 12), (Bytes{0x07, 0x80}));

    // The flag leaves the letter index alone: it looks at the low 13 bits.
    auto index = BuildLetterIndex(records, list, kA);
    EXPECT_EQ(index['h' - 'a'], kA + list.recordPositions[3]);
}

TEST(WordListSectionTest, MatchesTheWordBeforeASpace) {
    std::vector<WordRecord> records = Records({{"lie down", 20}, {"lies", 21}});
    // "lie down" is looked up as "lie" and gets flagged; "lies" only begins with those letters and
    // must not match.
    MarkWordRecords(records, VocabularyFile({{"lie", 0x80}}));
    EXPECT_EQ(records[0].number, 0x8000 | 20);
    EXPECT_EQ(records[1].number, 21);
}

TEST(WordListSectionTest, HighestNumberIgnoresRecordsAlreadyFlagged) {
    // A record that arrives with bit 15 set is not looked up and does not
    // count: its number would otherwise make every map 8 KB.
    std::vector<WordRecord> records = Records({{"apple", 3}, {"odd", 0x8010}, {"zoo", 9}});
    EXPECT_EQ(MarkWordRecords(records, VocabularyFile({{"odd", 0x80}})), 9);
    EXPECT_EQ(records[1].number, 0x8010);
    EXPECT_EQ(WordBitmapSizeFor(9), 3u);
}

// The marking pass as it reads: one lookup per record not yet flagged,
// and a flagged value flags every record of the number at once.
std::uint16_t MarkOneByOne(std::vector<WordRecord>& records, const Bytes& vocabulary) {
    std::uint16_t highest = 0;
    for (std::size_t i = 0; i < records.size() && records[i].number != 0; ++i) {
        if (records[i].number & 0x8000) continue;
        // Taken before any flag is set, so the result never includes bit 15.
        if (records[i].number > highest) highest = records[i].number;
        std::int32_t value = LookupVocabulary(records[i].text.c_str(), vocabulary);
        if (value == -1 || !(value & 0x80)) continue;
        // A copy is needed because the loop below also flags records[i] itself; comparing with the
        // live number would miss the records after it.
        const std::uint16_t number = records[i].number;
        // Covers the whole table, even records behind an early 0, which the outer loop never
        // reaches. With numbers 7, 0, 7 a flagged first record flags the third as well.
        for (WordRecord& other : records)
            if (other.number == number) other.number |= 0x8000;
    }
    return highest;
}

TEST(WordListSectionTest, MarkingAgreesWithOneLookupAtATime) {
    // The seed is fixed and the generator's sequence is set by the standard, so a failing round
    // can be repeated.
    std::mt19937 random(5);
    // Texts come with and without a second word, once behind two spaces, so that lookups of a
    // first word meet vocabulary entries that contain spaces.
    const std::vector<std::string> texts = {"look", "look at", "take", "take off", "lie", "lie down", "go", "go  on"};
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::pair<std::string, std::uint16_t>> vocabulary;
        for (int n = static_cast<int>(random() % 8); n > 0; --n)
            vocabulary.push_back({texts[random() % texts.size()], static_cast<std::uint16_t>(random() % 3 * 0x80)});
        const Bytes file = VocabularyFile(vocabulary);
        std::vector<WordRecord> records;
        for (int n = static_cast<int>(random() % 12); n > 0; --n) {
            // Numbers repeat; a few arrive flagged, and a 0 may end the table early.
            std::uint16_t number = static_cast<std::uint16_t>(random() % 6);
            // A 0 turned into 0x8000 here no longer ends the table; it is skipped as already
            // flagged.
            if (random() % 8 == 0) number |= 0x8000;
            records.push_back({number, texts[random() % texts.size()]});
        }
        // Copied before either pass runs, since both change the records in place.
        std::vector<WordRecord> expected = records;
        const std::uint16_t highest = MarkOneByOne(expected, file);
        ASSERT_EQ(highest, MarkWordRecords(records, file));
        for (std::size_t i = 0; i < records.size(); ++i) ASSERT_EQ(expected[i].number, records[i].number) << i;
    }
}

TEST(WordListSectionTest, EmptyTableIsOneZeroByte) {
    std::vector<WordRecord> records = Records({});
    EXPECT_EQ(MarkWordRecords(records, VocabularyFile({{"a", 0x80}})), 0);
    // Only the end record is there, so no run is opened and just the final zero is written.
    SerializedWordList list = SerializeWordList(records);
    EXPECT_EQ(list.bytes, Bytes{0});
    EXPECT_EQ(WordListSize(records), 1u);
    auto index = BuildLetterIndex(records, list, kA);
    for (std::uint32_t entry : index) EXPECT_EQ(entry, 0u);
    EXPECT_EQ(WordBitmapSizeFor(0), 1u);
}

TEST(WordListSectionTest, TableWithoutEndRecordStopsAtItsEnd) {
    std::vector<WordRecord> records = {{5, "cat"}, {6, "dog"}};
    EXPECT_EQ(CountWordRecords(records), 2u);
    SerializedWordList list = SerializeWordList(records);
    EXPECT_EQ(list.bytes, Concat({Record(5, "cat"), {0}, Record(6, "dog"), {0}}));
    // cat takes 7 bytes and its run's end 1, which puts dog at 8 even without an end record.
    EXPECT_EQ(BuildLetterIndex(records, list, kA)['d' - 'a'], kA + 8);
}

TEST(WordListSectionTest, RunsFollowTheFirstByteAndOnlyLettersAreIndexed) {
    // Sorted as unsigned bytes: digits and capitals before lower case, 0xE9 last.
    std::vector<WordRecord> records =
        Records({{"1st", 30}, {"2nd", 31}, {"Zed", 32}, {"apple", 3}, {"axe", 7}, {"\xE9t\xE9", 33}});
    // Each different first byte starts a run of its own, so "1st" and "2nd" are separated although
    // both begin with digits.
    SerializedWordList list = SerializeWordList(records);
    EXPECT_EQ(list.bytes, Concat({Record(30, "1st"),
                                  {0},
                                  Record(31, "2nd"),
                                  {0},
                                  Record(32, "Zed"),
                                  {0},
                                  Record(3, "apple"),
                                  Record(7, "axe"),
                                  {0},
                                  Record(33, "\xE9t\xE9"),
                                  {0}}));
    EXPECT_EQ(list.bytes.size(), WordListSize(records));
    auto index = BuildLetterIndex(records, list, kA);
    // Three runs of 7 + 1 bytes precede apple, which is thus at position 24.
    EXPECT_EQ(index[0], kA + list.recordPositions[3]);
    EXPECT_EQ(index['z' - 'a'], 0u) << "a capital Z is not the letter z";
    for (std::size_t letter = 1; letter < 26; ++letter) EXPECT_EQ(index[letter], 0u);
}

TEST(WordListSectionTest, LetterSearchEndsAtAWordNumberWhoseLowBitsAreZero) {
    // 8192 reads as word number 0 to the search, which stops there; the
    // records after it are still serialized.
    std::vector<WordRecord> records = Records({{"ant", 4}, {"big", 8192}, {"cow", 5}});
    SerializedWordList list = SerializeWordList(records);
    EXPECT_EQ(list.bytes, Concat({Record(4, "ant"), {0}, Record(8192, "big"), {0}, Record(5, "cow"), {0}}));
    // 8192 is 0x2000, whose low 13 bits are all zero. Neither b nor c gets an entry, though both
    // records are in the list.
    auto index = BuildLetterIndex(records, list, kA);
    EXPECT_EQ(index[0], kA);
    EXPECT_EQ(index[1], 0u);
    EXPECT_EQ(index[2], 0u);
}

TEST(WordListSectionTest, BitmapSizeHasRoomForEveryWordNumber) {
    struct Case {
        std::uint16_t highest;
        std::uint32_t size;
    } cases[] = {{0, 1}, {2, 1}, {3, 2}, {7, 3}, {10, 3}, {11, 4}, {500, 126}, {0x7FFF, 8193}};
    // The sizes equal (highest + 1) / 4 + 1, with four words to a byte: 2 gives 1, 3 gives 2 and
    // 500 gives 126.
    for (const Case& c : cases) EXPECT_EQ(WordBitmapSizeFor(c.highest), c.size) << c.highest;
}

}  // namespace
}  // namespace zemra
