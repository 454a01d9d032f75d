#include "wordlist/wordlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "agiread/error.h"
#include "support/tempdir.h"
#include "wordlist/dictionary.h"
#include "wordlist/wordbytes.h"
#include "wordlist/wordtables.h"

namespace zemra {
namespace {

using wordtest::Bytes;
using wordtest::EncodeWordsTok;
using wordtest::TokWord;

using Record = std::pair<std::uint16_t, std::string>;

// The records up to the first one numbered 0, in table order.
std::vector<Record> Records(const WordData& words) {
    std::vector<Record> records;
    if (!words.wordRecords) return records;
    for (const WordRecord& r : *words.wordRecords) {
        if (r.number == 0) break;
        records.emplace_back(r.number, r.text);
    }
    return records;
}

class BuildWordListTest : public ::testing::Test {
protected:
    GameSpec Game() const {
        GameSpec game;
        game.folder = gameDir.folder();
        return game;
    }

    WordData Build(const Bytes& wordsTok, const Bytes& vocabulary = {0}) {
        gameDir.write("words.tok", wordsTok);
        std::string vocabName = vocabDir.write("vocab.bin", vocabulary).string();
        WordData words;
        EXPECT_EQ(BuildWordList(Game(), vocabName, words, wordText), 1);
        return words;
    }

    testsupport::TempDir gameDir;
    testsupport::TempDir vocabDir;
    WordTextBuffer wordText{};
};

struct ChoiceCase {
    const char* what;
    std::vector<TokWord> dictionary;
    std::vector<Record> expected;  // sorted by text
};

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
        WordData words = Build(EncodeWordsTok(c.dictionary));
        EXPECT_EQ(Records(words), c.expected) << c.what;
    }
}

TEST_F(BuildWordListTest, TheTableHasRoomForEveryEntryAndListAndEndsWithZeros) {
    // 5 entries (rol dropped) and 4 lists, r's holding its end byte alone:
    // room for 9 records, 4 filled.
    WordData words =
        Build(EncodeWordsTok({{"apple", 3}, {"axe", 3}, {"bag", 4}, {"box", 5}, {"rol", 9999}, {"cab", 6}}));
    ASSERT_TRUE(words.wordRecords);
    EXPECT_EQ(words.wordRecords->size(), 9u);
    EXPECT_EQ(Records(words), (std::vector<Record>{{3, "apple"}, {4, "bag"}, {5, "box"}, {6, "cab"}}));
    for (std::size_t i = 4; i < words.wordRecords->size(); ++i) EXPECT_EQ((*words.wordRecords)[i].number, 0);
}

TEST_F(BuildWordListTest, OnlyTheAnyWordAndRestOfLineTokensGiveAnEmptyTable) {
    WordData words = Build(EncodeWordsTok({{"anyword", 1}, {"rol", 9999}}));
    ASSERT_TRUE(words.wordRecords);
    EXPECT_EQ(words.wordRecords->size(), 2u);
    EXPECT_TRUE(Records(words).empty());
}

TEST_F(BuildWordListTest, NoLetterSectionGivesNoTableAndAReusedStorageIsReset) {
    WordData words = Build(EncodeWordsTok({{"apple", 3}}));
    ASSERT_TRUE(words.wordRecords);

    gameDir.write("words.tok", Bytes(52, 0));
    std::string vocabName = vocabDir.write("vocab.bin", {0}).string();
    EXPECT_EQ(BuildWordList(Game(), vocabName, words, wordText), 1);
    EXPECT_FALSE(words.wordRecords);
    EXPECT_TRUE(words.dictionaryBuffer.empty());
    for (const auto& list : words.letterLists) EXPECT_FALSE(list);
}

TEST_F(BuildWordListTest, LoadsTheVocabularyByItsPathAndTheDictionaryWhateverItsCase) {
    const Bytes vocabulary = {6, 0x80, 0, 'a', 'x', 'e', 0, 0};
    gameDir.write("WORDS.TOK", EncodeWordsTok({{"axe", 3}}));
    std::string vocabName = vocabDir.write("VOCAB.BIN", vocabulary).string();
    WordData words;
    EXPECT_EQ(BuildWordList(Game(), vocabName, words, wordText), 1);
    EXPECT_EQ(words.vocabularyData, vocabulary);
    EXPECT_EQ(Records(words), (std::vector<Record>{{3, "axe"}}));
}

TEST_F(BuildWordListTest, AMissingFileIsFatal) {
    std::string vocabName = vocabDir.write("vocab.bin", {0}).string();
    WordData words;
    try {
        BuildWordList(Game(), vocabName, words, wordText);
        ADD_FAILURE() << "no error for a missing words.tok";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to open file: \"" + gameDir.folder() + "words.tok\" for reading!");
    }

    gameDir.write("words.tok", EncodeWordsTok({{"axe", 3}}));
    std::string missing = (vocabDir.path() / "none.bin").string();
    try {
        BuildWordList(Game(), missing, words, wordText);
        ADD_FAILURE() << "no error for a missing vocabulary file";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to open file: \"" + missing + "\" for reading!");
    }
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
        std::uint16_t number = static_cast<std::uint16_t>(random() % 3 == 0 ? 8000 + random() % 192 : random() % 120);
        dictionary.push_back({text, number});
    }
    const Bytes file = EncodeWordsTok(dictionary);
    WordData words = Build(file);

    WordData reference;
    WordTextBuffer text{};
    DecodeDictionary(file, reference, text);
    std::vector<Record> expected;
    for (int n = 1; n < 9999; ++n) {
        std::string_view found = FindWordText(reference, n);
        if (found != "^") expected.emplace_back(static_cast<std::uint16_t>(n), std::string(found));
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Record& a, const Record& b) { return a.second < b.second; });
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
        ASSERT_NE(text, nullptr);
        if (!seen.insert(text).second) ++repeats;
    }
    EXPECT_EQ(repeats, 8);
    for (const auto& [text, positions] : repeated) {
        EXPECT_STREQ(preferredWords[positions.first - 1], text);
        EXPECT_STREQ(preferredWords[positions.second - 1], text);
    }
    EXPECT_STREQ(preferredWords.front(), "look");
    EXPECT_STREQ(preferredWords[195], "eat");
    EXPECT_STREQ(preferredWords.back(), "body");
}

}  // namespace
}  // namespace zemra
