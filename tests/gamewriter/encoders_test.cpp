// WORDS.TOK, OBJECT and logic data as the writer lays them out, checked
// byte for byte where the layout is the point and read back through the
// readers where agreement is.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "agiread/gamefiles.h"
#include "agiread/objects.h"
#include "agiread/profiles.h"
#include "agiread/textcrypt.h"
#include "gamewriter/gamewriter.h"
#include "support/tempdir.h"
#include "wordlist/wordlist.h"

namespace zemra::gamewriter {
namespace {

using testsupport::TempDir;

// ---- WORDS.TOK ------------------------------------------------------------

TEST(EncodeWordsTok, WritesLetterOffsetsSharedPrefixesAndWordNumbers) {
    // The words are given out of letter order, and "key" twice with different numbers. Sections
    // follow the alphabet, while words within a section keep the order given, so the second "key"
    // comes after "keyhole".
    Bytes tok = EncodeWordsTok({{"key", 6}, {"keyhole", 7}, {"key", 0x0108}, {"bag", 2}});
    // 26 offsets of two bytes, high byte first. A letter without words keeps 0.
    Bytes expected(52, 0);
    // The entry of a letter is at twice its place in the alphabet, so b is at 2 and k at 20. The
    // section of b takes 7 bytes, from 52 to 58, which puts k at 59.
    expected[2] = 0x00, expected[3] = 0x34;   // b at 52
    expected[20] = 0x00, expected[21] = 0x3B;  // k at 59
    // An entry is the count of characters shared with the word before, the remaining characters
    // XORed with 0x7F, and the number, high byte first. The last character also has bit 7 set: g
    // is 0x67, becomes 0x18 and is stored as 0x98. The second "key" shares only 2 characters
    // although all 3 match, because its last character must be written to carry that bit.
    Bytes sections = {
        0x00, 0x1D, 0x1E, 0x98, 0x00, 0x02, 0x00,        // "bag" 2, section end
        0x00, 0x14, 0x1A, 0x86, 0x00, 0x06,              // "key" 6
        0x03, 0x17, 0x10, 0x13, 0x9A, 0x00, 0x07,        // shares "key", "hole" 7
        0x02, 0x86, 0x01, 0x08,                          // shares "ke", "y" 0x108
        0x00,
    };
    expected.insert(expected.end(), sections.begin(), sections.end());
    EXPECT_EQ(tok, expected);
}

// The table is written even when there is nothing to point to, so the size stays 52.
TEST(EncodeWordsTok, NoWordsGivesAnEmptyLetterTable) { EXPECT_EQ(EncodeWordsTok({}), Bytes(52, 0)); }

TEST(EncodeWordsTok, RefusesWordsItCannotSpell) {
    const std::vector<std::vector<Word>> refused = {
        {{"Apple", 3}},                       // no section outside a to z
        {{"9lives", 3}},
        {{"", 3}},
        {{std::string(128, 'x'), 3}},         // longer than the readers' word buffer
        {{"caf\xe9", 3}},                     // bit 7 marks a word's last character
        {{"in", 3}, {"i", 4}},                // a shared count of 0 would end the section
        {{"i", 4}, {"i", 5}},
    };
    for (const auto& words : refused) {
        // WriteGameFolder relies on the exception type as well, since its own tests expect the
        // same one for a bad word.
        EXPECT_THROW(EncodeWordsTok(words), std::invalid_argument) << words.back().text;
    }
    // The other side of the limits: "i" before "in" works because "in" shares one character, and
    // 127 characters still fit.
    EXPECT_NO_THROW(EncodeWordsTok({{"i", 4}, {"in", 3}, {std::string(127, 'x'), 3}}));
}

// The dictionary read back by the word list: texts that share a prefix
// with the word before, in both directions, come back whole.
TEST(EncodeWordsTok, ReadsBackThroughTheWordList) {
    TempDir dir;
    Game game;
    // "key" after "keyhole" shortens the shared prefix and "keys" after "key" lengthens it again,
    // so a reader that keeps stale characters would return a wrong text.
    game.words = {{"look", 2}, {"bag", 3}, {"keyhole", 7}, {"key", 8}, {"keys", 9},
                  {"zap", 10}, {"a", 0}, {"an", 0}, {"anyword", 1}, {"rol", 9999}};
    WriteGameFolder(game, dir.path());

    GameSpec spec{ProfileAt(1), "", "t", dir.folder()};
    Dictionary dictionary;
    WordTextBuffer buffer{};
    WordsTokFacts facts;
    DecodeDictionary(LoadWholeFile(spec, "words.tok"), dictionary, buffer, facts);
    std::optional<std::vector<WordRecord>> list = BuildWordList(dictionary);
    ASSERT_TRUE(list.has_value());
    std::vector<std::pair<std::uint16_t, std::string>> records;
    for (const WordRecord& record : *list) {
        // A record with number 0 marks the end of the list, so whatever is stored after it is not
        // compared.
        if (record.number == 0) break;
        records.emplace_back(record.number, record.text);
    }
    // The result is alphabetical and not in the order written. The words numbered 0, 1 and 9999,
    // which are "a", "an", "anyword" and "rol", do not appear in it.
    EXPECT_EQ(records, (std::vector<std::pair<std::uint16_t, std::string>>{
                           {3, "bag"}, {8, "key"}, {7, "keyhole"}, {9, "keys"}, {2, "look"}, {10, "zap"}}));
}

// ---- OBJECT ---------------------------------------------------------------

TEST(EncodeObjectFile, LaysOutNamePositionsFromTheEndOfTheFirstEntry) {
    std::vector<InventoryObject> objects = {{"?", 0}, {"key", 5}};
    // Two entries of 3 bytes give the length 6, and the names start right behind them. Positions
    // count from byte 3, so "?" is at 6 and, after its two bytes, "key" is at 8.
    EXPECT_EQ(EncodeObjectFile(objects, false, false),
              (Bytes{0x06, 0x00, 0x10, 0x06, 0x00, 0x00, 0x08, 0x00, 0x05, '?', 0, 'k', 'e', 'y', 0}));
    // The wide form pads the header and each entry to 4 bytes. The table grows to 8 bytes,
    // positions count from byte 4, and the names move to 8 and 10.
    EXPECT_EQ(EncodeObjectFile(objects, true, false),
              (Bytes{0x08, 0x00, 0x10, 0x00, 0x08, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x05, 0x00,  //
                     '?', 0, 'k', 'e', 'y', 0}));
}

TEST(EncodeObjectFile, EncryptsTheWholeFileFromItsFirstByte) {
    std::vector<InventoryObject> objects = {{"lamp", 1}, {"sword", 255}};
    Bytes plain = EncodeObjectFile(objects, false, false);
    Bytes stored = EncodeObjectFile(objects, false, true);
    ASSERT_EQ(stored.size(), plain.size());
    // Decrypts in place from byte 0, header included. Starting after the header would put the key
    // out of step with the data.
    DecryptText(stored.data(), stored.data() + stored.size());
    EXPECT_EQ(stored, plain);
}

// The flags have to suit the row, because the reader is given only the profile and the folder and
// is not told how the file was written.
struct ObjectCase {
    int profileRow;
    bool wide;
    bool encrypt;
    friend void PrintTo(const ObjectCase& c, std::ostream* out) {
        *out << "profile " << c.profileRow << (c.wide ? ", wide" : "") << (c.encrypt ? ", encrypted" : ", plain");
    }
};

// Holds no state, so each case writes into a temporary folder of its own.
class ObjectReadBack : public testing::TestWithParam<ObjectCase> {};

TEST_P(ObjectReadBack, ReadsNamesAndRooms) {
    const ObjectCase& c = GetParam();
    TempDir dir;
    Game game;
    // The major version comes from the profile, so that the files are named the way the reader of
    // that profile looks for them.
    game.major = ProfileAt(c.profileRow)->major;
    game.wideObjects = c.wide;
    game.encryptObject = c.encrypt;
    game.objects = {{"?", 0}, {"brass key", 1}, {"", 7}, {"gold coin", 255}};
    WriteGameFolder(game, dir.path());

    GameSpec spec{ProfileAt(c.profileRow), "", "t", dir.folder()};
    GameData resources;
    ReadObjectFile(spec, resources);
    std::string names(resources.inventoryNames.begin(), resources.inventoryNames.end());
    // The length is given because the names contain their own zero terminators. The empty third
    // name is one zero byte, which makes 23 in all.
    EXPECT_EQ(names, std::string("?\0brass key\0\0gold coin\0", 23));
    // Each position is the one before plus the name and its zero: 0, then 2 after "?", 12 after
    // "brass key" and 13 after the empty name.
    const std::vector<std::int32_t> positions = {0, 2, 12, 13};
    const std::vector<std::uint8_t> rooms = {0, 1, 7, 255};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_EQ(resources.inventoryNamePtrs[i], positions[i]) << i;
        EXPECT_EQ(resources.inventoryRooms[i], rooms[i]) << i;
    }
    // Four objects fill entries 0 to 3, so the next one must stay unset and not point at the end
    // of the names.
    EXPECT_FALSE(resources.inventoryNamePtrs[4].has_value());
}

// Both entry widths appear encrypted and in clear, over rows of both major versions.
INSTANTIATE_TEST_SUITE_P(Forms, ObjectReadBack,
                         testing::Values(ObjectCase{1, false, true}, ObjectCase{1, false, false},
                                         ObjectCase{2, true, true}, ObjectCase{5, true, false},
                                         ObjectCase{4, false, false}));

TEST(EncodeObjectFile, AnEncryptedFileWithoutObjectsReadsBackEmpty) {
    TempDir dir;
    Game game;
    WriteGameFolder(game, dir.path());
    GameSpec spec{ProfileAt(1), "", "t", dir.folder()};
    GameData resources;
    ReadObjectFile(spec, resources);
    // A file without objects is valid input: the reader leaves names and pointers empty and does
    // not throw.
    EXPECT_TRUE(resources.inventoryNames.empty());
    EXPECT_FALSE(resources.inventoryNamePtrs[0].has_value());
}

// ---- Logic data -------------------------------------------------------------

TEST(LogicBuilder, BuildsCodeThenTheMessageSection) {
    Bytes logic = LogicBuilder()
                      .said({2, 0x0103})
                      .call(5)
                      .callV(30)
                      .assignN(30, 4)
                      .command(101, {1})
                      .ifSaid({7}, {0x65, 0x02})
                      .returns()
                      .message("Hi")
                      .message("")
                      .build();
    // The code length of 30 leaves out its own two bytes. Offsets in the message section count
    // from the text end field: 2 bytes for that field and 4 for two offsets put "Hi" at 6, the
    // empty message at 9 and the end at 10.
    Bytes expected = {
        30, 0,                                                  // code length
        0xFF, 0x0E, 2, 0x02, 0x00, 0x03, 0x01, 0xFF, 0x00, 0x00,  // if (said(2, 0x103)) {}
        0x16, 5, 0x17, 30, 0x03, 30, 4, 101, 1,
        0xFF, 0x0E, 1, 0x07, 0x00, 0xFF, 0x02, 0x00, 0x65, 0x02,  // if (said(7)) { print(2) }
        0x00,                                                   // return
        2, 10, 0, 6, 0, 9, 0,                                   // count, text end, offsets
        'H', 'i', 0, 0,
    };
    EXPECT_EQ(logic, expected);
}

TEST(LogicBuilder, ALogicWithoutMessagesKeepsTheTextEndField) {
    // With no messages the text end is 2, just the size of the field itself.
    EXPECT_EQ(LogicBuilder().returns().build(), (Bytes{1, 0, 0x00, 0, 2, 0}));
}

TEST(EncryptLogicMessages, EncryptsOnlyTheTextAndTheReadersDecryptIt) {
    Bytes clear = LogicBuilder().call(3).returns().message("Hello").message("there").build();
    Bytes stored = EncryptLogicMessages(clear);
    ASSERT_EQ(stored.size(), clear.size());
    // This comes to 12. The 3 is the code: two bytes for the call and one for the return.
    const std::size_t textStart = 2 + 3 + 1 + 2 + 4;  // length, code, count, text end, two offsets
    for (std::size_t i = 0; i < clear.size(); ++i) {
        if (i < textStart) {
            EXPECT_EQ(stored[i], clear[i]) << i;
        } else {
            EXPECT_NE(stored[i], clear[i]) << i;  // no key byte is 0
        }
    }
    // The key starts at the first character of the text and not at the start of the logic.
    EXPECT_EQ(stored[textStart], 'H' ^ 'A');
    // Takes the whole logic and not just the text, so the reader has to find the same start from
    // the code length and the message count.
    DecryptLogicText(stored.data(), stored.size());
    EXPECT_EQ(stored, clear);
}

TEST(EncryptLogicMessages, LeavesDataWithoutTextAsItIs) {
    // Each entry stops the search for the text at a different field, and the data must come back
    // untouched and without an exception.
    const std::vector<Bytes> unchanged = {
        {},
        {5},
        LogicBuilder().returns().build(),  // no messages
        {9, 0, 1, 2},                      // code length past the end
        {0, 0, 1, 4},                      // text end field cut off
    };
    for (const Bytes& data : unchanged) EXPECT_EQ(EncryptLogicMessages(data), data);
}

TEST(EncryptLogicMessages, StopsAtTheEndOfDataWhoseTextEndRunsPast) {
    Bytes data = {0, 0, 1, 0x40, 0, 4, 0, 'a', 'b'};  // text end 64 bytes on
    Bytes stored = EncryptLogicMessages(data);
    // The text starts at byte 7, after the one offset, and only two bytes of it exist. Both are
    // encrypted and the result does not grow towards the claimed end.
    EXPECT_EQ(stored, (Bytes{0, 0, 1, 0x40, 0, 4, 0, 'a' ^ 'A', 'b' ^ 'v'}));
}

}  // namespace
}  // namespace zemra::gamewriter
