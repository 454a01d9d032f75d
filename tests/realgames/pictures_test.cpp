// Every picture of every real game drawn by the picture renderer from its
// packed record, as the console will draw it. Each record's data is drawn
// from a buffer of exactly its length, so that under the sanitizers a read
// outside the record fails the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "agiread/error.h"
#include "agiread/readgame.h"
#include "picdraw/picdraw.h"
#include "support/gametable.h"

namespace zemra {
namespace {

using testsupport::ReadRealGames;
using testsupport::RealGame;

struct PictureCount {
    std::string game;
    std::string unended;  // "game/picture" of each picture that missed the end code
    int pictures = 0;
    int ended = 0;  // reached the end code
    int drawn = 0;  // left some pixel of the visual screen other than white
};

void DrawEveryPicture(const GameData& resources, int major, PictureCanvas& canvas, PictureCount& count) {
    for (int number = 0; number < kSlotsPerKind; ++number) {
        const ResourceSlot& slot = resources.slotTable[PICTURE][number];
        if (!slot.present()) continue;
        SCOPED_TRACE("picture " + std::to_string(number));
        const std::uint8_t* record = resources.packedBuffer.data() + slot.offset;
        const std::size_t length = record[3] | (record[4] << 8);
        std::vector<std::uint8_t> data(record + kRecordHeaderSize, record + kRecordHeaderSize + length);
        PictureDrawResult result = DrawPicture(data.data(), data.size(), major, canvas);
        ASSERT_LE(result.end, length);
        ++count.pictures;
        count.ended += result.endCodeFound;
        if (!result.endCodeFound) count.unended += " " + count.game + "/" + std::to_string(number);
        bool drawn = false;
        for (std::uint8_t pixel : canvas.visual) drawn = drawn || pixel != 15;
        count.drawn += drawn;
    }
}

TEST(RealGames, EveryPictureDrawsFromItsRecord) {
    std::vector<RealGame> rows = ReadRealGames();
    if (rows.empty()) GTEST_SKIP() << "no real game folders at " << ZEMRA_AGI_GAMES_DIR << " (set ZEMRA_AGI_GAMES_DIR)";

    auto canvas = std::make_unique<PictureCanvas>();
    PictureCount count;
    for (const RealGame& row : rows) {
        SCOPED_TRACE(row.folder);
        GameSpec game = row.spec();
        ASSERT_NE(nullptr, game.profile);
        GameData resources;
        GameReading reading;
        try {
            resources = ReadGame(game, reading);
        } catch (const Error& error) {
            // A game without resources has no pictures; groza's
            // placeholder object file stops its reading.
            if (error.kind() != ErrorKind::GameNotAdded && row.folder != "groza") ADD_FAILURE() << error.what();
            continue;
        }
        count.game = row.folder;
        DrawEveryPicture(resources, game.profile->major, *canvas, count);
    }
    std::printf("%d pictures drawn, %d reached the end code, %d drew on the visual screen\n", count.pictures,
                count.ended, count.drawn);
    if (!count.unended.empty()) std::printf("without the end code:%s\n", count.unended.c_str());
    EXPECT_GT(count.pictures, 0);
    // Pictures are written by picture editors, which end every one with
    // the end code; a stream that misses it was read out of step.
    EXPECT_GE(count.ended * 100, count.pictures * 99);
    EXPECT_GE(count.drawn * 100, count.pictures * 95);
}

}  // namespace
}  // namespace zemra
