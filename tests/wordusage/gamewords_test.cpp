// A game's words as the image takes them: the word list, its vocabulary
// marks and the logics' usage maps, computed from the game as read.
#include "wordusage/gamewords.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "gamewriter/gamewriter.h"
#include "wordlist/wordbytes.h"
#include "wordlist/wordrecords.h"

namespace zemra {
namespace {

using wordtest::Bytes;
using wordtest::EncodeWordsTok;
using wordtest::Record;
using wordtest::Records;

Dictionary Decode(const Bytes& wordsTok) { return wordtest::DecodeWords(wordsTok); }

// The word list, its marks and the maps, as the image takes them from a
// game: the vocabulary flags the number of its word, and the maps are sized
// from the highest number before the flags.
TEST(BuildGameWordsTest, MarksTheListAndSizesTheMapsOfTheLogics) {
    GameData game;
    game.dictionary = Decode(EncodeWordsTok({{"apple", 3}, {"axe", 7}, {"hatchet", 7}, {"bag", 12}}));
    const Bytes logic = gamewriter::LogicBuilder().said({7}).returns().build();
    ResourceSlot& slot = game.slotTable[LOGIC][4];
    slot.offset = 0;
    slot.volume = 0;
    game.packedBuffer = {0x34, 0x12, 0, static_cast<std::uint8_t>(logic.size()), 0};
    game.packedBuffer.insert(game.packedBuffer.end(), logic.begin(), logic.end());
    const Bytes vocabulary = {6, 0x80, 0, 'a', 'x', 'e', 0, 0};

    const WordData words = BuildGameWords(game, vocabulary);
    EXPECT_EQ(Records(words.wordRecords),
              (std::vector<Record>{{3, "apple"}, {0x8007, "axe"}, {12, "bag"}}));
    EXPECT_EQ(words.wordBitmapSize, 4u) << "(12 + 1) / 4 + 1";
    ASSERT_TRUE(words.logicBitmaps[4]);
    EXPECT_EQ(words.logicBitmaps[4]->size(), 4u);
    EXPECT_EQ((*words.logicBitmaps[4])[1], 1 << 6) << "word 7 gets mark 1 in logic 4's own map";
    for (int other = 0; other < 256; ++other) {
        if (other != 4) {
            EXPECT_FALSE(words.logicBitmaps[static_cast<std::size_t>(other)]) << other;
        }
    }
}

TEST(BuildGameWordsTest, AGameWithoutWordsHasMapsOfOneByte) {
    GameData game;
    game.dictionary = Decode(Bytes(52, 0));
    const WordData words = BuildGameWords(game, Bytes{0});
    EXPECT_FALSE(words.wordRecords);
    EXPECT_EQ(words.wordBitmapSize, 1u);
}

}  // namespace
}  // namespace zemra
