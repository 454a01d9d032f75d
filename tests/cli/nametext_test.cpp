#include "cli/nametext.h"

#include <gtest/gtest.h>

#include <string>

namespace zemra {
namespace {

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
    for (const Case& c : cases) EXPECT_EQ(ComposeForWindows1252(c.given), c.composed) << ShowUtf8(c.given);
}

TEST(ConvertDisplayName, TakesDecomposedNamesAndCountsThemComposed) {
    std::string name, problem;
    ASSERT_TRUE(ConvertDisplayName("Zoe\xCC\x88", name, problem)) << problem;
    EXPECT_EQ(name, "Zo\xEB");
    // 25 letters, each with its mark: 50 code points, 25 characters in the image.
    std::string long_name;
    for (int i = 0; i < 25; ++i) long_name += "e\xCC\x81";
    ASSERT_TRUE(ConvertDisplayName(long_name, name, problem)) << problem;
    EXPECT_EQ(name, std::string(25, '\xE9'));
    // A mark that composes into nothing Windows-1252 holds is still refused, by name.
    EXPECT_FALSE(ConvertDisplayName("e\xCC\xA3", name, problem));
    EXPECT_NE(problem.find("(U+0323)"), std::string::npos) << problem;
}

}  // namespace
}  // namespace zemra
