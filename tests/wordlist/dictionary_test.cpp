#include "wordlist/dictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>

#include "support/savedresults.h"
#include "wordlist/wordbytes.h"

namespace zemra {
namespace {

using wordtest::Bytes;
using wordtest::EncodeWordsTok;
using wordtest::PutWord;
using wordtest::SetLetterOffset;
using wordtest::TokWord;

using Entry = std::pair<std::string, std::uint16_t>;

std::vector<Entry> Entries(const Dictionary& words) {
    std::vector<Entry> entries;
    ForEachDictionaryEntry(words, [&](std::size_t, std::uint16_t number, std::string_view text) {
        entries.emplace_back(std::string(text), number);
        return false;
    });
    return entries;
}

// Every list that exists ends with its 0 byte inside the buffer, and the
// lists follow one another in letter order.
void ExpectWellFormedLists(const Dictionary& words) {
    std::size_t expectedStart = 0;
    for (std::size_t letter = 0; letter < 26; ++letter) {
        if (!words.letterLists[letter]) continue;
        std::size_t at = *words.letterLists[letter];
        EXPECT_EQ(at, expectedStart) << "letter " << char('a' + letter);
        while (at < words.dictionaryBuffer.size() && words.dictionaryBuffer[at] != 0) at += words.dictionaryBuffer[at];
        ASSERT_LT(at, words.dictionaryBuffer.size()) << "letter " << char('a' + letter) << " has no end byte";
        expectedStart = at + 1;
    }
    EXPECT_EQ(expectedStart, words.dictionaryBuffer.size());
    EXPECT_LE(words.dictionaryBuffer.size(), kDictionaryBufferSize);
}

struct Decoded {
    Dictionary words;
    std::size_t count = 0;
    WordsTokFacts facts;
};

Decoded Decode(const Bytes& file) {
    Decoded result;
    WordTextBuffer text{};
    result.count = DecodeDictionary(file, result.words, text, result.facts);
    return result;
}

TEST(DecodeDictionaryTest, BuildsOneListPerLetterSection) {
    // "any" (1) and "rol" (9999) are dropped; "bag" numbered 0 stays; the
    // letter r keeps a list made of its end byte alone.
    Decoded d = Decode(EncodeWordsTok({{"apple", 3}, {"axe", 0x1234}, {"any", 1}, {"bag", 0}, {"rol", 9999}}));
    const Bytes expected = {9, 3,    0,    'a', 'p', 'p', 'l', 'e', 0,  // a
                            7, 0x34, 0x12, 'a', 'x', 'e', 0,            //
                            0,                                          //
                            7, 0,    0,    'b', 'a', 'g', 0,            // b
                            0,                                          //
                            0};                                         // r
    EXPECT_EQ(d.words.dictionaryBuffer, expected);
    EXPECT_EQ(d.count, 6u);  // three entries and three lists
    for (std::size_t letter = 0; letter < 26; ++letter) {
        std::optional<std::size_t> start;
        if (letter == 'a' - 'a') start = 0;
        if (letter == 'b' - 'a') start = 17;
        if (letter == 'r' - 'a') start = 25;
        EXPECT_EQ(d.words.letterLists[letter], start) << "letter " << char('a' + letter);
    }
}

TEST(DecodeDictionaryTest, AFirstSectionAtOffset51TakesTheLastTableByteAsItsPrefixCount) {
    Bytes file(wordtest::kLetterTableSize, 0);
    SetLetterOffset(file, 'a', 51);
    Bytes apple;
    PutWord(apple, 0, "apple", 3);
    file.insert(file.end(), apple.begin() + 1, apple.end());  // byte 51, the z offset's low byte, is the count
    PutWord(file, 1, "xe", 7);
    file.push_back(0);
    Decoded d = Decode(file);
    EXPECT_EQ(Entries(d.words), (std::vector<Entry>{{"apple", 3}, {"axe", 7}}));
}

TEST(DecodeDictionaryTest, SharedCharactersComeFromTheWordDecodedBefore) {
    // Across sections: the first word of b takes two characters of the
    // last word of a. Its prefix count is not 0, so the section of a runs
    // on into it as well.
    Bytes file(wordtest::kLetterTableSize, 0);
    SetLetterOffset(file, 'a', static_cast<std::uint16_t>(file.size()));
    PutWord(file, 0, "abcdef", 5);
    SetLetterOffset(file, 'b', static_cast<std::uint16_t>(file.size()));
    PutWord(file, 2, "q", 6);
    file.push_back(0);
    Decoded d = Decode(file);
    EXPECT_EQ(Entries(d.words), (std::vector<Entry>{{"abcdef", 5}, {"abq", 6}, {"abq", 6}}));
    EXPECT_EQ(d.words.letterLists['b' - 'a'], 18u);  // after abcdef, abq and a's end byte
}

TEST(DecodeDictionaryTest, TheTextBufferCarriesOverToTheNextDictionary) {
    WordTextBuffer text{};
    Dictionary first;
    WordsTokFacts facts;
    DecodeDictionary(EncodeWordsTok({{"abcdef", 5}}), first, text, facts);

    Bytes second(wordtest::kLetterTableSize, 0);
    SetLetterOffset(second, 'c', static_cast<std::uint16_t>(second.size()));
    PutWord(second, 3, "x", 8);
    second.push_back(0);
    Dictionary carried;
    DecodeDictionary(second, carried, text, facts);
    EXPECT_EQ(Entries(carried), (std::vector<Entry>{{"abcx", 8}}));

    // A buffer that never held a word starts with a zero: the text is empty.
    EXPECT_EQ(Entries(Decode(second).words), (std::vector<Entry>{{"", 8}}));
}

TEST(DecodeDictionaryTest, APrefixCountPastThePreviousWordStaysInsideTheBuffer) {
    // On the heap, so that a write past the 128 bytes shows under the
    // address sanitizer.
    auto text = std::make_unique<WordTextBuffer>();
    Bytes file(wordtest::kLetterTableSize, 0);
    SetLetterOffset(file, 'a', static_cast<std::uint16_t>(file.size()));
    PutWord(file, 0, "abcdef", 2);
    PutWord(file, 1, "b", 3);    // "ab", zero at index 2
    PutWord(file, 5, "xy", 4);   // written after that zero: the text is still "ab"
    PutWord(file, 200, "q", 5);  // past the buffer: nothing written, still "ab"
    PutWord(file, 255, std::string(300, 'r'), 6);
    PutWord(file, 1, "z", 7);
    file.push_back(0);
    Dictionary words;
    WordsTokFacts facts;
    DecodeDictionary(file, words, *text, facts);
    EXPECT_EQ(Entries(words),
              (std::vector<Entry>{{"abcdef", 2}, {"ab", 3}, {"ab", 4}, {"ab", 5}, {"ab", 6}, {"az", 7}}));
    EXPECT_EQ((*text)[127], 0);
}

TEST(DecodeDictionaryTest, AWordLongerThan127CharactersIsCutAndTheNextWordStillFound) {
    const std::string longest(127, 'k');
    Decoded d = Decode(EncodeWordsTok({{longest, 3}, {std::string(200, 'k'), 4}, {"kz", 5}}));
    EXPECT_EQ(Entries(d.words), (std::vector<Entry>{{longest, 3}, {longest, 4}, {"kz", 5}}));
    ExpectWellFormedLists(d.words);
}

TEST(DecodeDictionaryTest, OnlyNumbersThatFitThirteenBitsMakeEntries) {
    // 1 and 9999 are the any-word and rest-of-line tokens; numbers from
    // 8192 on cannot be written in a word list record.
    Decoded d = Decode(EncodeWordsTok({{"a0", 0},
                                       {"a1", 1},
                                       {"a2", 2},
                                       {"a8191", 8191},
                                       {"a8192", 8192},
                                       {"a9998", 9998},
                                       {"a9999", 9999},
                                       {"a10014", 10014},
                                       {"a65535", 65535}}));
    EXPECT_EQ(Entries(d.words), (std::vector<Entry>{{"a0", 0}, {"a2", 2}, {"a8191", 8191}}));
    EXPECT_EQ(d.count, 4u);
}

TEST(DecodeDictionaryTest, AnEmptyLetterTableGivesNoListAtAll) {
    // As in 0fb053: the words follow a letter table of zeros.
    Bytes file = EncodeWordsTok({{"apple", 3}});
    std::fill(file.begin(), file.begin() + wordtest::kLetterTableSize, 0);
    for (const Bytes& f : {file, Bytes{}, Bytes{0}}) {
        Decoded d = Decode(f);
        EXPECT_EQ(d.count, 0u);
        EXPECT_TRUE(d.words.dictionaryBuffer.empty());
        for (const auto& list : d.words.letterLists) EXPECT_FALSE(list);
    }
}

using Cut = WordsTokFacts::CutSection;
constexpr int kA = 0;
constexpr int kB = 1;

struct CutCase {
    std::size_t size;
    std::vector<Entry> entries;
    std::size_t count;
    // What the decoding tells was lost: letters with no offset in the
    // file, letters whose section lies past its end, sections it cuts.
    int firstWithoutOffset;  // 26: none
    std::vector<int> pastEnd;
    std::vector<Cut> cut;
};

TEST(DecodeDictionaryTest, AFileCutShortKeepsTheWordsDecodedWhole) {
    // a at 52: apple (8 bytes), axe (5); b at 65: bag (6); the final 0 at 71.
    const Bytes whole = EncodeWordsTok({{"apple", 3}, {"axe", 7}, {"bag", 9}});
    ASSERT_EQ(whole.size(), 72u);
    const CutCase cases[] = {
        {3, {}, 1, 1, {kA}, {}},                  // only the a offset is readable; its section lies past the end
        {10, {}, 2, 5, {kA, kB}, {}},             // both offsets readable, both sections past the end
        {52, {}, 2, 26, {kA, kB}, {}},            // the table alone
        {56, {}, 2, 26, {kB}, {{kA, 0, true}}},   // inside the characters of apple
        {59, {}, 2, 26, {kB}, {{kA, 0, true}}},   // inside the number of apple
        {60, {{"apple", 3}}, 3, 26, {kB}, {{kA, 1, false}}},  // apple whole, nothing after it
        {64, {{"apple", 3}}, 3, 26, {kB}, {{kA, 1, true}}},   // inside the number of axe
        {71, {{"apple", 3}, {"axe", 7}, {"bag", 9}}, 5, 26, {}, {{kB, 1, false}}},  // no final 0
    };
    for (const CutCase& c : cases) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size));
        Decoded d = Decode(cut);
        EXPECT_EQ(Entries(d.words), c.entries) << "cut at " << c.size;
        EXPECT_EQ(d.count, c.count) << "cut at " << c.size;
        ExpectWellFormedLists(d.words);
        std::vector<int> withoutOffset;
        for (int letter = c.firstWithoutOffset; letter < 26; ++letter) withoutOffset.push_back(letter);
        EXPECT_EQ(d.facts.lettersWithoutOffset, withoutOffset) << "cut at " << c.size;
        EXPECT_EQ(d.facts.lettersPastEnd, c.pastEnd) << "cut at " << c.size;
        EXPECT_EQ(d.facts.cutSections, c.cut) << "cut at " << c.size;
        EXPECT_EQ(d.facts.bytes, c.size);
        EXPECT_FALSE(d.facts.full);
    }
}

