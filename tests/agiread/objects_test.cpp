#include "agiread/objects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "agiread/error.h"
#include "agiread/profiles.h"
#include "agiread/textcrypt.h"
#include "support/gametable.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Entry {
    std::uint16_t nameOffset;
    std::uint8_t room;
};

// An object file laid out byte by byte: h, the unused header bytes, the
// entries, padding up to byte w + h, then the names area as given.
Bytes ObjectFile(std::uint16_t h, std::size_t width, const std::vector<Entry>& entries, const std::string& names) {
    Bytes file(width, 0);
    file[0] = static_cast<std::uint8_t>(h);
    file[1] = static_cast<std::uint8_t>(h >> 8);
    for (const Entry& e : entries) {
        std::size_t at = file.size();
        file.push_back(static_cast<std::uint8_t>(e.nameOffset));
        file.push_back(static_cast<std::uint8_t>(e.nameOffset >> 8));
        file.push_back(e.room);
        file.resize(at + width, 0xAA);
    }
    file.resize(width + h, 0);
    file.insert(file.end(), names.begin(), names.end());
    return file;
}

Bytes Encrypted(Bytes file) {
    DecryptText(file.data(), file.data() + file.size());
    return file;
}

class ObjectFileTest : public ::testing::Test {
protected:
    GameData Read(const Bytes& file, bool wide = false, const std::string& name = "object") {
        folder_.write(name, file);
        return ReadFolder(wide);
    }
    GameData ReadFolder(bool wide = false) {
        GameSpec game;
        game.profile = ProfileAt(wide ? 2 : 1);  // the Amiga row has WIDE_OBJECT_ENTRIES
        game.folder = folder_.folder();
        GameData resources;
        ReadObjectFile(game, resources);
        return resources;
    }
    // The detail of the fatal error, after checking that its message names the file.
    std::string FatalDetail(const Bytes& file, bool wide = false) {
        folder_.write("object", file);
        try {
            ReadFolder(wide);
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Unable to read the inventory objects of \"" + folder_.folder() + "object\"!");
            return error.detail();
        }
        return "no error";
    }

    testsupport::TempDir folder_;
};

TEST_F(ObjectFileTest, ReadsNamesReferencesAndRoomsPlainAndEncrypted) {
    // Three objects, 3-byte entries: h = 9, names from byte 12.
    Bytes plain = ObjectFile(9, 3, {{9, 0}, {11, 7}, {17, 255}}, std::string("?\0lamp\0sword\0", 13));
    for (const Bytes& file : {plain, Encrypted(plain)}) {
        GameData r = Read(file);
        EXPECT_EQ(r.inventoryNames, Bytes(plain.begin() + 12, plain.end()));
        EXPECT_EQ(r.inventoryNamePtrs[0], 0);  // a name offset equal to h is the first byte
        EXPECT_EQ(r.inventoryNamePtrs[1], 2);
        EXPECT_EQ(r.inventoryNamePtrs[2], 8);
        EXPECT_EQ(r.inventoryNamePtrs[3], std::nullopt);
        EXPECT_EQ(r.inventoryRooms[1], 7);
        EXPECT_EQ(r.inventoryRooms[2], 255);
        EXPECT_EQ(r.inventoryRooms[3], 0);
    }
}

