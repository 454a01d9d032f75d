/*
 * Checks both directions between the vocabulary text, with one value, tab and word on a line, and
 * the packed bytes that LookupVocabulary searches. The compile tests hand literal strings to
 * CompileVocabularyText and compare its bytes, record count, errors or notes; some pass the bytes
 * on to LookupVocabulary, which holds writer and reader to one layout. ListVocabularyFile closes
 * the circle: its text must compile back to the same bytes, and damaged bytes must stop it with
 * the records read so far. The tests share no state, but the last one reads data/vocab.txt from
 * the source tree.
 */
#include "cli/vocabtext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "wordlist/vocabulary.h"

namespace zemra {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(VocabularyText, CompilesRecordsAsTheLookupWalksThem) {
    // The input mixes what a line may look like: comments, empty and blank lines, a CRLF ending, a
    // value with or without 0x in either case, and spaces around the value. Only four of the seven
    // lines are records.
    VocabularyCompileResult result = CompileVocabularyText(
        "# comment\n"
        "0x0080\tlook\n"
        "\n"
        "   \n"
        "180\tlie down\r\n"
        "0X7fFf\tlook\n"
        "  0x0  \tzero\n");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    EXPECT_EQ(result.records, 4u);
    // A record is a skip count, the value with its low byte first, the text and a zero byte. The
    // count covers all that follows it: "lie down" has 8 characters, so 8 + 2 + 1 = 11, and 0x180
    // is stored as 0x80, 0x01. A count of 0 ends the file.
    const Bytes expected = {7, 0x80, 0x00, 'l', 'o', 'o', 'k', 0,                        //
                            11, 0x80, 0x01, 'l', 'i', 'e', ' ', 'd', 'o', 'w', 'n', 0,  //
                            7, 0xFF, 0x7F, 'l', 'o', 'o', 'k', 0,                        //
                            7, 0x00, 0x00, 'z', 'e', 'r', 'o', 0,                        //
                            0};
    EXPECT_EQ(result.bytes, expected);
    // The real lookup reads what was compiled: the first record wins, a
    // value of 0 is found, and a record matches the part before a space.
    EXPECT_EQ(LookupVocabulary("look", result.bytes), 0x80);
    // No record reads "look at", so the lookup falls back to "look". It gives 0x80 and not 0x7FFF
    // because the walk stops at the earlier of the two "look" records.
    EXPECT_EQ(LookupVocabulary("look at", result.bytes), 0x80);
    EXPECT_EQ(LookupVocabulary("lie down", result.bytes), 0x180);
    EXPECT_EQ(LookupVocabulary("zero", result.bytes), 0);
    // The fallback shortens the typed words, never the record: "lie" does not match "lie down".
    // The answer for no match is -1, which keeps it apart from the valid value 0 of "zero".
    EXPECT_EQ(LookupVocabulary("lie", result.bytes), -1);
}

TEST(VocabularyText, EmptyTextGivesOnlyTheEndMarker) {
    EXPECT_EQ(CompileVocabularyText("").bytes, Bytes{0});
    EXPECT_EQ(CompileVocabularyText("# nothing\n\n").bytes, Bytes{0});
}

TEST(VocabularyText, ErrorsNameTheirLine) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Four hexadecimal digits are the limit because a record has two bytes for the value. So
    // 0x10000 and 12345 fail on their length, and "0x" fails because no digit follows the prefix.
    const Case cases[] = {
        {"look", "no tab"},
        {"\tlook", "no value"},
        {"0x\tlook", "not a hexadecimal number"},
        {"0x10000\tlook", "not a hexadecimal number"},
        {"12345\tlook", "not a hexadecimal number"},
        {"0xg0\tlook", "not a hexadecimal number"},
        {"-1\tlook", "not a hexadecimal number"},
        {"80\tlook\there", "holds a tab"},
        {"80\tlo\rok", "carriage return"},
    };
    for (const Case& c : cases) {
        // The bad line comes third, after a good record and a comment, so the number in the
        // message must count lines of the text and not records.
        VocabularyCompileResult result = CompileVocabularyText(std::string("0x80\tfine\n# c\n") + c.line + "\n");
        ASSERT_EQ(result.errors.size(), 1u) << c.line;
        EXPECT_EQ(result.errors[0].rfind("line 3: ", 0), 0u) << result.errors[0];
        EXPECT_NE(result.errors[0].find(c.error), std::string::npos) << result.errors[0];
    }
    // The length 9 is given because the text holds a zero byte; without it std::string would stop
    // after "ze" and the case would test a different input.
    VocabularyCompileResult zero = CompileVocabularyText(std::string("80\tze\0ro\n", 9));
    ASSERT_EQ(zero.errors.size(), 1u);
    EXPECT_NE(zero.errors[0].find("zero byte"), std::string::npos);
    // Every bad line is reported, not only the first.
    EXPECT_EQ(CompileVocabularyText("x\ny\n80\tok\nz\n").errors.size(), 3u);
}