TEST(DecodeDictionaryTest, TheEntriesStopAt64000Bytes) {
    // 300 words of 120 characters under a, 300 under b, one under c. Each
    // entry takes 124 bytes: a needs 37201 bytes with its end byte, which
    // leaves room for 216 entries of b and its end byte (63986 bytes); c
    // then gets no list.
    auto longWords = [](char letter) {
        std::vector<TokWord> list;
        for (int k = 0; k < 300; ++k) {
            std::string text(118, letter);
            text += static_cast<char>('a' + k / 26);
            text += static_cast<char>('a' + k % 26);
            list.push_back({text, static_cast<std::uint16_t>(k + 2)});
        }
        return list;
    };
    std::vector<TokWord> all = longWords('a');
    for (const TokWord& w : longWords('b')) all.push_back(w);
    all.push_back({"cab", 5});
    Decoded d = Decode(EncodeWordsTok(all));
    ExpectWellFormedLists(d.words);
    EXPECT_EQ(d.words.dictionaryBuffer.size(), 63986u);
    std::vector<Entry> entries = Entries(d.words);
    ASSERT_EQ(entries.size(), 516u);
    EXPECT_EQ(entries[299], (Entry{all[299].text, all[299].number}));
    EXPECT_EQ(entries[515], (Entry{all[515].text, all[515].number}));
    EXPECT_TRUE(d.words.letterLists['b' - 'a']);
    EXPECT_FALSE(d.words.letterLists['c' - 'a']);
    EXPECT_EQ(d.count, 516u + 2u);
    // The first word of b without room, and the later letters with it.
    EXPECT_EQ(d.facts.full, (WordsTokFacts::Full{kB, 217}));
}

