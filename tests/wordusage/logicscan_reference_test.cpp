// The word usage analysis on random games: call chains, cycles, call.v
// through recorded values, absent logics, and words that set no bit. The
// maps must be those saved from an earlier build, whose analysis agreed on
// every game with a plain model of the rules, which marks every logic on
// the call path at the moment a word is met.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "agiread/gamedata.h"
#include "agiread/resources.h"
#include "support/savedresults.h"
#include "wordusage/logicscan.h"

namespace zemra {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Map = std::optional<std::vector<std::uint8_t>>;

// One command of a generated logic. Filler commands and extra tests are
// there for the byte walk only; the model ignores them.
struct Op {
    enum Kind { Said, Call, CallV, AssignN, Filler };
    Op(Kind k, std::uint8_t first = 0, std::uint8_t second = 0) : kind(k), a(first), b(second) {}

    Kind kind;
    std::uint8_t a;  // logic, variable
    std::uint8_t b;  // value
    std::vector<std::uint16_t> words;
};

using Logic = std::optional<std::vector<Op>>;  // none: absent
using Game = std::array<Logic, 256>;

Bytes Encode(const std::vector<Op>& ops, std::mt19937& random) {
    Bytes code;
    for (const Op& op : ops) {
        switch (op.kind) {
        case Op::Said:
            code.push_back(0xFF);
            if (random() % 2) code.insert(code.end(), {0xFD, 0x07, 0x0A});  // !isset(10)
            if (random() % 3 == 0) code.push_back(0xFC);
            code.insert(code.end(), {0x0E, static_cast<std::uint8_t>(op.words.size())});
            for (std::uint16_t word : op.words) {
                code.push_back(static_cast<std::uint8_t>(word & 0xFF));
                code.push_back(static_cast<std::uint8_t>(word >> 8));
            }
            if (random() % 3 == 0) code.insert(code.end(), {0xFC, 0x01, 0x04, 0x05});  // OR group end, equaln
            code.insert(code.end(), {0xFF, 0x03, 0x00, 0x65, 0x02, 0x00});             // then print(2)
            break;
        case Op::Call:
            code.insert(code.end(), {0x16, op.a});
            break;
        case Op::CallV:
            code.insert(code.end(), {0x17, op.a});
            break;
        case Op::AssignN:
            code.insert(code.end(), {0x03, op.a, op.b});
            break;
        case Op::Filler:
            code.insert(code.end(), {0x00, 0x25, 0x01, 0x02, 0x03, 0xFE, 0x10, 0x00});
            break;
        }
    }
    return code;
}

GameData Pack(const Game& game, std::mt19937& random) {
    GameData resources;
    for (int logic = 0; logic < 256; ++logic) {
        if (!game[logic]) continue;
        Bytes code = Encode(*game[logic], random);
        Bytes data = {static_cast<std::uint8_t>(code.size()), static_cast<std::uint8_t>(code.size() >> 8)};
        data.insert(data.end(), code.begin(), code.end());
        data.insert(data.end(), {0x01, 0x03, 0x00, 'h', 'i', 0x00});  // a message section
        ResourceSlot& slot = resources.slotTable[LOGIC][static_cast<std::size_t>(logic)];
        slot.offset = static_cast<std::uint32_t>(resources.packedBuffer.size());
        slot.volume = 0;
        Bytes& buffer = resources.packedBuffer;
        buffer.insert(buffer.end(), {0x34, 0x12, 0x00, static_cast<std::uint8_t>(data.size()),
                                     static_cast<std::uint8_t>(data.size() >> 8)});
        buffer.insert(buffer.end(), data.begin(), data.end());
    }
    return resources;
}

// A digest of every logic's map, and of which logics have one.
std::string MapsDigest(const WordData& words) {
    testsupport::Digest digest;
    for (const Map& map : words.logicBitmaps) {
        digest.add(static_cast<std::uint64_t>(map.has_value()));
        if (map) digest.add(*map);
    }
    return digest.hex();
}

// Logics drawn from a small set of numbers, so that calls meet present
// logics, absent ones, the caller itself and logic 0 often; chains of calls
// to the next number make deep paths. A quiet game has few said tests, so
// that many passes meet no word and values recorded later in a pass make
// call.v reach further.
Game RandomGame(std::mt19937& random, std::size_t mapSize, bool quiet) {
    std::vector<int> numbers;
    const int spread = 8 + static_cast<int>(random() % 60);
    for (int n = 0; n < 256 && static_cast<int>(numbers.size()) < spread; n += 1 + static_cast<int>(random() % 6))
        numbers.push_back(n);
    auto pick = [&] { return static_cast<std::uint8_t>(numbers[random() % numbers.size()]); };
    auto word = [&]() -> std::uint16_t {
        switch (random() % 10) {
        case 0:
            return 0;
        case 1:
            return 9999;
        case 2:
            return static_cast<std::uint16_t>(4 * mapSize + random() % 8);  // just past the map
        case 3:
            return static_cast<std::uint16_t>(4096 + random() % 100);
        default:
            return static_cast<std::uint16_t>(1 + random() % (4 * mapSize));
        }
    };

    Game game;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int logic = numbers[i];
        if (random() % 8 == 0) continue;  // listed in calls, absent from the game
        std::vector<Op> ops;
        const int count = static_cast<int>(random() % 7);
        for (int k = 0; k < count; ++k) {
            switch (random() % 9) {
            case 0:
            case 1: {
                if (quiet && random() % 12 != 0) {
                    if (random() % 2)
                        ops.push_back({Op::CallV, static_cast<std::uint8_t>(random() % 3)});
                    else
                        ops.push_back({Op::Call, pick()});
                    break;
                }
                Op said(Op::Said);
                for (int w = 1 + static_cast<int>(random() % 3); w > 0; --w) said.words.push_back(word());
                ops.push_back(said);
                break;
            }
            case 2:
                ops.push_back({Op::Call, pick()});
                break;
            case 3:
                ops.push_back({Op::AssignN, static_cast<std::uint8_t>(random() % 3), pick()});
                break;
            case 4:
                ops.push_back({Op::CallV, static_cast<std::uint8_t>(random() % 3)});
                break;
            case 5:
                ops.push_back({Op::Filler});
                break;
            default:
                if (i + 1 < numbers.size()) ops.push_back({Op::Call, static_cast<std::uint8_t>(numbers[i + 1])});
                break;
            }
        }
        game[logic] = ops;
    }
    return game;
}

