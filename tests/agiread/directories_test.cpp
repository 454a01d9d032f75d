#include "agiread/directories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agiread/error.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::TempDir;

// A directory entry as the 3 bytes a game stores.
Bytes Entry(int volume, std::uint32_t offset) {
    return {static_cast<std::uint8_t>((volume << 4) | ((offset >> 16) & 0x0F)),
            static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset)};
}
const Bytes kEmpty = {0xFF, 0xFF, 0xFF};

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A combined directory: four 16-bit starts followed by `body`.
Bytes Combined(std::uint16_t logic, std::uint16_t picture, std::uint16_t view, std::uint16_t sound, const Bytes& body) {
    Bytes file;
    for (std::uint16_t start : {logic, picture, view, sound}) {
        file.push_back(static_cast<std::uint8_t>(start));
        file.push_back(static_cast<std::uint8_t>(start >> 8));
    }
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

class DirectoryTest : public ::testing::Test {
protected:
    DirectoryTest() {
        game.profile = ProfileAt(1);
        game.folder = dir.folder();
    }

    int PresentCount(ResourceKind kind) const {
        int count = 0;
        for (const ResourceSlot& slot : resources.slotTable[kind]) count += slot.present();
        return count;
    }

    // Fills every slot of every kind with a present entry, so that a read
    // that forgets to clear or touches the wrong kind shows.
    void FillAllSlots() {
        for (auto& kind : resources.slotTable)
            for (ResourceSlot& slot : kind) slot = ResourceSlot{0x1234, 9, 0};
    }

    TempDir dir;
    GameSpec game;
    GameData resources;
};

TEST_F(DirectoryTest, SeparateFileEntryCountFollowsLength) {
    struct Case {
        std::size_t length;
        int entries;  // -1: none kept
    };
    // 257 entries or more are taken as damage and none kept; one or two
    // bytes left over are ignored.
    const Case cases[] = {{0, 0}, {2, 0}, {3, 1}, {10, 3}, {765, 255}, {768, 256}, {770, 256}, {771, 0}, {3000, 0}};
    for (const Case& c : cases) {
        Bytes file;
        for (std::size_t i = 0; file.size() + 3 <= c.length; ++i) {
            Bytes entry = Entry(static_cast<int>(i % 16), static_cast<std::uint32_t>(i * 16));
            file.insert(file.end(), entry.begin(), entry.end());
        }
        file.resize(c.length, 0x00);
        dir.write("logdir", file);
        FillAllSlots();
        ReadResourceDirectory(game, resources, false, LOGIC);
        SCOPED_TRACE("length " + std::to_string(c.length));
        EXPECT_EQ(c.entries, PresentCount(LOGIC));
        for (int i = 0; i < kSlotsPerKind; ++i) {
            const ResourceSlot& slot = resources.slotTable[LOGIC][i];
            if (i < c.entries) {
                EXPECT_EQ(i % 16, slot.volume);
                EXPECT_EQ(static_cast<std::uint32_t>(i * 16), slot.offset);
            } else {
                EXPECT_EQ(0xFFFFFFFFu, slot.offset);
                EXPECT_EQ(VOLUME_ABSENT, slot.volume);
                EXPECT_EQ(0xFFFF, slot.length);
            }
        }
    }
}

TEST_F(DirectoryTest, EntryBytesGiveVolumeAndOffset) {
    dir.write("picdir", Concat({{0x12, 0x34, 0x56}, kEmpty, {0xF0, 0x00, 0x00}, {0xFF, 0xFF, 0xFE}, {0x0F, 0xFF, 0xFF}}));
    ReadResourceDirectory(game, resources, false, PICTURE);
    const auto& slots = resources.slotTable[PICTURE];
    EXPECT_EQ(1, slots[0].volume);
    EXPECT_EQ(0x23456u, slots[0].offset);
    EXPECT_FALSE(slots[1].present());
    // Only FF FF FF is empty: F0 00 00 is offset 0 of volume 15.
    EXPECT_EQ(15, slots[2].volume);
    EXPECT_EQ(0u, slots[2].offset);
    EXPECT_EQ(15, slots[3].volume);
    EXPECT_EQ(0xFFFFEu, slots[3].offset);
    EXPECT_EQ(0, slots[4].volume);
    EXPECT_EQ(0xFFFFFu, slots[4].offset);
}

TEST_F(DirectoryTest, ReadingOneKindLeavesTheOthers) {
    dir.write("viewdir", Concat({Entry(2, 0x10)}));
    FillAllSlots();
    ReadResourceDirectory(game, resources, false, VIEW);
    for (ResourceKind kind : {LOGIC, PICTURE, SOUND})
        for (const ResourceSlot& slot : resources.slotTable[kind]) {
            EXPECT_EQ(0x1234u, slot.offset);
            EXPECT_EQ(9, slot.volume);
        }
    EXPECT_EQ(1, PresentCount(VIEW));
}

TEST_F(DirectoryTest, SeparateFilesAreNamedByKind) {
    const char* names[] = {"logdir", "picdir", "viewdir", "snddir"};
    for (int kind = 0; kind < kResourceKinds; ++kind) dir.write(names[kind], Entry(kind, 0x100 * (kind + 1)));
    for (int kind = 0; kind < kResourceKinds; ++kind) {
        ReadResourceDirectory(game, resources, false, static_cast<ResourceKind>(kind));
        EXPECT_EQ(kind, resources.slotTable[kind][0].volume);
        EXPECT_EQ(0x100u * (kind + 1), resources.slotTable[kind][0].offset);
    }
}

TEST_F(DirectoryTest, CombinedFileSplitsByStarts) {
    // logic: 2 entries at 8; picture: 1 at 14 (plus a stray byte); view:
    // none; sound: 2 entries to the end of the file, plus 2 stray bytes.
    Bytes body = Concat({Entry(0, 0x10), Entry(1, 0x20), Entry(2, 0x30), {0xAA}, Entry(3, 0x40), Entry(4, 0x50), {0, 0}});
    dir.write("GRdir", Combined(8, 14, 18, 18, body));
    game.gameId = "GR";
    for (int kind = 0; kind < kResourceKinds; ++kind)
        ReadResourceDirectory(game, resources, true, static_cast<ResourceKind>(kind));
    EXPECT_EQ(2, PresentCount(LOGIC));
    EXPECT_EQ(1, PresentCount(PICTURE));
    EXPECT_EQ(0, PresentCount(VIEW));
    EXPECT_EQ(2, PresentCount(SOUND));
    EXPECT_EQ(0x20u, resources.slotTable[LOGIC][1].offset);
    EXPECT_EQ(2, resources.slotTable[PICTURE][0].volume);
    EXPECT_EQ(3, resources.slotTable[SOUND][0].volume);
    EXPECT_EQ(0x50u, resources.slotTable[SOUND][1].offset);
}

TEST_F(DirectoryTest, CombinedFileWithEmptyIdIsDirs) {
    dir.write("dirs", Combined(8, 11, 11, 11, Entry(5, 0x77)));
    ReadResourceDirectory(game, resources, true, LOGIC);
    EXPECT_EQ(5, resources.slotTable[LOGIC][0].volume);
    EXPECT_EQ(0x77u, resources.slotTable[LOGIC][0].offset);
}

TEST_F(DirectoryTest, CombinedFileDamageGivesEmptyKinds) {
    struct Case {
        const char* what;
        Bytes file;
        std::array<int, kResourceKinds> present;
    };
    Bytes twoEntries = Concat({Entry(0, 1), Entry(1, 2)});
    const Case cases[] = {
        // Sound starting at the end of the file has no entries.
        {"sound start at end", Combined(8, 11, 14, 14, twoEntries), {1, 1, 0, 0}},
        // A picture start below the logic start: no logic entries.
        {"starts out of order", Combined(11, 8, 14, 14, twoEntries), {0, 2, 0, 0}},
        // Sound starting past the end of the file.
        {"sound past end", Combined(8, 14, 14, 200, twoEntries), {2, 0, 0, 0}},
        // View entries that the file holds only in part: the two whole
        // ones are read, the rest stay empty.
        {"view runs past end", Combined(8, 8, 8, 8 + 3 * 100, twoEntries), {0, 0, 2, 0}},
        // Far more than 256 entries: none kept.
        {"too many entries", Combined(8, 8, 8 + 3 * 257, 8 + 3 * 257, twoEntries), {0, 0, 0, 0}},
        // Too short to hold the starts at all.
        {"three bytes", {8, 0, 8}, {0, 0, 0, 0}},
        {"empty file", {}, {0, 0, 0, 0}},
    };
    game.gameId = "KQ4";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("KQ4dir", c.file);
        FillAllSlots();
        for (int kind = 0; kind < kResourceKinds; ++kind) {
            ReadResourceDirectory(game, resources, true, static_cast<ResourceKind>(kind));
            EXPECT_EQ(c.present[kind], PresentCount(static_cast<ResourceKind>(kind))) << "kind " << kind;
        }
    }
}