TEST(DictionarySearchTest, SearchesGoInLetterOrderThenFileOrder) {
    Decoded d = Decode(EncodeWordsTok({{"box", 5}, {"bag", 9}, {"axe", 9}, {"apple", 0}, {"cab", 5}}));
    const Dictionary& words = d.words;
    EXPECT_EQ(FindWordText(words, 5), "box");
    EXPECT_EQ(FindWordText(words, 9), "axe");  // a comes before b, whatever the order given
    EXPECT_EQ(FindWordText(words, 0), "apple");
    EXPECT_EQ(FindWordText(words, 4), "^");
    EXPECT_EQ(FindWordText(words, 0x10005), "^");  // the whole number counts
    EXPECT_EQ(FindWordNumber(words, "cab"), 5);
    EXPECT_EQ(FindWordNumber(words, "ca"), 0);
    EXPECT_EQ(FindWordNumber(words, "cabs"), 0);
    EXPECT_EQ(FindWordNumber(words, "Cab"), 0);
}

TEST(DictionarySearchTest, RemovingANumberKeepsTheTextsAndHidesTheirLaterCopies) {
    Decoded d = Decode(EncodeWordsTok({{"key", 3}, {"keyhole", 3}, {"lock", 4}, {"key", 8}}));
    Dictionary& words = d.words;
    RemoveWordNumber(words, 3);
    EXPECT_EQ(Entries(words), (std::vector<Entry>{{"key", 0}, {"keyhole", 0}, {"key", 8}, {"lock", 4}}));
    EXPECT_EQ(FindWordText(words, 3), "^");
    EXPECT_EQ(FindWordText(words, 8), "key");
    // Only the first entry of a text counts, and its number is gone now.
    EXPECT_EQ(FindWordNumber(words, "key"), 0);
    RemoveWordNumber(words, 0);
    EXPECT_EQ(FindWordNumber(words, "lock"), 4);
}

