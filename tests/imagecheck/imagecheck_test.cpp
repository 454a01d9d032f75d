// The shared image checks on their own: what they read, that each game's
// block is judged apart from the others, and the rule that every directory
// entry has a record of its own.
#include "imagecheck/imagecheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli/clisupport.h"

namespace zemra::imagecheck {
namespace {

using clitest::AddressField;
using clitest::Bytes;
using clitest::LE32At;
using clitest::OffsetOf;
using clitest::PutLE32At;
using testsupport::TempDir;

// A source over `bytes` that notes any read at or past its end.
struct WatchedImage {
    const Bytes* bytes;
    uint32_t end;
    mutable bool readPastEnd = false;

    ByteSource source(bool exact) const { return {Read, this, end, exact}; }

    static uint8_t Read(const void* context, uint32_t address) {
        const WatchedImage& image = *static_cast<const WatchedImage*>(context);
        if (address < kCartridgeBase || address >= image.end) {
            image.readPastEnd = true;
            return 0;
        }
        const std::size_t offset = address - kCartridgeBase;
        return offset < image.bytes->size() ? (*image.bytes)[offset] : 0;
    }
};

// Runs every check a front end may run, block by block; the first fault.
struct Outcome {
    uint32_t entries = 0;
    Fault fault;
    Game games[kMaxGames];
};
Outcome CheckAll(const ByteSource& source) {
    Outcome outcome;
    Header header;
    if (!CheckHeader(source, header, outcome.fault)) return outcome;
    Fault tableFault;
    outcome.entries = CheckTable(source, header, outcome.games, tableFault);
    static BlockWork work;
    for (uint32_t game = 0; game < outcome.entries; ++game) {
        Fault fault;
        if (!CheckBlock(source, game, outcome.games[game], work, fault) && outcome.fault.code == kFaultNone)
            outcome.fault = fault;
    }
    if (outcome.entries < header.gameCount) {
        outcome.fault = tableFault;
    } else if (outcome.fault.code == kFaultNone) {
        CheckImageEnd(source, outcome.games[outcome.entries - 1].blockEnd, outcome.fault);
    }
    return outcome;
}

const Bytes& ThreeGames() {
    static const Bytes image = [] {
        TempDir dir;
        return clitest::BuildImage(
            dir, {clitest::SmallVersion2Game(), clitest::SmallVersion3Game(), clitest::SmallVersion2Game()});
    }();
    return image;
}

// Cut anywhere, an image is a fault (an exact end) or holds no game data,
// and no check reads at or past the end it was given, whether that end is
// the file's or only a bound.
TEST(ImageCheck, ACutImageFailsWithoutAReadPastItsEnd) {
    const Bytes& intact = ThreeGames();
    ASSERT_FALSE(intact.empty());
    for (bool exact : {true, false}) {
        for (std::size_t size = 0x20000 - 7; size < intact.size(); size += 7) {
            Bytes cut(intact.begin(), intact.begin() + static_cast<std::ptrdiff_t>(size));
            WatchedImage image{&cut, kCartridgeBase + static_cast<uint32_t>(size)};
            Outcome outcome = CheckAll(image.source(exact));
            EXPECT_FALSE(image.readPastEnd) << "cut to " << size << (exact ? "" : ", bounded");
            EXPECT_TRUE(outcome.fault.code != kFaultNone || HoldsNoGameData(outcome.fault)) << "cut to " << size;
        }
    }
    WatchedImage whole{&intact, kCartridgeBase + static_cast<uint32_t>(intact.size())};
    Outcome outcome = CheckAll(whole.source(true));
    EXPECT_EQ(outcome.fault.problem, Problem::kNone);
    EXPECT_EQ(outcome.entries, 3u);
    EXPECT_FALSE(whole.readPastEnd);
}

// A file cut inside the game table is named as such: from its exact end,
// and from a bounded end, past which the cartridge reads zeros, by where
// the table's trailing zeros start; never as the entry field the zeros
// break. A whole table read from a bounded end passes.
TEST(ImageCheck, AFileCutInsideTheTableIsNamedAsSuch) {
    const Bytes& intact = ThreeGames();
    ASSERT_FALSE(intact.empty());
    const std::size_t table = kHeaderOffset + kHeaderSize, tableEnd = table + 3 * kGameTableEntrySize;
    for (std::size_t size = table + 1; size < tableEnd; ++size) {
        SCOPED_TRACE("cut to " + std::to_string(size));
        Bytes cut(intact.begin(), intact.begin() + static_cast<std::ptrdiff_t>(size));
        WatchedImage file{&cut, kCartridgeBase + static_cast<uint32_t>(size)};
        Header header;
        Fault fault;
        ASSERT_FALSE(CheckHeader(file.source(true), header, fault));
        EXPECT_EQ(Problem::kTableCut, fault.problem);
        EXPECT_EQ(kCartridgeBase + size, fault.address);
        WatchedImage cartridge{&cut, kCartridgeEnd};  // zeros past the file
        ASSERT_FALSE(CheckHeader(cartridge.source(false), header, fault));
        EXPECT_EQ(Problem::kTableCut, fault.problem);
        EXPECT_EQ(static_cast<uint32_t>(kFaultImageEnd), fault.code);
        EXPECT_EQ(kNoGame, fault.game);
        // The cut, or before it over the zero bytes it ends with.
        std::size_t zeros = size;
        while (cut[zeros - 1] == 0) --zeros;
        EXPECT_EQ(kCartridgeBase + zeros, fault.address);
    }
    WatchedImage whole{&intact, kCartridgeEnd};
    Header header;
    Fault fault;
    EXPECT_TRUE(CheckHeader(whole.source(false), header, fault)) << static_cast<int>(fault.problem);
    // A last entry of zeros with the blocks after it is a damaged entry.
    Bytes zeroed = intact;
    std::fill(zeroed.begin() + static_cast<std::ptrdiff_t>(tableEnd - kGameTableEntrySize),
              zeroed.begin() + static_cast<std::ptrdiff_t>(tableEnd), 0);
    WatchedImage damaged{&zeroed, kCartridgeEnd};
    Outcome outcome = CheckAll(damaged.source(false));
    EXPECT_EQ(Problem::kEmptyEntry, outcome.fault.problem);
    EXPECT_EQ(2u, outcome.fault.game);
}

// A fault inside the second game's block leaves the table and the other
// two blocks sound, with the facts of the intact image; a fault in the
// second entry leaves the first game whole.
TEST(ImageCheck, EachBlockIsJudgedOnItsOwn) {
    const Bytes& intact = ThreeGames();
    ASSERT_FALSE(intact.empty());
    MemoryImage memory{intact.data(), intact.size()};
    Outcome sound = CheckAll(SourceOf(memory));
    ASSERT_EQ(sound.fault.code, static_cast<uint32_t>(kFaultNone));

    Bytes damaged = intact;
    const std::size_t letters = OffsetOf(LE32At(damaged, AddressField(1, kLetterIndex)));
    PutLE32At(damaged, letters, LE32At(damaged, letters) + 1);
    MemoryImage damagedMemory{damaged.data(), damaged.size()};
    const ByteSource source = SourceOf(damagedMemory);
    Header header;
    Fault fault;
    ASSERT_TRUE(CheckHeader(source, header, fault));
    Game games[kMaxGames];
    ASSERT_EQ(CheckTable(source, header, games, fault), 3u);
    static BlockWork work;
    for (uint32_t game : {0u, 2u}) {
        SCOPED_TRACE("game index " + std::to_string(game));
        ASSERT_TRUE(CheckBlock(source, game, games[game], work, fault));
        EXPECT_EQ(games[game].checked, BlockStep::kMaps);
        EXPECT_EQ(games[game].wordRecords, sound.games[game].wordRecords);
        EXPECT_EQ(games[game].mappedLogics, sound.games[game].mappedLogics);
        EXPECT_EQ(games[game].blockEnd, sound.games[game].blockEnd);
    }
    EXPECT_FALSE(CheckBlock(source, 1, games[1], work, fault));
    EXPECT_EQ(fault.code, static_cast<uint32_t>(kFaultLetterIndex));
    EXPECT_EQ(fault.game, 1u);
    EXPECT_EQ(fault.address, kCartridgeBase + letters);
    EXPECT_EQ(games[1].checked, BlockStep::kWords);

    Bytes badEntry = intact;
    badEntry[0x20020 + 80] = 'X';
    MemoryImage badEntryMemory{badEntry.data(), badEntry.size()};
    const ByteSource badEntrySource = SourceOf(badEntryMemory);
    ASSERT_TRUE(CheckHeader(badEntrySource, header, fault));
    EXPECT_EQ(CheckTable(badEntrySource, header, games, fault), 1u);
    EXPECT_EQ(fault.code, static_cast<uint32_t>(kFaultEntryMagic));
    EXPECT_EQ(fault.game, 1u);
    EXPECT_TRUE(CheckBlock(badEntrySource, 0, games[0], work, fault));
}

// Records of equal length, so that the lengths of the entries' records add
// up to the packed resources whichever of them an entry points at; picture
// 2 holds bytes that read as a record header of its own.
gamewriter::Game GameWithLookalikeRecords() {
    gamewriter::Game game = clitest::SmallVersion2Game();
    game.resources.push_back({PICTURE, 1, Bytes{0xF0, 0x02, 0xFF}, 0, gamewriter::Storage::Plain});
    game.resources.push_back({PICTURE, 2, Bytes{0x34, 0x12, 0, 0, 0, 0xFF}, 0, gamewriter::Storage::Plain});
    return game;
}

struct RecordDamage {
    const char* what;
    int kind, slot;          // the entry changed
    int fromKind, fromSlot;  // it takes that entry's address plus `offset` (-1: it is cleared)
    uint32_t offset;
    Problem problem;
    int faultKind, faultSlot, otherKind, otherSlot;  // the entry named, and the one it meets
};

TEST(ImageCheck, EveryDirectoryEntryHasARecordOfItsOwn) {
    TempDir dir;
    const Bytes intact = clitest::BuildImage(dir, {GameWithLookalikeRecords()});
    ASSERT_FALSE(intact.empty());
    auto entryOffset = [&](int kind, int slot) {
        return OffsetOf(LE32At(intact, AddressField(0, kLogicDir + kind))) + 4 * static_cast<std::size_t>(slot);
    };
    // Of two entries at one record the later in directory order is named.
    // Logic 1's own record, left without an entry, lies before the shared
    // one: the sharing is still what is told.
    const RecordDamage damages[] = {
        {"two pictures at one record", PICTURE, 1, PICTURE, 0, 0, Problem::kRecordShared, PICTURE, 1, PICTURE, 0},
        {"a sound at a logic's record", SOUND, 3, LOGIC, 1, 0, Problem::kRecordShared, SOUND, 3, LOGIC, 1},
        {"a logic at a later logic's record", LOGIC, 1, LOGIC, 2, 0, Problem::kRecordShared, LOGIC, 2, LOGIC, 1},
        {"a view inside a picture's record", VIEW, 0, PICTURE, 2, 5, Problem::kRecordOverlaps, VIEW, 0, PICTURE, 2},
        {"a record without its entry", SOUND, 3, -1, 0, 0, Problem::kRecordsDoNotFill, -1, 0, -1, 0},
    };
    for (const RecordDamage& damage : damages) {
        SCOPED_TRACE(damage.what);
        Bytes image = intact;
        const uint32_t before = LE32At(image, entryOffset(damage.kind, damage.slot));
        const uint32_t after =
            damage.fromKind < 0 ? 0 : LE32At(image, entryOffset(damage.fromKind, damage.fromSlot)) + damage.offset;
        PutLE32At(image, entryOffset(damage.kind, damage.slot), after);
        MemoryImage memory{image.data(), image.size()};
        Outcome outcome = CheckAll(SourceOf(memory));
        EXPECT_EQ(outcome.fault.problem, damage.problem);
        EXPECT_EQ(outcome.fault.code, static_cast<uint32_t>(kFaultResource));
        EXPECT_EQ(outcome.fault.game, 0u);
        if (damage.faultKind >= 0) {
            EXPECT_EQ(outcome.fault.address, kCartridgeBase + entryOffset(damage.faultKind, damage.faultSlot));
            EXPECT_EQ(outcome.fault.kind, damage.faultKind);
            EXPECT_EQ(outcome.fault.slot, static_cast<uint32_t>(damage.faultSlot));
            EXPECT_EQ(outcome.fault.otherKind, damage.otherKind);
            EXPECT_EQ(outcome.fault.otherSlot, static_cast<uint32_t>(damage.otherSlot));
        } else {
            EXPECT_EQ(outcome.fault.value, before);  // the first byte in no record
        }
    }
}

}  // namespace
}  // namespace zemra::imagecheck
