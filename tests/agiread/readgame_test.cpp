/*
 * Writes small games to temporary folders, reads them back with ReadGame and compares the result
 * with what was written. Each read takes a GameSpec, which says what to read and from where, and a
 * GameReading, which can serve several reads in turn. The tests cover a good read of both major
 * versions, two different games read through one GameReading, and reads that must end in an Error.
 * The folder has to be written, and where a case calls for it damaged, before ReadGame runs.
 */
#include "agiread/readgame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "agiread/error.h"
#include "gamewriter/gamewriter.h"
#include "support/smallgame.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using gamewriter::Bytes;

// GoogleTest builds a new fixture for each test, so the folder and the GameReading are shared by
// the rounds of a loop inside one test but not between tests.
class ReadGameTest : public ::testing::Test {
protected:
    // Writes the game into the fixture's folder and returns a spec pointing at it. Major version 3
    // gets ProfileAt(4), any other ProfileAt(1), so a test picks the profile through game.major
    // alone.
    GameSpec Write(const gamewriter::Game& game) {
        gamewriter::WriteGameFolder(game, dir.path());
        GameSpec spec;
        spec.profile = ProfileAt(game.major == 3 ? 4 : 1);
        spec.gameId = game.gameId;
        spec.name = "Caf\xE9";  // Windows-1252, as the image holds names
        spec.folder = dir.folder();
        return spec;
    }

    testsupport::TempDir dir;
    GameReading reading;
};

// One call gives everything the image is made from: the packed records
// behind the slots, the objects and the decoded dictionary.
TEST_F(ReadGameTest, GivesTheRecordsTheObjectsAndTheDictionary) {
    for (int major : {2, 3}) {
        SCOPED_TRACE("version " + std::to_string(major));
        const gamewriter::Game written = testsupport::SmallGame(major);
        const GameData& game = ReadGame(Write(written), reading);

        const ResourceSlot& picture = game.slotTable[PICTURE][1];
        ASSERT_TRUE(picture.present());
        // The iterators below reach three bytes past the record header. Stopping here when the
        // buffer is too short keeps them inside it.
        ASSERT_LE(picture.offset + kRecordHeaderSize + 3, game.packedBuffer.size());
        EXPECT_EQ(Bytes(game.packedBuffer.begin() + picture.offset + kRecordHeaderSize,
                        game.packedBuffer.begin() + picture.offset + kRecordHeaderSize + 3),
                  (Bytes{0xF0, 0x01, 0xFF}));
        EXPECT_TRUE(game.slotTable[LOGIC][0].present());
        EXPECT_FALSE(game.slotTable[VIEW][0].present());

        // The entry is dereferenced on the next line as an offset into inventoryNames, so an unset
        // one must end the test first.
        ASSERT_TRUE(game.inventoryNamePtrs[1]);
        EXPECT_STREQ(reinterpret_cast<const char*>(game.inventoryNames.data() + *game.inventoryNamePtrs[1]), "key");
        EXPECT_EQ(game.inventoryRooms[1], 3);

        // The lists are indexed by distance from 'a': 'a' is 0, 'b' is 1 and 'l' is 11.
        EXPECT_TRUE(game.dictionary.letterLists['a' - 'a']);
        EXPECT_TRUE(game.dictionary.letterLists['l' - 'a']);
        EXPECT_FALSE(game.dictionary.letterLists['b' - 'a']);
        EXPECT_TRUE(game.report.problems.empty());
    }
}

