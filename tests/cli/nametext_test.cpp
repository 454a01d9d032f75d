#include "cli/nametext.h"

#include <gtest/gtest.h>

#include <string>

namespace zemra {
namespace {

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
