#include "addgame/core/detectversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tempdir.h"

namespace zemra {
namespace {

using testsupport::TempDir;

std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

struct DetectCase {
    const char* content;
    int row;  // -1: no profile
};

class DetectVersionTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectVersionTest, MapsFirstVersionTextToProfileRow) {
    TempDir dir;
    std::string path = dir.write("agidata.ovl", Text(GetParam().content)).string();
    const VersionProfile* profile = DetectVersion(path);
    if (GetParam().row < 0) {
        EXPECT_EQ(profile, nullptr) << GetParam().content;
    } else {
        EXPECT_EQ(ProfileRow(profile), GetParam().row) << GetParam().content;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DetectVersionTest,
    ::testing::Values(
        DetectCase{"Version 2.272", 0}, DetectCase{"Version 2.399\r\n", 0}, DetectCase{"Version 2.400", 1},
        DetectCase{"2.440", 1}, DetectCase{"Version 2.917 (c) Sierra", 1}, DetectCase{"3.002.086", 3},
        DetectCase{"Version 3.002.098", 4}, DetectCase{"Version 3.002.149", 4},
        // The byte before a pattern is not looked at.
        DetectCase{"12.345", 0},
        // 3.1 lacks three digits, so the later 2.917 decides.
        DetectCase{"3.1 and later 2.917", 1},
        // A version 3 number without its second group is no match.
        DetectCase{"3.002 then 2.100", 0}, DetectCase{"3.002", -1}, DetectCase{"3.002.08", -1},
        // Patterns cut off by the end of the file.
        DetectCase{"Version 2.91", -1}, DetectCase{"2.", -1},
        // Other leading digits never match; but inside 4.002.086 the scan
        // finds 2.086 at the middle group's last digit.
        DetectCase{"4.123 1.234 9.999", -1}, DetectCase{"4.002.086", 0}, DetectCase{"no version here", -1},
        // The first match wins, also when a later one is a version 3 text.
        DetectCase{"2.936 3.002.149", 1}, DetectCase{"3.002.149 2.272", 4},
        // A point that is not followed by digits breaks a pattern.
        DetectCase{"2.9a7 2.2.272", 0}));

TEST(DetectVersion, EmptyOrMissingFileGivesNoProfile) {
    TempDir dir;
    EXPECT_EQ(DetectVersion(dir.write("agidata.ovl", {}).string()), nullptr);
    EXPECT_EQ(DetectVersion((dir.path() / "absent.ovl").string()), nullptr);
    EXPECT_EQ(DetectVersion(dir.path().string()), nullptr);  // a folder is not a readable file
}

TEST(DetectVersion, FindsPatternAmongBinaryBytes) {
    TempDir dir;
    std::vector<std::uint8_t> bytes(5000, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    std::string version = "3.002.102";
    bytes.insert(bytes.end() - 3, version.begin(), version.end());
    // Zero bytes before it must not end the scan.
    bytes[10] = 0;
    std::string path = dir.write("agidata.ovl", bytes).string();
    EXPECT_EQ(ProfileRow(DetectVersion(path)), 4);
}

}  // namespace
}  // namespace zemra