// Searches and removals on random dictionaries of few letters, so that
// texts repeat and removals zero the first entry of a text: every result
// and every buffer after a removal must be what was saved from an earlier
// build, whose hash-table index agreed with these walks on every round.
TEST(DictionarySearchTest, RandomDictionariesGiveTheSavedResults) {
    std::mt19937 random(99);
    const std::string letters = "abk";
    auto randomText = [&] {
        std::string text(1 + random() % 3, 'a');
        for (char& c : text) c = letters[random() % letters.size()];
        return text;
    };
    std::vector<std::string> results;
    for (int round = 0; round < 200; ++round) {
        std::vector<TokWord> tok;
        for (int n = static_cast<int>(random() % 40); n > 0; --n)
            tok.push_back({randomText(), static_cast<std::uint16_t>(random() % 12)});
        Decoded d = Decode(EncodeWordsTok(tok));
        testsupport::Digest digest;
        for (int step = 0; step < 30; ++step) {
            if (random() % 3 == 0) {
                RemoveWordNumber(d.words, static_cast<std::uint16_t>(random() % 12));
                digest.add(d.words.dictionaryBuffer);
            } else {
                digest.add(static_cast<std::uint64_t>(FindWordNumber(d.words, randomText())));
            }
        }
        results.push_back(digest.hex());
    }
    testsupport::ExpectSavedResults("dictionary-random-searches.txt", results);
}

