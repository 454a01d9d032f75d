#include "agiread/gamefiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "support/tempdir.h"

namespace zemra {
namespace {

using testsupport::TempDir;

// A listing must resolve every name exactly as ResolveGameFile does, and
// say "none" only where ResolveGameFile falls back to a name that no entry
// of the folder carries.
struct ListingCase {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::string name;
    std::optional<std::string> expected;  // entry name within the folder, none for no entry
};

std::size_t EntryCount(const TempDir& dir) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) count += !entry.path().empty();
    return count;
}

TEST(FolderListingTest, FindsWhatResolveGameFileFinds) {
    const std::vector<ListingCase> cases = {
        {"exact name", {"vol.0", "logic.005"}, {}, "vol.0", "vol.0"},
        {"upper-case file", {"VOL.0", "LOGDIR"}, {}, "vol.0", "VOL.0"},
        {"mixed case", {"Logic.005"}, {}, "logic.005", "Logic.005"},
        {"exact match wins over another case", {"LOGIC.005", "logic.005", "Logic.005"}, {}, "logic.005", "logic.005"},
        {"asked in upper case", {"words.tok"}, {}, "WORDS.TOK", "words.tok"},
        {"missing", {"vol.0", "logic.006"}, {}, "logic.005", std::nullopt},
        {"missing in an empty folder", {}, {}, "vol.0", std::nullopt},
        {"same letters, other length", {"logic.0050", "ogic.005"}, {}, "logic.005", std::nullopt},
        {"folder named like the file", {}, {"VIEW.001"}, "view.001", "VIEW.001"},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const std::string& file : c.files) dir.write(file, {0x01});
        for (const std::string& folder : c.folders) std::filesystem::create_directory(dir.path() / folder);
        // A case-blind file system (Windows) makes names that differ only in
        // case one file, named as it was first written.
        if (EntryCount(dir) != c.files.size() + c.folders.size()) continue;
        FolderListing listing(dir.folder());
        std::optional<std::string> found = listing.find(c.name);
        if (c.expected) {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(dir.folder() + *c.expected, *found);
        } else {
            EXPECT_FALSE(found.has_value()) << *found;
        }
        // Where no entry matches, ResolveGameFile gives the name as asked.
        EXPECT_EQ(ResolveGameFile(dir.folder(), c.name), found.value_or(dir.folder() + c.name));
    }
}

// A dangling link does not exist as an exact match, so the case-blind scan
// decides, in folder order, between it and its other-case twin.
TEST(FolderListingTest, DanglingLinkFallsToTheCaseBlindScan) {
    TempDir dir;
    std::error_code linkError;
    std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "sound.002", linkError);
    // Windows lets only privileged users make symbolic links (and Wine none).
    if (linkError) GTEST_SKIP() << "cannot make a symbolic link: " << linkError.message();
    dir.write("SOUND.002", {0x01});
    dir.write("SOUND.003", {0x01});
    std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "sound.004");
    FolderListing listing(dir.folder());
    for (const char* name : {"sound.002", "sound.003", "sound.004"}) {
        SCOPED_TRACE(name);
        std::optional<std::string> found = listing.find(name);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(ResolveGameFile(dir.folder(), name), *found);
    }
    EXPECT_EQ(dir.folder() + "SOUND.003", listing.find("sound.003").value_or(""));
    EXPECT_EQ(dir.folder() + "sound.004", listing.find("sound.004").value_or(""));
}

// Names that are not plain entry names, and folders that cannot be listed,
// go to the file system, which still finds exact names.
TEST(FolderListingTest, OtherNamesAndFoldersAreResolvedByTheFileSystem) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "sub");
    dir.write("sub/logic.001", {0x01});
    dir.write("vol.0", {0x01});

    FolderListing listing(dir.folder());
    EXPECT_EQ(dir.folder() + "sub/logic.001", listing.find("sub/logic.001").value_or(""));
    EXPECT_EQ(ResolveGameFile(dir.folder(), "sub/LOGIC.001"), listing.find("sub/LOGIC.001").value_or(""));

    FolderListing missing(dir.folder() + "absent/");
    EXPECT_EQ(dir.folder() + "absent/vol.0", missing.find("vol.0").value_or(""));

    // Without its separator the folder text is only a prefix of the path.
    const std::string prefix = dir.path().string();
    FolderListing unseparated(prefix);
    EXPECT_EQ(ResolveGameFile(prefix, "vol.0"), unseparated.find("vol.0").value_or(""));
}

// Every name the reading steps open in a game folder, in any letter case,
// and nothing that merely looks like one.
TEST(GameFileNameTest, NamesTheReadingStepsOpen) {
    GameSpec v2;
    GameSpec v3;
    v3.gameId = "KQ4";
    struct Case {
        const GameSpec* game;
        const char* name;
        bool read;
    };
    const Case cases[] = {
        {&v2, "logdir", true},      {&v2, "PICDIR", true},      {&v2, "ViewDir", true},    {&v2, "snddir", true},
        {&v2, "dirs", true},        {&v2, "OBJECT", true},      {&v2, "words.tok", true},  {&v2, "AGIDATA.OVL", true},
        {&v2, "vol.0", true},       {&v2, "VOL.15", true},      {&v2, "logic.000", true},  {&v2, "PICTURE.255", true},
        {&v2, "view.017", true},    {&v2, "Sound.100", true},   {&v3, "kq4dir", true},     {&v3, "KQ4VOL.3", true},
        {&v3, "vol.1", true},       {&v3, "logdir", true},      {&v2, "vol.16", false},    {&v2, "vol.00", false},
        {&v2, "vol.", false},       {&v2, "vol.1a", false},     {&v2, "logic.256", false}, {&v2, "logic.5", false},
        {&v2, "logic.0005", false}, {&v2, "words.tok~", false}, {&v2, "game.gba", false},  {&v2, "kq4dir", false},
        {&v3, "mhdir", false},      {&v3, "mhvol.0", false},    {&v2, "", false},          {&v2, "object.bak", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsGameFileName(*c.game, c.name), c.read) << c.name << " ID " << c.game->gameId;
}

}  // namespace
}  // namespace zemra