// The first value decides alone whether the file is encrypted. In a file of
// 40 bytes with 3-byte entries a plain value v gives a names area of 37 - v
// bytes; a decrypted one becomes v ^ 0x7641 ("Av"), far past the end.
TEST_F(ObjectFileTest, FirstValueDecidesEncryption) {
    struct Case {
        std::uint16_t value;
        std::string outcome;  // names length when read, or the fatal error's detail
    };
    auto pastEnd = [](int h, const char* how) {
        return "The file is 40 bytes, but its names area would start at byte " + std::to_string(3 + h) +
               " (3-byte entries, names offset " + std::to_string(h) + how + "), past its end.";
    };
    auto decrypted = [&](int v) { return pastEnd(v ^ 0x7641, " after decryption"); };
    const Case cases[] = {
        {0, decrypted(0)},
        {2, decrypted(2)},
        {3, "34"},
        {37, "0"},  // h = N - w: an empty names area
        {38, pastEnd(38, "")},
        {40, pastEnd(40, "")},  // h = N: plain, names beyond the end
        {41, decrypted(41)},
        {0xFFFF, decrypted(0xFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Bytes file(40, 0);
        file[0] = static_cast<std::uint8_t>(c.value);
        file[1] = static_cast<std::uint8_t>(c.value >> 8);
        folder_.write("object", file);
        std::string outcome;
        try {
            outcome = std::to_string(ReadFolder().inventoryNames.size());
        } catch (const Error& error) {
            outcome = error.detail();
        }
        EXPECT_EQ(outcome, c.outcome);
    }
}

TEST_F(ObjectFileTest, ObjectCountIsHOverTheEntryWidth) {
    struct Case {
        std::uint16_t h;
        bool wide;
        std::size_t count;
    };
    const Case cases[] = {{40, true, 10}, {39, false, 13}, {40, false, 13}, {41, true, 10}, {3, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        std::size_t width = c.wide ? 4 : 3;
        std::vector<Entry> entries;
        for (std::size_t i = 0; i < c.count; ++i)
            entries.push_back({static_cast<std::uint16_t>(c.h + i), static_cast<std::uint8_t>(i + 1)});
        GameData r = Read(ObjectFile(c.h, width, entries, std::string(20, 'x')), c.wide);
        EXPECT_EQ(r.inventoryNames.size(), 20u);
        for (std::size_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(r.inventoryNamePtrs[i], static_cast<std::int32_t>(i)) << i;
            EXPECT_EQ(r.inventoryRooms[i], i + 1) << i;
        }
        EXPECT_EQ(r.inventoryNamePtrs[c.count], std::nullopt);
        EXPECT_EQ(r.inventoryRooms[c.count], 0);
    }
}

TEST_F(ObjectFileTest, NameOffsetsOutsideTheNamesAreaAreKeptAsDistances) {
    GameData r = Read(ObjectFile(6, 3, {{0, 1}, {0xFFFF, 2}}, std::string("?\0", 2)));
    EXPECT_EQ(r.inventoryNamePtrs[0], -6);
    EXPECT_EQ(r.inventoryNamePtrs[1], 0xFFFF - 6);
}

// 300 objects: the image has room for 256; the rest are dropped.
TEST_F(ObjectFileTest, ObjectsBeyond256AreDropped) {
    std::vector<Entry> entries;
    for (int i = 0; i < 300; ++i) entries.push_back({900, static_cast<std::uint8_t>(i)});
    GameData r = Read(ObjectFile(900, 3, entries, std::string("?\0", 2)));
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(r.inventoryNamePtrs[i], 0) << i;
        ASSERT_EQ(r.inventoryRooms[i], static_cast<std::uint8_t>(i)) << i;
    }
    EXPECT_EQ(r.inventoryNames.size(), 2u);
}

// The format's lengths are 16 bits: a file of 65536 + 10 bytes is read as
// its first 10.
TEST_F(ObjectFileTest, FileLengthIsTakenModulo65536) {
    Bytes file = ObjectFile(3, 3, {{3, 4}}, "abcd");
    ASSERT_EQ(file.size(), 10u);
    file.resize(65536 + 10, 'z');
    GameData r = Read(file);
    EXPECT_EQ(r.inventoryNames, (Bytes{'a', 'b', 'c', 'd'}));
    EXPECT_EQ(r.inventoryRooms[0], 4);
}

TEST_F(ObjectFileTest, FilesTooShortForTheirHeaderEndTheBuildSayingWhatTheyLack) {
    // Empty and one-byte files cannot even hold the names offset.
    const std::string tooShort = ", too short to hold the 2-byte offset of its names area.";
    EXPECT_EQ(FatalDetail({}), "The file is 0 bytes" + tooShort);
    EXPECT_EQ(FatalDetail({}, true), "The file is 0 bytes" + tooShort);
    EXPECT_EQ(FatalDetail({0x41}), "The file is 1 bytes" + tooShort);
    // Plain h = 4 fits a 3-byte layout in 7 bytes but not a 4-byte one.
    EXPECT_EQ(FatalDetail({4, 0, 0, 4, 0, 1, 0}, true),
              "The file is 7 bytes, but its names area would start at byte 8 (4-byte entries, names offset 4), past "
              "its end.");
    // A file of 65536 + 4 bytes is read as its first 4: too short for h = 3.
    Bytes longFile = {3, 0, 0, 0};
    longFile.resize(65536 + 4, 'z');
    EXPECT_EQ(FatalDetail(longFile),
              "The file is 65540 bytes (read as 4, its length modulo 65536), but its names area would start at byte "
              "6 (3-byte entries, names offset 3), past its end.");
}

TEST_F(ObjectFileTest, FoundRegardlessOfLetterCase) {
    GameData r = Read(ObjectFile(3, 3, {{3, 9}}, "?"), false, "OBJECT");
    EXPECT_EQ(r.inventoryRooms[0], 9);
}

TEST_F(ObjectFileTest, AMissingFileEndsTheBuildNamingIt) {
    GameSpec game;
    game.profile = ProfileAt(1);
    game.folder = folder_.folder();
    GameData resources;
    try {
        ReadObjectFile(game, resources);
        FAIL() << "no error reported";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to open file: \"" + folder_.folder() + "object\" for reading!");
    }
}

// Every real game's object file, read with the profile a user would pick
// for it: every name reference lands inside the names area on readable
// text, which a file read without its decryption (or decrypted when plain)
// would not give. A damaged placeholder file may end the build, nothing worse.
TEST(ObjectFileRealGames, ReadsEveryGameFolder) {
    std::vector<testsupport::RealGame> games = testsupport::ReadRealGames();
    if (games.empty()) GTEST_SKIP() << "no games.tsv in " << ZEMRA_AGI_GAMES_DIR;
    int read = 0;
    for (const testsupport::RealGame& real : games) {
        SCOPED_TRACE(real.folder);
        GameSpec game = real.spec();
        GameData r;
        try {
            ReadObjectFile(game, r);
        } catch (const Error& error) {
            EXPECT_EQ(real.folder, "groza") << error.what();
            continue;
        }
        ++read;
        ASSERT_TRUE(r.inventoryNamePtrs[0].has_value());
        for (const std::optional<std::int32_t>& ptr : r.inventoryNamePtrs) {
            if (!ptr) continue;
            ASSERT_GE(*ptr, 0);
            ASSERT_LT(static_cast<std::size_t>(*ptr), r.inventoryNames.size());
            for (std::size_t i = static_cast<std::size_t>(*ptr); i < r.inventoryNames.size() && r.inventoryNames[i]; ++i)
                ASSERT_TRUE(r.inventoryNames[i] >= 32 && r.inventoryNames[i] < 127) << "object name byte " << i;
        }
    }
    EXPECT_GT(read, 100);
}

}  // namespace
}  // namespace zemra
