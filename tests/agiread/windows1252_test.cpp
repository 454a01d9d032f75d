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

}  // namespace
}  // namespace zemra