// The index must answer every search and make every removal exactly as
// the walks do, also after removals have zeroed the first entry of a text.
TEST(DictionaryIndexTest, AgreesWithTheWalksOnRandomDictionaries) {
    std::mt19937 random(99);
    const std::string letters = "abk";
    auto randomText = [&] {
        std::string text(1 + random() % 3, 'a');
        for (char& c : text) c = letters[random() % letters.size()];
        return text;
    };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::vector<TokWord> tok;
        for (int n = static_cast<int>(random() % 40); n > 0; --n)
            tok.push_back({randomText(), static_cast<std::uint16_t>(random() % 12)});
        Decoded walked = Decode(EncodeWordsTok(tok));
        Dictionary indexed = walked.words;
        DictionaryIndex index(indexed);
        for (int step = 0; step < 30; ++step) {
            if (random() % 3 == 0) {
                const auto number = static_cast<std::uint16_t>(random() % 12);
                RemoveWordNumber(walked.words, number);
                index.removeWordNumber(number);
                ASSERT_EQ(walked.words.dictionaryBuffer, indexed.dictionaryBuffer) << "removing " << number;
            } else {
                const std::string text = randomText();
                ASSERT_EQ(FindWordNumber(walked.words, text), index.findWordNumber(text)) << text;
            }
        }
    }
}

// Numbers are compared in 13 bits by the text search and the removal; a
// dictionary buffer made by hand can carry the bits above.
TEST(DictionarySearchTest, NumbersCountInThirteenBits) {
    for (bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "index" : "walks");
        Dictionary words;
        for (const Entry& entry : std::vector<Entry>{{"key", 0x2005}, {"kit", 0x0005}, {"key", 0x0006}}) {
            words.dictionaryBuffer.push_back(static_cast<std::uint8_t>(entry.first.size() + 4));
            words.dictionaryBuffer.push_back(static_cast<std::uint8_t>(entry.second & 0xFF));
            words.dictionaryBuffer.push_back(static_cast<std::uint8_t>(entry.second >> 8));
            words.dictionaryBuffer.insert(words.dictionaryBuffer.end(), entry.first.begin(), entry.first.end());
            words.dictionaryBuffer.push_back(0);
        }
        words.dictionaryBuffer.push_back(0);
        words.letterLists['k' - 'a'] = 0;
        DictionaryIndex index(words);
        auto find = [&](std::string_view text) {
            return indexed ? index.findWordNumber(text) : FindWordNumber(words, text);
        };
        EXPECT_EQ(find("key"), 5);  // 0x2005, the first entry with the text
        if (indexed)
            index.removeWordNumber(5);
        else
            RemoveWordNumber(words, 5);
        EXPECT_EQ(Entries(words), (std::vector<Entry>{{"key", 0}, {"kit", 0}, {"key", 6}}));
        EXPECT_EQ(find("key"), 0);
        EXPECT_EQ(find("ke"), 0);
    }
}

}  // namespace
}  // namespace zemra