// A build reads its games one after another through one GameReading,
// which keeps its buffers' memory: nothing of one game may reach the next.
// A larger version 3 game with a volume missing comes first; the small game
// after it must read as it does alone.
TEST(ReadGameInTurnTest, EachGameReadsAsItDoesAlone) {
    gamewriter::Game large = testsupport::SmallGame(3);
    large.resources.push_back({VIEW, 4, Bytes(40000, 0x41), 1, gamewriter::Storage::Lzw});
    // This sound is the resource put in volume 2, the volume deleted below, so reading the large
    // game has something to report.
    large.resources.push_back({SOUND, 9, Bytes(300, 0x08), 2, gamewriter::Storage::Plain});
    large.objects.push_back({"lamp", 7});
    testsupport::TempDir largeDir, smallDir;
    gamewriter::WriteGameFolder(large, largeDir.path());
    fs::remove(largeDir.path() / "TGvol.2");
    gamewriter::WriteGameFolder(testsupport::SmallGame(2), smallDir.path());
    const GameSpec largeSpec{ProfileAt(4), "TG", "large", largeDir.folder()};
    const GameSpec smallSpec{ProfileAt(1), "", "small", smallDir.folder()};

    GameReading alone;
    const GameData expected = ReadGame(smallSpec, alone);
    GameReading inTurn;
    // Held as an object of its own, not a reference, because inTurn is used for two more reads
    // before the last comparison.
    const GameData first = ReadGame(largeSpec, inTurn);
    // Without problems in the first read, the check that the second report is empty would prove
    // nothing about leftovers.
    ASSERT_FALSE(first.report.problems.empty());
    const GameData& second = ReadGame(smallSpec, inTurn);

    EXPECT_EQ(second.packedBuffer, expected.packedBuffer);
    for (int kind = 0; kind < kResourceKinds; ++kind) {
        for (int number = 0; number < kSlotsPerKind; ++number) {
            const ResourceSlot& got = second.slotTable[kind][number];
            const ResourceSlot& want = expected.slotTable[kind][number];
            EXPECT_EQ(got.volume, want.volume) << kind << " " << number;
            // An absent slot is compared by its volume only; its offset is not held to any value.
            if (want.present()) {
                EXPECT_EQ(got.offset, want.offset) << kind << " " << number;
            }
        }
    }
    EXPECT_EQ(second.inventoryNames, expected.inventoryNames);
    EXPECT_EQ(second.inventoryNamePtrs, expected.inventoryNamePtrs);
    EXPECT_EQ(second.inventoryRooms, expected.inventoryRooms);
    EXPECT_TRUE(second.report.problems.empty());
    EXPECT_EQ(second.report.volumeBytes, expected.report.volumeBytes);
    for (int letter = 0; letter < 26; ++letter)
        EXPECT_EQ(static_cast<bool>(second.dictionary.letterLists[letter]),
                  static_cast<bool>(expected.dictionary.letterLists[letter]));

    // And the large game again reads as it did the first time.
    EXPECT_EQ(ReadGame(largeSpec, inTurn).packedBuffer, first.packedBuffer);
}

// What can go wrong: the game refused with its name and why, or the
// reader's own error; the name is shown in UTF-8.
TEST_F(ReadGameTest, ErrorsSayWhatKindTheyAreAndWhy) {
    struct Case {
        const char* what;
        // Runs after the game is written and before it is read. It can spoil the folder, the spec
        // or both; the lambdas capture nothing, so they convert to this plain function pointer.
        void (*damage)(const fs::path& folder, GameSpec& spec);
        ErrorKind kind;
        std::string message;  // {folder} stands for the game folder
        std::string detail;
    };
    const Case cases[] = {
        {"no profile", [](const fs::path&, GameSpec& spec) { spec.profile = nullptr; }, ErrorKind::GameNotAdded,
         "Error adding game: Caf\xC3\xA9", "no version profile was chosen for it"},
        {"no volume", [](const fs::path& folder, GameSpec&) { fs::remove(folder / "vol.0"); },
         ErrorKind::GameNotAdded, "Error adding game: Caf\xC3\xA9",
         "no resource could be read: 1 logic (0), 1 picture (1) dropped: vol.0 is missing"},
        {"no words.tok", [](const fs::path& folder, GameSpec&) { fs::remove(folder / "words.tok"); },
         ErrorKind::GameFile, "Unable to open file: \"{folder}words.tok\" for reading!", "No such file or directory"},
        {"no object", [](const fs::path& folder, GameSpec&) { fs::remove(folder / "object"); }, ErrorKind::GameFile,
         "Unable to open file: \"{folder}object\" for reading!", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, since the case before may have deleted a file or cleared the
        // profile.
        GameSpec spec = Write(testsupport::SmallGame(2));
        c.damage(dir.path(), spec);
        std::string message = c.message;
        // The 8 is the length of "{folder}". The file name follows the mark directly, so
        // dir.folder() has to bring its own closing separator.
        if (std::size_t at = message.find("{folder}"); at != std::string::npos) message.replace(at, 8, dir.folder());
        try {
            ReadGame(spec, reading);
            // Reached only when ReadGame returns normally; without it a case that raises no error
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_EQ(error.message(), message);
            EXPECT_EQ(error.detail(), c.detail);
        }
    }
}

}  // namespace
}  // namespace zemra