TEST_F(DirectoryTest, NamesMatchRegardlessOfLetterCase) {
    dir.write("LOGDIR", Entry(3, 0x42));
    dir.write("MHDIR", Combined(8, 11, 11, 11, Entry(4, 0x43)));
    ReadResourceDirectory(game, resources, false, LOGIC);
    EXPECT_EQ(3, resources.slotTable[LOGIC][0].volume);
    game.gameId = "mh";
    ReadResourceDirectory(game, resources, true, LOGIC);
    EXPECT_EQ(4, resources.slotTable[LOGIC][0].volume);
}

TEST_F(DirectoryTest, MissingFileIsFatalAndNamesTheFileAsBuilt) {
    struct Case {
        bool combined;
        std::string gameId;
        ResourceKind kind;
        std::string name;
    };
    const Case cases[] = {{false, "", SOUND, "snddir"}, {true, "GR", VIEW, "GRdir"}, {true, "", LOGIC, "dirs"}};
    for (const Case& c : cases) {
        game.gameId = c.gameId;
        try {
            ReadResourceDirectory(game, resources, c.combined, c.kind);
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const Error& error) {
            EXPECT_EQ("Unable to open file: " + dir.folder() + c.name + ", for reading!", error.what());
        }
    }
}

}  // namespace
}  // namespace zemra