// The text in UTF-16, code unit by code unit, after its byte-order mark.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Each unit is split by arithmetic, so the result does not depend on the byte order of the
    // machine running the test. U+00E9 gives E9 00 in little endian and 00 E9 in big endian.
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Windows editors save text with a byte-order mark, or in UTF-16: each
// gives the same file as plain UTF-8, the UTF-16 turned into UTF-8.
TEST(VocabularyText, EveryEncodingWindowsEditorsSaveGivesTheSameFile) {
    // The two literals must spell the same text. The last character lies outside the 16-bit range:
    // four bytes in UTF-8, a surrogate pair in UTF-16, so the conversion has to join two units
    // into one character.
    const std::string utf8 = "# verbs\r\n0x0080\tlook\r\n80\t\xC3\xA9t\xC3\xA9\r\n0\tsmile \xF0\x9F\x98\x80\r\n";
    const std::u16string utf16 = u"# verbs\r\n0x0080\tlook\r\n80\t\u00E9t\u00E9\r\n0\tsmile \U0001F600\r\n";
    const VocabularyCompileResult plain = CompileVocabularyText(utf8);
    ASSERT_TRUE(plain.errors.empty()) << plain.errors.front();
    ASSERT_EQ(plain.records, 3u);
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8},
        {"UTF-16 little endian", Utf16(utf16, false)},
        {"UTF-16 big endian", Utf16(utf16, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VocabularyCompileResult result = CompileVocabularyText(c.text);
        ASSERT_TRUE(result.errors.empty()) << result.errors.front();
        EXPECT_EQ(result.bytes, plain.bytes);
        // Two of the three records hold characters beyond ASCII, so there are notes to compare,
        // and their line numbers and quoted characters must not depend on the encoding either.
        EXPECT_EQ(result.notes, plain.notes);
    }
    // A mark alone is an empty text.
    EXPECT_EQ(CompileVocabularyText("\xFF\xFE").bytes, Bytes{0});
}

// Dictionary words are 7-bit, so a text with any other character can never
// match; it is compiled all the same, with a note that shows the character.
TEST(VocabularyText, ATextNoDictionaryWordCanHoldGetsANote) {
    const VocabularyCompileResult result = CompileVocabularyText("80\tlook\n80\t\xC3\xA9t\xC3\xA9\n80\tcaf\xE9\n");
    ASSERT_TRUE(result.errors.empty());
    EXPECT_EQ(result.records, 3u);
    const std::string never = ", which no game's dictionary word can hold (their characters are 7-bit ASCII); the "
                              "record never matches";
    // The two notes quote differently: C3 A9 is valid UTF-8 and is shown as the character, while a
    // lone E9 is not and is shown as the escape \xE9.
    EXPECT_EQ(result.notes, (std::vector<std::string>{"line 2: the text \"\xC3\xA9t\xC3\xA9\" holds \"\xC3\xA9\"" + never,
                                                      "line 3: the text \"caf\\xE9\" holds \"\\xE9\"" + never}));
}

