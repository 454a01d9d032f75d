// Reading every real game folder (ReadGame: the four directories, the
// packed resources, the object file and the dictionary), checked for what
// must hold in any game, damaged or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "agiread/error.h"
#include "agiread/readgame.h"
#include "support/gametable.h"

namespace zemra {
namespace {

using testsupport::ReadRealGames;
using testsupport::RealGame;

// Every present slot points at its own record, the records lie back to
// back from 0 and the last ends at the buffer's end.
void ExpectRecordsBackToBack(const GameData& resources) {
    const std::vector<std::uint8_t>& buffer = resources.packedBuffer;
    std::vector<std::uint32_t> offsets;
    for (const auto& kind : resources.slotTable)
        for (const ResourceSlot& slot : kind) {
            if (!slot.present()) continue;
            offsets.push_back(slot.offset);
            EXPECT_TRUE(slot.volume == VOLUME_LOOSE || slot.volume < kVolumeCount)
                << "volume " << int(slot.volume);
        }
    std::sort(offsets.begin(), offsets.end());
    std::size_t expected = 0;
    for (std::uint32_t offset : offsets) {
        ASSERT_EQ(expected, offset);
        ASSERT_LE(offset + kRecordHeaderSize, buffer.size());
        ASSERT_EQ(0x34, buffer[offset]);
        ASSERT_EQ(0x12, buffer[offset + 1]);
        expected = offset + kRecordHeaderSize + (buffer[offset + 3] | (buffer[offset + 4] << 8));
        ASSERT_LE(expected, buffer.size());
    }
    EXPECT_EQ(buffer.size(), expected);
}

struct LogicTextCount {
    int withText = 0;  // logics with at least one message
    int readable = 0;  // of those, logics whose text reads as text
};

// A logic record's data starts with its code length, and the code lies
// inside the data; the message text after it is in clear. Text is judged
// by its bytes: a text area of which nine tenths are printable ASCII,
// newlines or zeros. Text left encrypted, or decrypted with the key out of
// step, fails that for nearly every logic.
void CheckLogicRecords(const GameData& resources, LogicTextCount& count) {
    for (int number = 0; number < kSlotsPerKind; ++number) {
        const ResourceSlot& slot = resources.slotTable[LOGIC][number];
        if (!slot.present()) continue;
        SCOPED_TRACE("logic " + std::to_string(number));
        const std::uint8_t* record = resources.packedBuffer.data() + slot.offset;
        std::size_t length = record[3] | (record[4] << 8);
        ASSERT_GE(length, 2u);
        const std::uint8_t* data = record + kRecordHeaderSize;
        std::size_t code = data[0] | (data[1] << 8);
        ASSERT_LE(code + 2, length);
        if (code + 5 > length || data[2 + code] == 0) continue;
        std::size_t messages = data[2 + code];
        std::size_t textPosition = 3 + code;
        std::size_t end = std::min(length, textPosition + (data[textPosition] | (data[textPosition + 1] << 8)));
        std::size_t printable = 0, total = 0;
        for (std::size_t i = textPosition + 2 + 2 * messages; i < end; ++i, ++total)
            printable += data[i] == 0 || data[i] == '\n' || (data[i] >= 0x20 && data[i] < 0x7F);
        if (total == 0) continue;
        ++count.withText;
        count.readable += printable * 10 >= total * 9;
    }
}

TEST(RealGames, ReadingHoldsForEveryGame) {
    std::vector<RealGame> rows = ReadRealGames();
    if (rows.empty()) GTEST_SKIP() << "no real game folders at " << ZEMRA_AGI_GAMES_DIR << " (set ZEMRA_AGI_GAMES_DIR)";

    int packed = 0;
    std::vector<std::string> unpacked;
    LogicTextCount text;
    for (const RealGame& row : rows) {
        SCOPED_TRACE(row.folder);
        GameSpec game = row.spec();
        ASSERT_NE(nullptr, game.profile) << "profile row " << row.profileRow;

        GameData resources;
        GameReading reading;
        try {
            resources = ReadGame(game, reading);
        } catch (const Error& error) {
            if (error.kind() == ErrorKind::GameNotAdded) {
                unpacked.push_back(row.folder);
                continue;
            }
            // A placeholder object file too short for its own names area
            // (groza's 6 bytes) ends the game, saying what it lacks.
            EXPECT_EQ(error.kind(), ErrorKind::DamagedGame) << error.what();
            EXPECT_EQ(0, std::string(error.what()).rfind("Unable to read the inventory objects of ", 0))
                << error.what();
            EXPECT_NE(error.detail().find("past its end"), std::string::npos) << error.detail();
            std::printf("%s: %s\n", row.folder.c_str(), error.what());
            continue;
        }
        ++packed;
        ExpectRecordsBackToBack(resources);
        // Logic 0 is the one the interpreter starts; every game has it.
        EXPECT_TRUE(resources.slotTable[LOGIC][0].present());
        CheckLogicRecords(resources, text);
    }
    std::printf("packed %d games, %d of %d logics with messages read as text", packed, text.readable, text.withText);
    if (!unpacked.empty()) {
        std::printf("; nothing found in:");
        for (const std::string& folder : unpacked) std::printf(" %s", folder.c_str());
    }
    std::printf("\n");
    EXPECT_LE(unpacked.size(), rows.size() / 20) << "ReadGame found nothing in many games";
    EXPECT_GE(text.readable * 20, text.withText * 19) << "message text of many logics is not in clear";
}

}  // namespace
}  // namespace zemra