TEST(LogicScanReference, RandomGamesGiveTheSavedMaps) {
    std::mt19937 random(20240611);
    std::vector<std::string> results;
    for (int round = 0; round < 1200; ++round) {
        // Now and then a map large enough to hold words from 4096 on.
        const std::size_t mapSize = round % 8 == 7 ? 1030 + random() % 50 : 1 + random() % 12;
        const Game game = RandomGame(random, mapSize, round % 3 != 0);
        const GameData resources = Pack(game, random);
        WordData words;
        words.wordBitmapSize = static_cast<std::uint32_t>(mapSize);
        BuildWordUsageBitmaps(resources, words);
        results.push_back(MapsDigest(words));
    }
    testsupport::ExpectSavedResults("logicscan-random-games.txt", results);
}

// The deepest path a game can have: logic 0 calls nothing, so pass 1 walks
// the chain 1, 2, ..., 255 and back to 0 with all 256 logics on the path,
// each with a said test of its own.
TEST(LogicScanReference, ChainThroughAllLogics) {
    std::mt19937 random(7);
    Game game;
    for (int logic = 0; logic < 256; ++logic) {
        Op said(Op::Said);
        said.words = {static_cast<std::uint16_t>(1 + logic), static_cast<std::uint16_t>(256 - logic)};
        game[logic] = std::vector<Op>{said, {Op::Call, static_cast<std::uint8_t>((logic + 1) % 256)}};
    }
    game[0]->pop_back();
    const GameData resources = Pack(game, random);
    WordData words;
    words.wordBitmapSize = 70;
    BuildWordUsageBitmaps(resources, words);
    EXPECT_EQ(MapsDigest(words), "12a00bd29af6ca00");
}

}  // namespace
}  // namespace zemra