// What a message quotes of the text is UTF-8 with every byte that is not
// (and every control character) shown as \xNN: never the raw bytes.
TEST(VocabularyText, MessagesShowWhatTheyCannotTakeAsCharactersOrEscapes) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // Some literals are split in two because an escape would otherwise swallow the digits after
    // it: "\xBF" followed by 80 would read as one long hexadecimal escape. Surrogates are quoted
    // in the byte order of the file, so D83D in little endian appears as \x3D\xD8.
    const Case cases[] = {
        {"a byte-order mark in the middle of the text", "80\tok\n\xEF\xBB\xBF" "80\tlook\n",
         "line 2: value \"\xEF\xBB\xBF" "80\" is not a hexadecimal number of 1 to 4 digits"},
        {"bytes that are not UTF-8 and a control character", "\xFE\x01 80\tlook\n",
         "line 1: value \"\\xFE\\x01 80\" is not a hexadecimal number of 1 to 4 digits"},
        {"spaces where the tab belongs", "0x80  l\xC3\xB6k\n",
         "line 1: no tab between the value and the text in \"0x80  l\xC3\xB6k\""},
        {"a tab in the text", "80\tlook\there\n",
         "line 1: the text \"look\\x09here\" holds a tab (\\x09), which a record cannot hold"},
        {"a carriage return in the text", "80\tlo\rok\n",
         "line 1: the text \"lo\\x0Dok\" holds a carriage return (\\x0D), which a record cannot hold"},
        {"a zero byte in the text", std::string("80\tze\0ro\n", 9),
         "line 1: the text \"ze\\x00ro\" holds a zero byte (\\x00), which a record cannot hold"},
        {"a UTF-16 high surrogate without its pair", Utf16(u"80\tok\n80\t\xD83Dx\n", false),
         "line 2: the UTF-16 surrogate \\x3D\\xD8 has no pair, so it stands for no character"},
        {"a UTF-16 low surrogate alone", Utf16(u"80\t\xDE00\n", true),
         "line 1: the UTF-16 surrogate \\xDE\\x00 has no pair, so it stands for no character"},
        {"UTF-16 with an odd number of bytes", Utf16(u"80\tok\n", false) + "8",
         "line 2: the file ends inside a UTF-16 character (its last byte, \\x38, stands alone)"},
        {"UTF-16 saved without its mark", std::string("8\0" "0\0\t\0o\0k\0", 10),
         "line 1: the text looks like UTF-16 without a byte-order mark (it begins \\x38\\x00); save it as UTF-8, "
         "or as UTF-16 with a byte-order mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VocabularyCompileResult result = CompileVocabularyText(c.text);
        // The whole list is compared, so each input must give exactly this one message and no
        // follow-up errors from the same line.
        EXPECT_EQ(result.errors, std::vector<std::string>{c.error});
    }
}

TEST(VocabularyText, TextLengthLimitIsTheSkipCountByte) {
    // The skip count is one byte and counts 3 bytes besides the text, so the longest text is 255 -
    // 3 = 252 bytes. One more "w" makes the 253 that the error has to name.
    std::string longest(kMaxVocabularyTextLength, 'w');
    VocabularyCompileResult fits = CompileVocabularyText("80\t" + longest + "\n");
    ASSERT_TRUE(fits.errors.empty());
    EXPECT_EQ(fits.bytes[0], 255);
    EXPECT_EQ(LookupVocabulary(longest.c_str(), fits.bytes), 0x80);
    VocabularyCompileResult tooLong = CompileVocabularyText("80\t" + longest + "w\n");
    ASSERT_EQ(tooLong.errors.size(), 1u);
    EXPECT_NE(tooLong.errors[0].find("253 bytes"), std::string::npos) << tooLong.errors[0];
}

