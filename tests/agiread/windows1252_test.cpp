#include "agiread/windows1252.h"

#include <gtest/gtest.h>

namespace zemra {
namespace {

struct Conversion {
    const char* utf8;
    const char* bytes;  // the Windows-1252 form, or nullptr when refused
    const char* refused;
};

TEST(Windows1252, ConvertsWhatItCanHoldAndNamesTheFirstCharacterItCannot) {
    const Conversion cases[] = {
        {"King's Quest", "King's Quest", ""},
        {"J\xC3\xB5ulumaa", "J\xF5ulumaa", ""},      // õ is one byte
        {"\xE2\x82\xAC 5", "\x80 5", ""},            // the euro sign lives at 0x80
        {"\xC5\xB8 \xE2\x84\xA2", "\x9F \x99", ""},  // Ÿ and ™ from the 0x80 row
        {"\xC3\xBF", "\xFF", ""},
        {"a\tb", nullptr, "\t"},
        {"line\n", nullptr, "\n"},
        {"del\x7F", nullptr, "\x7F"},
        {"\xE2\x82\xAC \xE2\x80\x8B", nullptr, "\xE2\x80\x8B"},  // zero-width space
        {"\xD0\x96uk", nullptr, "\xD0\x96"},                   // Cyrillic Zhe
        {"\xF0\x9F\x98\x80", nullptr, "\xF0\x9F\x98\x80"},      // an emoji
        {"\xC2\x81", nullptr, "\xC2\x81"},                     // U+0081 has no byte of its own
        {"bad \xC3", nullptr, "\xC3"},                         // cut-off UTF-8
        {"\xC0\xAF", nullptr, "\xC0"},                         // overlong slash
        {"\xED\xA0\x80", nullptr, "\xED"},                     // a surrogate
    };
    for (const Conversion& c : cases) {
        std::string out, refused;
        bool ok = ConvertToWindows1252(c.utf8, out, refused);
        EXPECT_EQ(ok, c.bytes != nullptr) << c.utf8;
        if (c.bytes) {
            EXPECT_EQ(out, c.bytes) << c.utf8;
        }
        EXPECT_EQ(refused, c.refused) << c.utf8;
    }
}

TEST(Windows1252, LossyConversionPutsOneQuestionMarkPerCharacter) {
    EXPECT_EQ(ConvertToWindows1252Lossy("\xD0\x96\xD0\xB8 \xC3\xA4\t!"), "?? \xE4?!");
    EXPECT_EQ(ConvertToWindows1252Lossy("x\xC3"), "x?");
}

TEST(Windows1252, EveryByteComesBackThroughUtf8) {
    for (int byte = 0x20; byte < 0x100; ++byte) {
        if (byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) continue;
        std::string one(1, static_cast<char>(byte)), out, refused;
        ASSERT_TRUE(ConvertToWindows1252(ConvertFromWindows1252(one), out, refused)) << byte;
        EXPECT_EQ(out, one) << byte;
    }
    EXPECT_EQ(ConvertFromWindows1252("\x81"), "\xC2\x81");
}

TEST(Windows1252, CountsCharactersNotBytes) {
    EXPECT_EQ(CountUtf8Characters("\xC3\x84\xC3\x84\xC3\x84"), 3u);
    EXPECT_EQ(CountUtf8Characters("a\xE2\x82\xAC"), 2u);
    EXPECT_EQ(CountUtf8Characters("\xC3"), 1u);
    EXPECT_EQ(CountUtf8Characters(""), 0u);
}

// A cut after n characters never splits one, and counts as CountUtf8Characters does.
TEST(Windows1252, PrefixOfCharactersNeverSplitsOne) {
    struct Case {
        const char* text;
        std::size_t count;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"\xC3\x84\xC3\x84\xC3\x84", 2, 4}, {"a\xE2\x82\xAC" "b", 2, 4}, {"\xF0\x9F\x98\x80x", 1, 4},
        {"\xC3(", 1, 1},  // a broken lead byte is one character
        {"abc", 5, 3},     {"abc", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8PrefixLength(c.text, c.count), c.bytes) << c.text << " " << c.count;
        EXPECT_EQ(CountUtf8Characters(std::string_view(c.text).substr(0, c.bytes)),
                  std::min(c.count, CountUtf8Characters(c.text)));
    }
}

TEST(ComposeForWindows1252, ComposesWhatWindows1252HoldsAndKeepsTheRest) {
    struct Case {
        const char* given;
        const char* composed;
    };
    const Case cases[] = {
        {"Zoe\xCC\x88", "Zo\xC3\xAB"},                              // e U+0308: ë
        {"Cafe\xCC\x81 Noe\xCC\x88l", "Caf\xC3\xA9 No\xC3\xABl"},   // two in one name
        {"A\xCC\x8A", "\xC3\x85"},                                  // A U+030A: Å
        {"S\xCC\x8Ckoda Z\xCC\x8C", "\xC5\xA0koda \xC5\xBD"},       // carons: Š, Ž (0x8A, 0x8E)
        {"Y\xCC\x88", "\xC5\xB8"},                                  // Ÿ (0x9F)
        {"Gar\xC3\xA7on", "Gar\xC3\xA7on"},                         // composed already
        {"c\xCC\xA7", "\xC3\xA7"},                                  // cedilla
        {"\xE2\x84\xAB", "\xC3\x85"},                               // ANGSTROM SIGN: Å
        {"\xE2\x84\xAA", "K"},                                      // KELVIN SIGN
        {"e\xCC\x81\xCC\x81", "\xC3\xA9\xCC\x81"},                  // one mark composes, the second stays
        {"\xCC\x81" "a", "\xCC\x81" "a"},                           // a mark with nothing before it
        {"e\xCC\xA3", "e\xCC\xA3"},                                 // ẹ is no Windows-1252 letter
        {"q\xCC\x88", "q\xCC\x88"},                                 // nor q with a diaeresis
        {"\xE9" "e\xCC\x81", "\xE9\xC3\xA9"},                       // a byte that is not UTF-8 stays
        {"e\xCC", "e\xCC"},                                         // a cut mark stays
    };
    for (const Case& c : cases) EXPECT_EQ(ComposeForWindows1252(c.given), c.composed) << c.given;
}

}  // namespace
}  // namespace zemra
