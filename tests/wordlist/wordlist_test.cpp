/*
 * Checks which words BuildWordList turns into records and in what order they come out. Most tests
 * spell out a small dictionary, encode it as WORDS.TOK bytes, decode those and build the list,
 * then compare the filled records as number and text pairs. The expected pairs are therefore in
 * sorted order, not in the order of the choices. One test uses a random dictionary and takes
 * FindWordText as its reference, and the last one checks the built-in preferredWords table that
 * the choices depend on.
 */
#include "wordlist/wordlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "gamewriter/gamewriter.h"
#include "wordlist/dictionary.h"
#include "wordlist/wordbytes.h"
#include "wordlist/wordrecords.h"
#include "wordlist/wordtables.h"

namespace zemra {
namespace {

using wordtest::Bytes;
using wordtest::EncodeWordsTok;
using wordtest::TokWord;
using wordtest::Record;
using wordtest::Records;

using WordList = std::optional<std::vector<WordRecord>>;

Dictionary Decode(const Bytes& wordsTok) { return wordtest::DecodeWords(wordsTok); }

// A build has two distinct empty outcomes: no table at all, which tests false, and a table whose
// slots are all unfilled. Tests that dereference the result assert it first.
class BuildWordListTest : public ::testing::Test {
protected:
    WordList Build(const Bytes& wordsTok) { return BuildWordList(Decode(wordsTok)); }
};

struct ChoiceCase {
    const char* what;
    // The order given matters only within a first letter, because EncodeWordsTok groups the words
    // by letter: zulu before alpha still puts alpha first, while bravo stays ahead of baker.
    std::vector<TokWord> dictionary;
    std::vector<Record> expected;  // sorted by text
};

// The choice runs in stages, and a number settled in one is gone for the next. With auto, car and
// taxi all numbered 12, the row keeps car and taxi together, and auto finds 12 already taken. With
// purchase and take both 9, the row settles 9 before the preferred take is tried.
TEST_F(BuildWordListTest, ChoosesOneTextPerNumberByTheBuiltInTablesThenDictionaryOrder) {
    const ChoiceCase cases[] = {
        {"row words sharing a number each keep a record; their other synonyms none",
         {{"auto", 12}, {"car", 12}, {"taxi", 12}},
         {{12, "car"}, {12, "taxi"}}},
        {"a preferred word is the only text of its number", {{"grab", 5}, {"take", 5}, {"get", 5}}, {{5, "take"}}},
        {"the rows come before the preferred words", {{"purchase", 9}, {"take", 9}}, {{9, "purchase"}}},
        {"eat stands in a row and in the preferred list: one record", {{"devour", 4}, {"eat", 4}}, {{4, "eat"}}},
        {"an earlier preferred word wins the number",
         {{"take", 6}, {"marry", 6}, {"body", 7}, {"look", 7}},
         {{7, "look"}, {6, "marry"}}},
        {"a preferred word standing twice in the list gives one record",
         {{"keyhole", 3}, {"key", 3}, {"ground", 8}},
         {{8, "ground"}, {3, "key"}}},
        {"a full row of four words under one number",
         {{"cabinet", 2}, {"closet", 2}, {"cupboard", 2}, {"wardrobe", 2}, {"locker", 2}},
         {{2, "cabinet"}, {2, "closet"}, {2, "cupboard"}, {2, "wardrobe"}}},
        {"otherwise the text of the earlier letter section", {{"zulu", 4}, {"alpha", 4}}, {{4, "alpha"}}},
        {"and within a section the earlier in the file, not the smaller text",
         {{"bravo", 4}, {"baker", 4}},
         {{4, "bravo"}}},
        {"one text under two numbers gives two records, the smaller number first",
         {{"zap", 7}, {"zap", 3}},
         {{3, "zap"}, {7, "zap"}}},
        {"a word numbered 0 gets no record", {{"none", 0}, {"one", 2}}, {{2, "one"}}},
        {"a preferred word whose first entry was removed adds nothing",
         // pay takes 5 from the first look; the preferred look then finds
         // that entry and adds nothing, and 8 keeps its first text, lamp.
         {{"pay", 5}, {"look", 5}, {"lamp", 8}, {"look", 8}},
         {{8, "lamp"}, {5, "pay"}}},
    };
    for (const ChoiceCase& c : cases) {
        EXPECT_EQ(Records(Build(EncodeWordsTok(c.dictionary))), c.expected) << c.what;
    }
}

TEST_F(BuildWordListTest, TheTableHasRoomForEveryEntryAndListAndEndsWithZeros) {
    // 5 entries (rol dropped) and 4 lists, r's holding its end byte alone:
    // room for 9 records, 4 filled.
    WordList words =
        Build(EncodeWordsTok({{"apple", 3}, {"axe", 3}, {"bag", 4}, {"box", 5}, {"rol", 9999}, {"cab", 6}}));
    ASSERT_TRUE(words);
    EXPECT_EQ(words->size(), 9u);
    EXPECT_EQ(Records(words), (std::vector<Record>{{3, "apple"}, {4, "bag"}, {5, "box"}, {6, "cab"}}));
    // A number of 0 can mark an unfilled slot because a word numbered 0 gets no record.
    for (std::size_t i = 4; i < words->size(); ++i) EXPECT_EQ((*words)[i].number, 0);
}

TEST_F(BuildWordListTest, OnlyTheAnyWordAndRestOfLineTokensGiveAnEmptyTable) {
    WordList words = Build(EncodeWordsTok({{"anyword", 1}, {"rol", 9999}}));
    ASSERT_TRUE(words);
    // Both words are dropped in decoding, but the lists of a and r remain with their end bytes,
    // hence two slots.
    EXPECT_EQ(words->size(), 2u);
    EXPECT_TRUE(Records(words).empty());
}

TEST_F(BuildWordListTest, NoLetterSectionGivesNoTable) {
    EXPECT_TRUE(Build(EncodeWordsTok({{"apple", 3}})));
    EXPECT_FALSE(Build(Bytes(52, 0)));
}

TEST_F(BuildWordListTest, TheGamesDictionaryStaysAsItWasRead) {
    // Two words share 5 so that a number really is settled and removed; a build working on the
    // caller's buffer would show up as changed bytes.
    const Dictionary dictionary = Decode(EncodeWordsTok({{"take", 5}, {"grab", 5}, {"lamp", 8}}));
    const Dictionary before = dictionary;
    BuildWordList(dictionary);
    EXPECT_EQ(dictionary.dictionaryBuffer, before.dictionaryBuffer) << "the passes remove numbers from a copy";
}

TEST_F(BuildWordListTest, EveryOtherNumberGetsTheTextFindWordTextGivesIt) {
    // A dictionary of made-up words (none built in) with many synonyms,
    // numbers with gaps and texts shared between numbers. The list must
    // hold, for every number from 1 to 9998, the text FindWordText finds,
    // sorted by text with equal texts in number order.
    std::mt19937 random(77);
    const std::string syllables[] = {"qu", "zo", "xi", "vek", "jy", "wum"};
    std::vector<TokWord> dictionary;
    for (int i = 0; i < 400; ++i) {
        std::string text(1, static_cast<char>('a' + random() % 26));
        for (unsigned s = 0, n = 1 + random() % 3; s < n; ++s) text += syllables[random() % 6];
        // About a third of the numbers fall in 8000 to 8191, the top of the 13-bit range, and the
        // rest in 0 to 119, so that 400 words must share many numbers.
        std::uint16_t number = static_cast<std::uint16_t>(random() % 3 == 0 ? 8000 + random() % 192 : random() % 120);
        dictionary.push_back({text, number});
    }
    const Bytes file = EncodeWordsTok(dictionary);
    WordList words = Build(file);

    const Dictionary reference = Decode(file);
    std::vector<Record> expected;
    for (int n = 1; n < 9999; ++n) {
        std::string_view found = FindWordText(reference, n);
        // "^" is the answer for a number without a word.
        if (found != "^") expected.emplace_back(static_cast<std::uint16_t>(n), std::string(found));
    }
    // The pairs were added by rising number, so a stable sort by text alone leaves equal texts in
    // number order.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Record& a, const Record& b) { return a.second < b.second; });
    // Keeps the comparison from passing on a nearly empty list.
    ASSERT_GT(expected.size(), 100u);
    EXPECT_EQ(Records(words), expected);
}

TEST(WordTablesTest, PreferredWordsStandTwiceWhereTheListRepeatsThem) {
    // Positions counted from 1, as the list is usually quoted.
    const std::pair<const char*, std::pair<int, int>> repeated[] = {
        {"ground", {15, 180}}, {"move", {19, 208}},  {"climb", {20, 179}},   {"key", {29, 192}},
        {"woman", {48, 209}},  {"knife", {58, 184}}, {"plants", {117, 181}}, {"catch", {172, 187}},
    };
    std::set<std::string> seen;
    int repeats = 0;
    for (const char* text : preferredWords) {
        // Must come before the insert, which builds a std::string from the pointer.
        ASSERT_NE(text, nullptr);
        if (!seen.insert(text).second) ++repeats;
    }
    // Together with the eight pairs checked below, this rules out any further repeat.
    EXPECT_EQ(repeats, 8);
    for (const auto& [text, positions] : repeated) {
        // Positions count from 1, so ground at 15 and 180 is read at indexes 14 and 179.
        EXPECT_STREQ(preferredWords[positions.first - 1], text);
        EXPECT_STREQ(preferredWords[positions.second - 1], text);
    }
    EXPECT_STREQ(preferredWords.front(), "look");
    EXPECT_STREQ(preferredWords[195], "eat");
    EXPECT_STREQ(preferredWords.back(), "body");
}

}  // namespace
}  // namespace zemra