TEST(VocabularyText, ListGivesBackWhatCompiled) {
    // Already in the form the listing writes: 0x, four digits with capital letters, a tab and a
    // line feed. Any other spelling would compile to the same bytes but fail the exact text
    // comparison below. The last record has an empty text, which is allowed.
    const std::string text =
        "0x0080\tlook\n"
        "0x0000\tdoor\n"
        "0xFFFF\tpick up\n"
        "0x0180\t\xC3\xA9t\xC3\xA9\n"
        "0x0001\t\n";
    VocabularyCompileResult compiled = CompileVocabularyText(text);
    ASSERT_TRUE(compiled.errors.empty());
    VocabularyListResult listed = ListVocabularyFile(compiled.bytes);
    EXPECT_EQ(listed.error, "");
    EXPECT_TRUE(listed.notes.empty());
    EXPECT_EQ(listed.records, 5u);
    EXPECT_EQ(listed.text, text);
    EXPECT_EQ(CompileVocabularyText(listed.text).bytes, compiled.bytes);
}

TEST(VocabularyText, ListOfDamagedFiles) {
    struct Case {
        const char* label;
        Bytes bytes;
        std::size_t records;  // listed before the walk stopped
        const char* error;    // empty: the file is sound
        const char* note;     // empty: no note
    };
    // The counts can be checked by hand. In "record past the end" the first record takes bytes 0
    // to 4, so the second starts at 0x5, and its count of 9 needs more than the 4 bytes left. A
    // count of 2 is too short since the value and the zero byte alone need 3.
    const Case cases[] = {
        {"end marker only", {0}, 0, "", ""},
        {"empty file", {}, 0, "no end marker", ""},
        {"no end marker", {4, 1, 0, 'a', 0}, 1, "no end marker", ""},
        {"record past the end", {4, 1, 0, 'a', 0, 9, 1, 0, 'b', 0}, 1, "record 2 at 0x5 runs past the end", ""},
        {"text without its zero", {4, 1, 0, 'a', 'b', 0}, 0, "no zero byte ending its text", ""},
        {"skip count too small", {2, 1, 0, 0}, 0, "too short", ""},
        {"bytes after the text", {6, 1, 0, 'a', 0, 9, 9, 0}, 1, "", "carries 2 bytes after its text"},
        {"bytes after the end marker", {4, 1, 0, 'a', 0, 0, 7, 7}, 1, "", "2 bytes after the end marker"},
        {"a tab in a text", {5, 1, 0, 'a', '\t', 0, 0}, 0, "tab or line break", ""},
    };
    for (const Case& c : cases) {
        VocabularyListResult result = ListVocabularyFile(c.bytes);
        EXPECT_EQ(result.records, c.records) << c.label;
        // An empty expectation has to be compared for equality, because searching for an empty
        // string succeeds in every message.
        if (*c.error)
            EXPECT_NE(result.error.find(c.error), std::string::npos) << c.label << ": " << result.error;
        else
            EXPECT_EQ(result.error, "") << c.label;
        if (*c.note) {
            ASSERT_EQ(result.notes.size(), 1u) << c.label;
            EXPECT_NE(result.notes[0].find(c.note), std::string::npos) << c.label << ": " << result.notes[0];
        } else {
            EXPECT_TRUE(result.notes.empty()) << c.label;
        }
    }
}

// The bundled list compiles, and its verbs carry bit 7 while its nouns do not.
TEST(VocabularyText, BundledListCompiles) {
    // Binary mode hands the compiler the bytes as they are on disk, with no line ending translated
    // on the way.
    std::ifstream file(std::filesystem::path(ZEMRA_SOURCE_DIR) / "data" / "vocab.txt", std::ios::binary);
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    VocabularyCompileResult result = CompileVocabularyText(text.str());
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    // A range instead of an exact count lets words be added to or taken from the list without
    // touching this test.
    EXPECT_GE(result.records, 100u);
    EXPECT_LE(result.records, 200u);
    for (const char* verb : {"look", "get", "take", "open", "close", "talk"})
        EXPECT_EQ(LookupVocabulary(verb, result.bytes) & 0x80, 0x80) << verb;
    for (const char* noun : {"door", "key"}) {
        // Being found is checked apart from bit 7, since an absent word gives -1 and not a value
        // from the list.
        EXPECT_GE(LookupVocabulary(noun, result.bytes), 0) << noun;
        EXPECT_EQ(LookupVocabulary(noun, result.bytes) & 0x80, 0) << noun;
    }
}

}  // namespace
}  // namespace zemra
