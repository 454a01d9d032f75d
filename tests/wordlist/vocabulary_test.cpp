#include "wordlist/vocabulary.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/savedresults.h"
#include "wordlist/wordbytes.h"

namespace zemra {
namespace {

using wordtest::Bytes;
using wordtest::Concat;
using wordtest::VocabularyRecord;

const Bytes kEnd = {0};

struct LookupCase {
    const char* word;
    std::int32_t expected;
};

TEST(LookupVocabularyTest, MatchesTheWholeWordOrThePartBeforeASpace) {
    const Bytes vocabulary =
        Concat({VocabularyRecord("look", 0x0180), VocabularyRecord("lie down", 0x0081), VocabularyRecord("lie", 0x0002),
                VocabularyRecord("zero", 0x0000), VocabularyRecord("look", 0x0005), kEnd});
    const LookupCase cases[] = {
        {"look", 0x0180},     // the first of two records with the same text
        {"look at", 0x0180},  // the part before the space
        {"loo", -1},          // a word shorter than the record text
        {"looks", -1},        // a record text that is only the start of a word
        {"looked", -1},
        {"lie down", 0x0081},  // a record with a space in its text
        {"lie", 0x0002},
        {"lies", -1},
        {"lie down now", 0x0081},
        {"zero", 0},   // a value of 0 is a match, distinct from -1
        {"Look", -1},  // case matters
        {"", -1},
        {" look", -1},
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(LookupVocabulary(c.word, vocabulary), c.expected) << "word \"" << c.word << "\"";
    }
}

TEST(LookupVocabularyTest, AnEndMarkerAloneOrNothingAtAllMatchesNoWord) {
    for (const Bytes& vocabulary : {Bytes{0}, Bytes{}}) {
        EXPECT_EQ(LookupVocabulary("look", vocabulary), -1);
        EXPECT_EQ(LookupVocabulary("", vocabulary), -1);
    }
}

TEST(LookupVocabularyTest, RecordsAfterTheEndMarkerAreNotRead) {
    const Bytes vocabulary = Concat({VocabularyRecord("door", 1), kEnd, VocabularyRecord("key", 2), kEnd});
    EXPECT_EQ(LookupVocabulary("door", vocabulary), 1);
    EXPECT_EQ(LookupVocabulary("key", vocabulary), -1);
}

TEST(LookupVocabularyTest, TheSkipCountAloneFindsTheNextRecord) {
    // The padding of the first record holds what would read as a record
    // "key"; it is never examined, and the record after the padding is found.
    const Bytes fakeRecord = VocabularyRecord("key", 7);
    const Bytes vocabulary = Concat({VocabularyRecord("door", 1, fakeRecord), VocabularyRecord("keyhole", 3), kEnd});
    EXPECT_EQ(LookupVocabulary("key", vocabulary), -1);
    EXPECT_EQ(LookupVocabulary("keyhole", vocabulary), 3);
    EXPECT_EQ(LookupVocabulary("door", vocabulary), 1);
}

TEST(LookupVocabularyTest, TheWalkStopsAtTheEndOfTheLoadedBytes) {
    // No end marker: a match inside the bytes still counts, every other
    // word yields -1. The vectors are exactly as long as their bytes, so a
    // read past the end shows under the address sanitizer.
    const Bytes unterminated = Concat({VocabularyRecord("door", 1), VocabularyRecord("key", 2)});
    EXPECT_EQ(LookupVocabulary("key", unterminated), 2);
    EXPECT_EQ(LookupVocabulary("rope", unterminated), -1);

    // The last record's text runs past the end: it cannot match.
    Bytes cutText = Concat({VocabularyRecord("door", 1), VocabularyRecord("keyhole", 2)});
    cutText.resize(cutText.size() - 3);  // "keyho", no zero byte
    EXPECT_EQ(LookupVocabulary("keyh", cutText), -1);
    EXPECT_EQ(LookupVocabulary("keyhole", cutText), -1);
    EXPECT_EQ(LookupVocabulary("door", cutText), 1);

    // A skip count that points past the end, and a record cut inside its value.
    const Bytes farSkip = {0xF0, 0x01, 0x00, 'a', 0};
    EXPECT_EQ(LookupVocabulary("a", farSkip), 1);
    EXPECT_EQ(LookupVocabulary("b", farSkip), -1);
    const Bytes cutValue = Concat({VocabularyRecord("door", 1), Bytes{0x05, 0x02}});
    EXPECT_EQ(LookupVocabulary("key", cutValue), -1);
}

TEST(LookupVocabularyTest, ATextThatRunsPastItsRecordIsComparedToItsZero) {
    // Skip count 3 for a 4-letter text: the text's zero lies in the next
    // record. The comparison follows the text; the walk follows the skip count.
    const Bytes vocabulary = {0x03, 0x09, 0x00, 'l', 'o', 'o', 'k', 0, 0};
    EXPECT_EQ(LookupVocabulary("look", vocabulary), 9);
    // The walk goes on at byte 4 ('o'), a record with an empty text that
    // "lo" does not match, and its skip count 0x6F leads past the end.
    EXPECT_EQ(LookupVocabulary("lo", vocabulary), -1);
}

TEST(FindVocabularyFaultTest, TellsAFileTheWalkCannotFinish) {
    const Bytes look = VocabularyRecord("look", 0x0080);
    struct Case {
        const char* what;
        Bytes file;
        std::string fault;
    };
    const Case cases[] = {
        {"an end marker alone", kEnd, ""},
        {"records and their end marker", Concat({look, look, kEnd}), ""},
        {"bytes after the end marker, never read", Concat({look, kEnd, Bytes{7, 1, 2}}), ""},
        {"no bytes at all", {}, "it has no end marker (the file ends after 0 records)"},
        {"records without an end marker", Concat({look, look}), "it has no end marker (the file ends after 2 records)"},
        {"a last record longer than the file", Concat({look, Bytes{9, 0x80, 0, 'a'}}),
         "record 2 runs past the end of the file"},
        {"a last record one byte short", Concat({look, Bytes(look.begin(), look.end() - 1)}),
         "record 2 runs past the end of the file"},
    };
    for (const Case& c : cases) EXPECT_EQ(FindVocabularyFault(c.file), c.fault) << c.what;
}

// Lookups in random files of few letters and spaces, so that texts repeat
// and words match at several spaces, with records whose skip counts land
// inside other records, and files cut anywhere: every result must be what
// was saved from an earlier build, whose index of the records agreed with
// this walk on every round.
// The index, which the word list uses, answers as the walk does.
TEST(LookupVocabularyTest, RandomFilesGiveTheSavedResultsAndTheIndexAgrees) {
    std::mt19937 random(31337);
    auto randomText = [&](std::size_t longest) {
        std::string text(random() % (longest + 1), 'a');
        for (char& c : text) c = "ab  "[random() % 4];
        return text;
    };
    std::vector<std::string> results;
    for (int round = 0; round < 300; ++round) {
        Bytes file;
        for (int n = static_cast<int>(random() % 12); n > 0; --n) {
            const std::string text = randomText(4);
            Bytes extra(random() % 4 == 0 ? random() % 3 : 0, 0x61);
            Bytes record = VocabularyRecord(text, static_cast<std::uint16_t>(random() % 4 * 0x60), extra);
            if (random() % 6 == 0) record[0] = static_cast<std::uint8_t>(random() % (record[0] + 1));  // short skip
            file.insert(file.end(), record.begin(), record.end());
        }
        if (random() % 3 != 0) file.push_back(0);
        if (random() % 4 == 0 && !file.empty()) file.resize(random() % file.size());
        testsupport::Digest digest;
        const VocabularyIndex index(file);
        for (int word = 0; word < 40; ++word) {
            const std::string text = randomText(7);
            const std::int32_t value = LookupVocabulary(text.c_str(), file);
            EXPECT_EQ(index.lookup(text), value) << "round " << round << ", word \"" << text << "\"";
            digest.add(static_cast<std::uint64_t>(value));
        }
        results.push_back(digest.hex());
    }
    testsupport::ExpectSavedResults("vocabulary-random-lookups.txt", results);
}

}  // namespace
}  // namespace zemra
