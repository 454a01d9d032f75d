#include "addgame/core/gamedefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/gametable.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

using testsupport::TempDir;

std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

TEST(DefaultGameName, LastComponentCutTo25Characters) {
    struct Case {
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {"/games/Space Quest 2 (AGI) Enhanced Version", "Space Quest 2 (AGI) Enhan"},
        {"/games/Space Quest 2 (AGI) Enhanced Version/", "Space Quest 2 (AGI) Enhan"},
        {"/games/kq1/", "kq1"},
        {"kq1", "kq1"},  // no separator: all of it
        {"/games/exactly twenty-five chars", "exactly twenty-five chars"},
        {"/", ""},
        {"/games/kq1//", ""},  // only one trailing separator is dropped
        // The image holds a character a byte: the limit counts characters,
        // and a character of several UTF-8 bytes is never split.
        {"/g/123456789012345678901234\xC3\xA9xyz", "123456789012345678901234\xC3\xA9"},
        {"/g/12345678901234567890123\xC3\xA9xyz", "12345678901234567890123\xC3\xA9x"},
        {"/g/\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84"
         "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84",
         "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84"
         "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84"},  // 26 "Ä", 25 kept
        // A byte that is not UTF-8 counts as one character.
        {"/g/\xFF" "2345678901234567890123456", "\xFF" "234567890123456789012345"},
#ifdef _WIN32
        // Windows paths: backslashes and slashes both separate, and a drive
        // root names no folder.
        {"C:\\Games\\kq1\\", "kq1"},
        {"D:\\Games/sq0", "sq0"},
        {"E:\\", ""},
        {"E:", ""},
#endif
    };
    for (const Case& c : cases) EXPECT_EQ(DefaultGameName(c.folder), c.name) << c.folder;
}

struct FolderCase {
    const char* label;
    std::vector<std::pair<std::string, std::string>> files;  // name, content
    int row;
    const char* gameId;
    bool fromAgidata;
};

class FolderDefaultsTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderDefaultsTest, ProfileAndId) {
    const FolderCase& c = GetParam();
    TempDir dir;
    for (const auto& [name, content] : c.files) dir.write(name, Text(content));
    for (std::string folder : {dir.folder(), dir.path().string()}) {
        FolderDefaults defaults = DetectFolderDefaults(folder);
        EXPECT_EQ(ProfileRow(defaults.profile), c.row) << c.label;
        EXPECT_EQ(defaults.gameId, c.gameId) << c.label;
        EXPECT_EQ(defaults.detectedFromAgidata, c.fromAgidata) << c.label;
        EXPECT_EQ(defaults.name, dir.path().filename().string().substr(0, 25)) << c.label;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FolderDefaultsTest,
    ::testing::Values(
        FolderCase{"nothing at all", {}, 1, "", false},
        FolderCase{"separate directories", {{"LOGDIR", ""}, {"PICDIR", ""}, {"VIEWDIR", ""}, {"SNDDIR", ""}}, 1, "", false},
        FolderCase{"combined file, upper case", {{"KQ4DIR", ""}, {"KQ4VOL.0", ""}}, 4, "KQ4", false},
        FolderCase{"combined file, lower case", {{"dmdir", ""}}, 4, "dm", false},
        FolderCase{"dirs gives the empty ID", {{"DIRS", ""}}, 4, "", false},
        FolderCase{"a one-letter ID", {{"vdir", ""}}, 4, "v", false},
        FolderCase{"a prefix too long for an ID is no combined file", {{"savedir", ""}}, 1, "", false},
        FolderCase{"agidata decides over the combined file", {{"agidata.ovl", "Version 2.272"}, {"GRDIR", ""}}, 0, "", true},
        FolderCase{"agidata version 3 with the file's ID", {{"AGIDATA.OVL", "3.002.086"}, {"GRDIR", ""}}, 3, "GR", true},
        FolderCase{"agidata version 3 without a combined file", {{"agidata.ovl", "3.002.149"}}, 4, "", true},
        FolderCase{"agidata without a version falls back", {{"agidata.ovl", "junk"}, {"MHdir", ""}}, 4, "MH", false},
        FolderCase{"<ID>dir wins over dirs", {{"dirs", ""}, {"MH2DIR", ""}}, 4, "MH2", false}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return "case" + std::to_string(info.index); });

TEST(FolderDefaults, WordsTokPresence) {
    TempDir dir;
    EXPECT_FALSE(DetectFolderDefaults(dir.folder()).hasWordsTok);
    std::filesystem::create_directory(dir.path() / "words.tok");  // a folder of that name is no dictionary
    EXPECT_FALSE(DetectFolderDefaults(dir.folder()).hasWordsTok);
    std::filesystem::remove(dir.path() / "words.tok");
    dir.write("WORDS.TOK", Text("x"));
    EXPECT_TRUE(DetectFolderDefaults(dir.folder()).hasWordsTok);
}

// macOS writes folder names decomposed: "Zoe" and U+0308. The image can
// hold the name composed, and so the default name is "Zoë", not "Zoe?".
TEST(FolderDefaults, DecomposedFolderNameIsComposed) {
    TempDir dir;
    const std::string folder = dir.folder() + "Zoe\xCC\x88 and Noe\xCC\x88l" + kPathSeparator;
    std::filesystem::create_directory(PathFromUtf8(folder));
    EXPECT_EQ(DetectFolderDefaults(folder).name, "Zo\xEB and No\xEBl");
    const std::string refused = dir.folder() + "e\xCC\xA3" + kPathSeparator;  // no Windows-1252 letter
    std::filesystem::create_directory(PathFromUtf8(refused));
    EXPECT_EQ(DetectFolderDefaults(refused).name, "e?");
}

TEST(FolderDefaults, CombinedDirectoryFolderIsIgnored) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "KQ4DIR");
    EXPECT_EQ(ProfileRow(DetectFolderDefaults(dir.folder()).profile), 1);
}

// Every real game folder gets the profile row and game ID its catalogue
// gives, which is what a user would pick for it.
TEST(FolderDefaults, RealGamesMatchCatalogue) {
    std::vector<testsupport::RealGame> games = testsupport::ReadRealGames();
    if (games.empty()) GTEST_SKIP() << "no real game folders at " << ZEMRA_AGI_GAMES_DIR;
    int checked = 0;
    for (const testsupport::RealGame& game : games) {
        const std::string& folder = game.folder;
        FolderDefaults defaults = DetectFolderDefaults(game.path());
        EXPECT_EQ(ProfileRow(defaults.profile), game.profileRow) << folder;
        EXPECT_EQ(defaults.gameId, game.gameId) << folder;
        EXPECT_EQ(defaults.detectedFromAgidata, !game.interpreterVersion.empty()) << folder;
        EXPECT_TRUE(defaults.hasWordsTok) << folder;
        EXPECT_EQ(defaults.name, folder.substr(0, 25)) << folder;
        ++checked;
    }
    EXPECT_EQ(checked, 138);
}

}  // namespace
}  // namespace zemra
