// Every sound of every real game read by the sound reader from its packed
// record, as the console will play it, from a buffer of exactly its length
// so that under the sanitizers a read outside the record fails the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "agiread/error.h"
#include "agiread/readgame.h"
#include "agisound/agisound.h"
#include "support/gametable.h"

namespace zemra {
namespace {

using testsupport::ReadRealGames;
using testsupport::RealGame;

struct SoundCount {
    int sounds = 0;
    int whole = 0;     // every voice at its end mark
    int sounding = 0;  // some voice has a note of some duration
    std::string faulted;  // "game/sound" of each sound that ran past its record
    std::uint32_t longest = 0;
};

void ReadEverySound(const std::string& folder, const GameData& resources, SoundCount& count) {
    for (int number = 0; number < kSlotsPerKind; ++number) {
        const ResourceSlot& slot = resources.slotTable[SOUND][number];
        if (!slot.present()) continue;
        const std::uint8_t* record = resources.packedBuffer.data() + slot.offset;
        const std::size_t length = record[3] | (record[4] << 8);
        std::vector<std::uint8_t> data(record + kRecordHeaderSize, record + kRecordHeaderSize + length);
        SoundSummary summary = SummarizeSound(data.data(), data.size());
        ++count.sounds;
        count.whole += !summary.faulted();
        count.sounding += summary.ticks > 0;
        if (summary.faulted()) count.faulted += " " + folder + "/" + std::to_string(number);
        if (summary.ticks > count.longest) count.longest = summary.ticks;
    }
}

TEST(RealGames, EverySoundReadsFromItsRecord) {
    std::vector<RealGame> rows = ReadRealGames();
    if (rows.empty()) GTEST_SKIP() << "no real game folders at " << ZEMRA_AGI_GAMES_DIR << " (set ZEMRA_AGI_GAMES_DIR)";
    SoundCount count;
    for (const RealGame& row : rows) {
        SCOPED_TRACE(row.folder);
        GameData resources;
        GameReading reading;
        try {
            resources = ReadGame(row.spec(), reading);
        } catch (const Error& error) {
            if (error.kind() != ErrorKind::GameNotAdded && row.folder != "groza") ADD_FAILURE() << error.what();
            continue;
        }
        ReadEverySound(row.folder, resources, count);
    }
    std::printf("%d sounds read, %d whole, %d with a note of some length, the longest %u ticks\n", count.sounds,
                count.whole, count.sounding, count.longest);
    if (!count.faulted.empty()) std::printf("running past their record:%s\n", count.faulted.c_str());
    EXPECT_GT(count.sounds, 0);
    EXPECT_GE(count.sounding * 100, count.sounds * 99);
    // The sounds that run past their record are no PC sounds at all: those
    // of 0fb053, whose offsets all read 0x0404; demo3's from 209 on, which
    // start 01 01 as the Apple IIgs's do; hankqe's, jukebx's, patqst's and
    // presq's, text and other data in their place; and kq2bi's sound 36,
    // whose second voice lacks its end mark.
    std::string expected;
    for (int number = 0; number < 12; ++number) expected += " 0fb053/" + std::to_string(number);
    for (int number : {209, 210, 211, 212, 218, 219, 220, 223, 224, 225, 226})
        expected += " demo3/" + std::to_string(number);
    expected += " hankqe/11 hankqe/12 jukebx/4 kq2bi/36 patqst/117 presq/0 presq/1";
    EXPECT_EQ(expected, count.faulted);
}

}  // namespace
}  // namespace zemra
