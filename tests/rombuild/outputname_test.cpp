#include "rombuild/outputname.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "support/tempdir.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testsupport::TempDir;

// A version 3 game with ID KQ4 beside a version 2 game, in folders whose
// files carry the letter case of DOS games.
class OutputNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "v2");
        fs::create_directories(dir.path() / "v3");
        for (const char* name : {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR", "VOL.0", "VOL.1", "OBJECT", "WORDS.TOK",
                                 "AGIDATA.OVL", "LOGIC.004"})
            dir.write("v2/" + std::string(name), Bytes{1});
        for (const char* name : {"KQ4DIR", "KQ4VOL.0", "OBJECT", "WORDS.TOK"}) dir.write("v3/" + std::string(name), Bytes{1});
        fs::create_directory(dir.path() / "v2" / "sub");
        // Windows lets only privileged users make symbolic links (and Wine
        // none); the cases that need them are left out there.
        std::error_code linkError;
        fs::create_directory_symlink(dir.path() / "v2", dir.path() / "v2link", linkError);
        links = !linkError;
        games.push_back({ProfileAt(1), "", "Two", (dir.path() / "v2").string() + kPathSeparator});
        games.push_back({ProfileAt(4), "KQ4", "Three", (dir.path() / "v3").string() + kPathSeparator});
    }

    std::string Path(const std::string& relative) const { return (dir.path() / relative).string(); }

    TempDir dir;
    std::vector<GameSpec> games;
    bool links = false;
};

TEST_F(OutputNameTest, FilesOfAGameInTheListAreRefused) {
    fs::create_hard_link(dir.path() / "v3" / "OBJECT", dir.path() / "object-copy");
    if (links) {
        fs::create_symlink(dir.path() / "v2" / "WORDS.TOK", dir.path() / "words-link");
        fs::create_symlink(dir.path() / "v2" / "logic.009", dir.path() / "dangling");
        fs::create_symlink(dir.path() / "elsewhere.gba", dir.path() / "v2" / "VOL.2");
    }
    dir.write("elsewhere.gba", Bytes{2});
    struct Case {
        std::string output;
        std::size_t game;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"v2/WORDS.TOK", 0, "WORDS.TOK"},       // as it is spelt
        {"v2/words.tok", 0, "words.tok"},       // in another letter case, read all the same
        {"v2/logdir", 0, "logdir"},             {"v2/picdir", 0, "picdir"},
        {"v2/viewdir", 0, "viewdir"},           {"v2/snddir", 0, "snddir"},
        {"v2/agidata.ovl", 0, "agidata.ovl"},   {"v2/vol.0", 0, "vol.0"},
        {"v2/object", 0, "object"},             {"v2/logic.004", 0, "logic.004"},
        {"v2/logic.000", 0, "logic.000"},       // not there yet, but read as a loose logic once written
        {"v2/vol.7", 0, "vol.7"},               // a volume the directories may name
        {"v3/kq4dir", 1, "kq4dir"},             {"v3/KQ4VOL.0", 1, "KQ4VOL.0"},
        {"v3/kq4vol.9", 1, "kq4vol.9"},         {"v2/sub/../WORDS.TOK", 0, "WORDS.TOK"},
        {"v2link/OBJECT", 0, "OBJECT"},         // through a link to the folder
        {"words-link", 0, "WORDS.TOK"},         // a link to a game file
        {"object-copy", 1, "OBJECT"},           // a hard link of a game file
        {"dangling", 0, "logic.009"},           // a link that would create a loose logic
        {"elsewhere.gba", 0, "VOL.2"},          // a file that a game's link leads to
    };
    const std::vector<std::string> throughLinks = {"v2link/OBJECT", "words-link", "dangling", "elsewhere.gba"};
    for (const Case& c : cases) {
        if (!links && std::find(throughLinks.begin(), throughLinks.end(), c.output) != throughLinks.end()) continue;
        std::optional<GameFileClash> clash = FindGameFileClash(Path(c.output), games);
        ASSERT_TRUE(clash.has_value()) << c.output;
        EXPECT_EQ(clash->game, c.game) << c.output;
        EXPECT_EQ(clash->file, c.file) << c.output;
    }
}

TEST_F(OutputNameTest, OtherNamesAreAllowed) {
    dir.write("v2/game.gba", Bytes{3});
    for (const char* output : {"new.gba", "v2.gba", "v2/game.gba", "v2/new.gba", "v2/vol.16", "v2/logic.256",
                               "v2/words.tok.bak", "v2/sub/WORDS.TOK", "v3/vol.0x"})
        EXPECT_FALSE(FindGameFileClash(Path(output), games).has_value()) << output;
    EXPECT_FALSE(FindGameFileClash(Path("v2/WORDS.TOK"), {}).has_value()) << "a game not in the list";
}

TEST_F(OutputNameTest, OutputTargetFollowsLinksOfTheLastName) {
    EXPECT_EQ(ResolveOutputTarget(Path("v2/sub/../new.gba")), fs::canonical(dir.path() / "v2") / "new.gba");
    if (!links) GTEST_SKIP() << "cannot make symbolic links";
    fs::create_symlink("v2/WORDS.TOK", dir.path() / "relative-link");
    fs::create_symlink(dir.path() / "relative-link", dir.path() / "link-of-link");
    const fs::path words = fs::canonical(dir.path() / "v2" / "WORDS.TOK");
    EXPECT_EQ(ResolveOutputTarget(Path("link-of-link")), words);
    EXPECT_EQ(ResolveOutputTarget(Path("v2link/WORDS.TOK")), words);
}

}  // namespace
}  // namespace zemra
