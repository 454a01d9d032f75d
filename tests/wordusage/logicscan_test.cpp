#include "wordusage/logicscan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "agiread/resources.h"
#include "wordusage/commandtables.h"

namespace zemra {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytecode pieces. A said test is written as a whole condition block:
// IF, said, word count, the words, the closing byte and a 2-byte offset.
Bytes Said(std::initializer_list<std::uint16_t> words) {
    Bytes code = {0xFF, 0x0E, static_cast<std::uint8_t>(words.size())};
    for (std::uint16_t word : words) {
        code.push_back(static_cast<std::uint8_t>(word & 0xFF));
        code.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    code.insert(code.end(), {0xFF, 0x00, 0x00});
    return code;
}
Bytes Call(std::uint8_t logic) { return {0x16, logic}; }
Bytes CallV(std::uint8_t variable) { return {0x17, variable}; }
Bytes AssignN(std::uint8_t variable, std::uint8_t value) { return {0x03, variable, value}; }
Bytes Return() { return {0x00}; }

Bytes Code(std::initializer_list<Bytes> pieces) {
    Bytes code;
    for (const Bytes& piece : pieces) code.insert(code.end(), piece.begin(), piece.end());
    return code;
}

// A game's packed logics, built record by record as the packing pass lays
// them out: 0x34 0x12, volume byte, data length, then the data, which opens
// with the code length.
class PackedLogics {
public:
    // Appends a record whose data is the code length, the code and `tail`
    // (standing for the message section).
    void add(int logic, const Bytes& code, const Bytes& tail = {}) {
        Bytes data = {static_cast<std::uint8_t>(code.size() & 0xFF), static_cast<std::uint8_t>(code.size() >> 8)};
        data.insert(data.end(), code.begin(), code.end());
        data.insert(data.end(), tail.begin(), tail.end());
        addRecord(logic, data, static_cast<std::uint16_t>(data.size()));
    }

    // Appends a record with any data and any length field.
    void addRecord(int logic, const Bytes& data, std::uint16_t lengthField) {
        ResourceSlot& slot = resources.slotTable[LOGIC][static_cast<std::size_t>(logic)];
        slot.offset = static_cast<std::uint32_t>(resources.packedBuffer.size());
        slot.volume = 0;
        slot.length = static_cast<std::uint16_t>(kRecordHeaderSize + data.size());
        Bytes& buffer = resources.packedBuffer;
        buffer.insert(buffer.end(), {0x34, 0x12, 0x00, static_cast<std::uint8_t>(lengthField & 0xFF),
                                     static_cast<std::uint8_t>(lengthField >> 8)});
        buffer.insert(buffer.end(), data.begin(), data.end());
    }

    WordData run(std::uint32_t bitmapSize = 4) {
        WordData words;
        words.wordBitmapSize = bitmapSize;
        BuildWordUsageBitmaps(resources, words);
        return words;
    }

    GameData resources;
};

// The two bits of word w in a logic's map, or -1 when the logic has no map.
int Mark(const WordData& words, int logic, int word) {
    const auto& map = words.logicBitmaps[static_cast<std::size_t>(logic)];
    if (!map) return -1;
    const std::size_t byte = static_cast<std::size_t>(word) / 4;
    if (byte >= map->size()) return 0;
    return ((*map)[byte] >> (2 * (word % 4))) & 3;
}

std::vector<int> LogicsWithMaps(const WordData& words) {
    std::vector<int> logics;
    for (int logic = 0; logic < 256; ++logic)
        if (words.logicBitmaps[static_cast<std::size_t>(logic)]) logics.push_back(logic);
    return logics;
}

TEST(LogicScan, LogicWithoutSaidTestsGetsNoMap) {
    PackedLogics game;
    game.add(0, Code({AssignN(5, 6), {0x0C, 0x02}, Return()}));
    game.add(3, Code({Call(4)}));
    game.add(4, Code({{0x65, 0x01}}));  // print
    EXPECT_TRUE(LogicsWithMaps(game.run()).empty());
}

TEST(LogicScan, WordsOwnTwoBitsInTheirByte) {
    PackedLogics game;
    game.add(0, Said({1, 6, 11}));
    // Logic 9 reaches the same words as a callee of root 8: mark 2.
    game.add(8, Call(9));
    game.add(9, Said({1, 6, 11}));
    const WordData words = game.run(3);

    // Word 1: bits 2-3 of byte 0; word 6: bits 4-5 of byte 1; word 11: bits 6-7 of byte 2.
    EXPECT_EQ(*words.logicBitmaps[0], (Bytes{0x04, 0x10, 0x40}));
    // Logic 9: its own mark 2 (bits 3, 5, 7) and, merged from logic 0, mark 2 again.
    EXPECT_EQ(*words.logicBitmaps[9], (Bytes{0x08, 0x20, 0x80}));
    // Logic 8: mark 1 as root, mark 2 from logic 0.
    EXPECT_EQ(*words.logicBitmaps[8], (Bytes{0x0C, 0x30, 0xC0}));
    for (int logic : LogicsWithMaps(words)) EXPECT_EQ(words.logicBitmaps[logic]->size(), 3u);
}

TEST(LogicScan, WordsThatSetNoBit) {
    struct Case {
        const char* what;
        std::uint16_t word;
        std::uint32_t bitmapSize;
        bool mapCreated;
        int mark;  // of `word`
    };
    const Case cases[] = {
        {"any word", 0, 4, false, 0},
        {"rest of line", 9999, 4, false, 0},
        {"above the largest word but inside the map", 11, 3, true, 1},
        {"its byte just past the map", 12, 3, true, 0},
        {"far past the map", 500, 3, true, 0},
        {"inside a large map but 4096 or more", 4096, 2000, true, 0},
        {"largest word number with a bit", 4095, 2000, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackedLogics game;
        game.add(0, Said({c.word}));
        const WordData words = game.run(c.bitmapSize);
        ASSERT_EQ(words.logicBitmaps[0].has_value(), c.mapCreated);
        if (!c.mapCreated) continue;
        EXPECT_EQ(words.logicBitmaps[0]->size(), c.bitmapSize);
        EXPECT_EQ(Mark(words, 0, c.word), c.mark);
        int bitsSet = 0;
        for (std::uint8_t byte : *words.logicBitmaps[0]) bitsSet += __builtin_popcount(byte);
        EXPECT_EQ(bitsSet, c.mark ? 1 : 0);
    }
}

TEST(LogicScan, AnyWordAndRestOfLineBesideRealWords) {
    PackedLogics game;
    game.add(0, Said({0, 4, 9999}));
    const WordData words = game.run(2);
    EXPECT_EQ(*words.logicBitmaps[0], (Bytes{0x00, 0x01}));
}

TEST(LogicScan, LogicZeroWordsReachCalleeAndMergeIntoItsPass) {
    PackedLogics game;
    // The call comes first: the walk of logic 0 must go on after it.
    game.add(0, Code({Call(7), Said({5})}));
    game.add(7, Said({9}));
    const WordData words = game.run();

    EXPECT_EQ(Mark(words, 0, 5), 1);
    EXPECT_EQ(Mark(words, 0, 9), 1);
    EXPECT_EQ(Mark(words, 7, 5), 2);
    EXPECT_EQ(Mark(words, 7, 9), 3);
    EXPECT_EQ(LogicsWithMaps(words), (std::vector<int>{0, 7}));
}

TEST(LogicScan, CalleeOfALowerRootIsNotWalkedAgainInItsOwnPass) {
    PackedLogics game;
    game.add(0, Return());
    game.add(10, Call(90));
    game.add(90, Said({7}));
    const WordData words = game.run();
    EXPECT_EQ(Mark(words, 10, 7), 1);
    EXPECT_EQ(Mark(words, 90, 7), 2);
}

TEST(LogicScan, LowerLogicCalledByAHigherRootGetsMarkTwoToo) {
    PackedLogics game;
    game.add(10, Said({7}));
    game.add(90, Call(10));
    const WordData words = game.run();
    EXPECT_EQ(Mark(words, 10, 7), 3);
    EXPECT_EQ(Mark(words, 90, 7), 1);
}

TEST(LogicScan, CallsBetweenTwoLogicsEndAndMarkBoth) {
    PackedLogics game;
    game.add(20, Code({Call(21), Said({2})}));
    game.add(21, Code({Call(20), Said({3})}));
    const WordData words = game.run();
    // Pass 20 walks 21 once as callee; 21's call of 20 does nothing.
    EXPECT_EQ(Mark(words, 20, 2), 1);
    EXPECT_EQ(Mark(words, 20, 3), 1);
    EXPECT_EQ(Mark(words, 21, 2), 0);
    EXPECT_EQ(Mark(words, 21, 3), 2);
}

TEST(LogicScan, MapFirstMadeInAHigherPassGetsNoLogicZeroWords) {
    PackedLogics game;
    game.add(0, Said({5}));
    // Logic 3 calls through variable 40 before anything is assigned to it,
    // so its own pass finds nothing; root 20 assigns it and calls 3.
    game.add(3, CallV(40));
    game.add(20, Code({AssignN(40, 30), Call(3)}));
    game.add(30, Said({8}));
    const WordData words = game.run();

    EXPECT_EQ(Mark(words, 3, 8), 2);
    EXPECT_EQ(Mark(words, 3, 5), 0);
    EXPECT_EQ(Mark(words, 20, 8), 1);
    EXPECT_EQ(Mark(words, 20, 5), 2);
    // Logic 30 has its map before its own pass: not walked, but merged.
    EXPECT_EQ(Mark(words, 30, 8), 2);
    EXPECT_EQ(Mark(words, 30, 5), 2);
}

TEST(LogicScan, CallVFollowsRecordedValuesInOrder) {
    PackedLogics game;
    game.add(0, Code({AssignN(30, 12), AssignN(30, 14)}));
    game.add(1, CallV(30));
    // 12 first reaches 14 through its own call; when call.v comes to 14 it
    // has been walked in this pass already. Had 14 come first, 12 would not
    // carry word 4.
    game.add(12, Code({Said({3}), Call(14)}));
    game.add(14, Said({4}));
    const WordData words = game.run();
    EXPECT_EQ(Mark(words, 1, 3), 1);
    EXPECT_EQ(Mark(words, 1, 4), 1);
    EXPECT_EQ(Mark(words, 12, 3), 2);
    EXPECT_EQ(Mark(words, 12, 4), 2);
    EXPECT_EQ(Mark(words, 14, 3), 0);
    EXPECT_EQ(Mark(words, 14, 4), 2);
}

TEST(LogicScan, CallVKeepsEightDistinctValues) {
    PackedLogics game;
    // Repeats and zero take no slot; the ninth distinct value is dropped.
    Bytes assigns = Code({AssignN(30, 101), AssignN(30, 101), AssignN(30, 0)});
    for (int value = 102; value <= 109; ++value) {
        const Bytes assign = AssignN(30, static_cast<std::uint8_t>(value));
        assigns.insert(assigns.end(), assign.begin(), assign.end());
    }
    game.add(0, assigns);
    game.add(50, CallV(30));
    for (int k = 1; k <= 9; ++k) game.add(100 + k, Said({static_cast<std::uint16_t>(k)}));
    const WordData words = game.run();
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(Mark(words, 50, k), 1) << "word " << k;
    EXPECT_EQ(Mark(words, 50, 9), 0);
}

TEST(LogicScan, CallVBeforeAnyAssignDoesNothingAndValuesOutliveTheirLogic) {
    PackedLogics game;
    game.add(5, Code({CallV(31), AssignN(31, 40)}));
    game.add(7, CallV(31));
    game.add(40, Said({3}));
    const WordData words = game.run();
    EXPECT_FALSE(words.logicBitmaps[5].has_value());
    EXPECT_EQ(Mark(words, 7, 3), 1);
}

TEST(LogicScan, CallOfAbsentLogicOrOfItselfChangesNothing) {
    PackedLogics game;
    game.add(3, Code({Said({5}), Call(3), Call(200), Said({6})}));
    const WordData words = game.run();
    EXPECT_EQ(LogicsWithMaps(words), std::vector<int>{3});
    EXPECT_EQ(Mark(words, 3, 5), 1);
    EXPECT_EQ(Mark(words, 3, 6), 1);
}

TEST(LogicScan, AbsentRootIsSkippedEvenWithARecordBehindItsOffset) {
    PackedLogics game;
    game.add(4, Said({5}));
    game.resources.slotTable[LOGIC][4].volume = VOLUME_ABSENT;
    EXPECT_TRUE(LogicsWithMaps(game.run()).empty());
}

TEST(LogicScan, CommandsAfterReturnAreRead) {
    PackedLogics game;
    game.add(0, Code({Return(), Said({5}), Return(), Call(2)}));
    game.add(2, Said({6}));
    const WordData words = game.run();
    EXPECT_EQ(Mark(words, 0, 5), 1);
    EXPECT_EQ(Mark(words, 0, 6), 1);
}

TEST(LogicScan, MergeCarriesOnlyMarkOneOfLogicZero) {
    PackedLogics game;
    // Logic 0 reaches logic 60 only when logic 3 has assigned variable 40,
    // so logic 0 ends with word 8 at mark 2 alone.
    game.add(0, Code({Said({5}), CallV(40)}));
    game.add(3, Code({AssignN(40, 60), Call(0)}));
    game.add(4, Said({1}));
    game.add(60, Said({8}));
    const WordData words = game.run();

    EXPECT_EQ(Mark(words, 0, 5), 3);
    EXPECT_EQ(Mark(words, 0, 8), 2);
    EXPECT_EQ(Mark(words, 3, 5), 3);  // mark 1 as root, mark 2 merged
    EXPECT_EQ(Mark(words, 3, 8), 1);
    // Logic 4: word 5 from logic 0; neither word 8 nor, as a shift of the
    // whole byte would give, word 9.
    EXPECT_EQ(Mark(words, 4, 1), 1);
    EXPECT_EQ(Mark(words, 4, 5), 2);
    EXPECT_EQ(Mark(words, 4, 8), 0);
    EXPECT_EQ(Mark(words, 4, 9), 0);
}

TEST(LogicScan, ChainThroughEveryLogic) {
    PackedLogics game;
    for (int logic = 0; logic < 255; ++logic) game.add(logic, Call(static_cast<std::uint8_t>(logic + 1)));
    game.add(255, Said({2}));
    const WordData words = game.run(1);
    for (int logic = 0; logic < 256; ++logic) EXPECT_EQ(Mark(words, logic, 2), logic == 0 ? 1 : 1 | 2) << logic;
}

// A long chain of calls without said tests: its later passes walk nothing
// new, and a said test that a later value makes reachable is still found.
TEST(LogicScan, ChainWithoutWordsAndAValueRecordedLater) {
    PackedLogics game;
    for (int logic = 1; logic < 200; ++logic) game.add(logic, Call(static_cast<std::uint8_t>(logic + 1)));
    game.add(200, CallV(30));  // reaches nothing until variable 30 has a value
    game.add(210, AssignN(30, 220));
    game.add(215, Call(150));  // through the rest of the chain to logic 200
    game.add(220, Said({6}));
    const WordData words = game.run();
    EXPECT_EQ(LogicsWithMaps(words), (std::vector<int>{150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162,
                                                      163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175,
                                                      176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188,
                                                      189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 215,
                                                      220}));
    EXPECT_EQ(Mark(words, 215, 6), 1);
    EXPECT_EQ(Mark(words, 150, 6), 2);
    EXPECT_EQ(Mark(words, 200, 6), 2);
    EXPECT_EQ(Mark(words, 220, 6), 2);  // its own pass finds its map made
}

// Logics 1 and 2 reach nothing in their passes. In pass 3 logic 1 is
// walked before variable 30 gets a value and logic 2 with it; calling 2
// again after the value changes nothing, so no word is met.
TEST(LogicScan, LogicEnteredBeforeAValueIsRecordedIsNotWalkedAgainInThatPass) {
    PackedLogics game;
    game.add(1, Call(2));
    game.add(2, CallV(30));
    game.add(3, Code({Call(1), AssignN(30, 9), Call(2)}));
    game.add(9, Said({5}));
    EXPECT_EQ(LogicsWithMaps(game.run()), (std::vector<int>{9}));
}

// A root passed over for the map it already has is walked again when a
// later root calls it.
TEST(LogicScan, RootWithAMapStillPassesItsWordsToALaterCaller) {
    PackedLogics game;
    game.add(3, Call(5));
    game.add(5, Said({4}));
    game.add(7, Call(5));
    const WordData words = game.run();
    EXPECT_EQ(Mark(words, 3, 4), 1);
    EXPECT_EQ(Mark(words, 5, 4), 2);
    EXPECT_EQ(Mark(words, 7, 4), 1);
}

// Each action command followed by its argument bytes and a said test. The
// arguments are 0x7A (add.to.pic, 7 argument bytes): a walk that skips too
// few of them reads one as a command and jumps past the said test, one
// that skips too many misses the said test's IF.
TEST(LogicScan, ActionArgumentCounts) {
    const std::string counts =
        "0112222222" "2211111111" "1111110110" "1111011333" "3222211222"
        "2222221211" "1111111113" "1112122112" "2553112211" "4011122212"
        "0113330012" "1300252120" "0377000001" "3001100000" "0011100330"
        "3441521201" "1010022220" "1000110104" "20";
    ASSERT_EQ(counts.size(), 182u);
    for (int code = 0; code < 255; ++code) {
        const int expected = code < 182 ? counts[static_cast<std::size_t>(code)] - '0' : (code == 0xFE ? 2 : 0);
        EXPECT_EQ(actionCommands[static_cast<std::size_t>(code)].argumentBytes, expected) << "code " << code;

        PackedLogics game;
        Bytes code_bytes = {static_cast<std::uint8_t>(code)};
        code_bytes.insert(code_bytes.end(), static_cast<std::size_t>(expected), 0x7A);
        const Bytes said = Said({0x0101});
        code_bytes.insert(code_bytes.end(), said.begin(), said.end());
        game.add(0, code_bytes);
        EXPECT_EQ(Mark(game.run(65), 0, 0x0101), 1) << "code " << code;
    }
}

// The same for the tests of a condition, with arguments 0x0B (posn, 5
// argument bytes) and the said test inside the same block.
TEST(LogicScan, TestArgumentCounts) {
    const std::string counts = "0222222111" "251002555";
    for (int test = 0; test < kTestCommandCount; ++test) {
        if (test == kTestSaid) continue;
        const int expected = counts[static_cast<std::size_t>(test)] - '0';
        EXPECT_EQ(testCommands[static_cast<std::size_t>(test)].argumentBytes, expected) << "test " << test;

        PackedLogics game;
        // The test's arguments are all 0x0B, between its two bytes and the rest.
        Bytes code(2 + static_cast<std::size_t>(expected), 0x0B);
        code[0] = 0xFF;
        code[1] = static_cast<std::uint8_t>(test);
        code.insert(code.end(), {0x0E, 0x01, 0x01, 0x01, 0xFF, 0x00, 0x00});
        game.add(0, code);
        EXPECT_EQ(Mark(game.run(65), 0, 0x0101), 1) << "test " << test;
    }
}

TEST(LogicScan, CommandNames) {
    EXPECT_STREQ(testCommands[0].name, "eval.z");
    EXPECT_STREQ(testCommands[14].name, "said");
    EXPECT_STREQ(testCommands[18].name, "right.posn");
    EXPECT_STREQ(actionCommands[0].name, "return");
    EXPECT_STREQ(actionCommands[22].name, "call");
    EXPECT_STREQ(actionCommands[23].name, "call.v");
    EXPECT_STREQ(actionCommands[122].name, "add.to.pic");
    EXPECT_STREQ(actionCommands[181].name, "unknown181");
    EXPECT_STREQ(actionCommands[182].name, "");
    EXPECT_STREQ(actionCommands[253].name, "");
    EXPECT_STREQ(actionCommands[254].name, "GOTO");
    EXPECT_STREQ(actionCommands[255].name, "IF");
}

TEST(LogicScan, ConditionBlocks) {
    struct Case {
        const char* what;
        Bytes code;
        std::vector<int> marked;  // words at mark 1 in logic 0; the rest are 0
    };
    const Case cases[] = {
        {"or brackets and not take no arguments",
         {0xFF, 0xFC, 0xFD, 0x0E, 0x01, 0x05, 0x00, 0xFE, 0x0E, 0x01, 0x06, 0x00, 0xFC, 0xFF, 0x00, 0x00},
         {5, 6}},
        {"several words and tests in one block",
         {0xFF, 0x07, 0x0E, 0x0E, 0x02, 0x02, 0x00, 0x03, 0x00, 0x01, 0x0E, 0x0E, 0xFF, 0x00, 0x00},
         {2, 3}},
        // The block offset after the closing byte looks like IF said: it is skipped.
        {"block offset skipped", {0xFF, 0x0D, 0xFF, 0xFF, 0x0E, 0x01, 0x07, 0x00, 0xFF, 0x00, 0x00}, {}},
        // Not a test: read on byte by byte to the block's end.
        {"byte 19 to 251 in a condition",
         {0xFF, 0x13, 0x50, 0xFB, 0x0E, 0x01, 0x05, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x0E, 0x01, 0x06, 0x00, 0xFF, 0x00,
          0x00},
         {5, 6}},
        {"said with no words", {0xFF, 0x0E, 0x00, 0x0E, 0x01, 0x02, 0x00, 0xFF, 0x00, 0x00}, {2}},
        {"GOTO offset skipped", {0xFE, 0xFF, 0x0E, 0x0E, 0x01, 0x02, 0x00}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackedLogics game;
        game.add(0, c.code);
        const WordData words = game.run(4);
        for (int word = 0; word < 16; ++word) {
            const bool marked = std::find(c.marked.begin(), c.marked.end(), word) != c.marked.end();
            EXPECT_EQ(Mark(words, 0, word), marked ? 1 : (c.marked.empty() ? -1 : 0)) << "word " << word;
        }
    }
}

// Damaged records and code: the walk keeps to the logic's own code and
// record, and to packedBuffer.
TEST(LogicScan, WalkStaysInsideItsCodeAndRecord) {
    // What would be marked if the walk read on past the end of the code.
    const Bytes restOfSaid = {0x09, 0x00, 0xFF, 0x00, 0x00};
    struct Case {
        const char* what;
        Bytes code;
        Bytes tail;
        std::vector<int> marked;
    };
    const Case cases[] = {
        {"said cut inside its words", {0xFF, 0x0E, 0x02, 0x05, 0x00}, restOfSaid, {5}},
        {"said cut inside a word", {0xFF, 0x0E, 0x02, 0x05, 0x00, 0x09}, {0x00, 0xFF, 0x00, 0x00}, {5}},
        {"said cut before its count", {0xFF, 0x0E}, {0x01, 0x09, 0x00, 0xFF, 0x00, 0x00}, {}},
        {"condition not closed", {0xFF, 0x0D}, {0x0E, 0x01, 0x09, 0x00, 0xFF, 0x00, 0x00}, {}},
        {"message section after the code", {0x00}, Said({9}), {}},
        {"call argument past the end", {0x16}, {0x01}, {}},
        {"call.v argument past the end", {0x03, 0x1F, 0x01, 0x17}, {0x1F}, {}},
        {"assignn arguments past the end", {0x03, 0x1E}, {0x01}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackedLogics game;
        game.add(0, c.code, c.tail);
        game.add(1, Said({9}));
        // Follows variable 30, which only a read past the end could set.
        game.add(2, CallV(30));
        const WordData words = game.run(4);
        EXPECT_EQ(Mark(words, 0, 9), c.marked.empty() ? -1 : 0);
        for (int word : c.marked) EXPECT_EQ(Mark(words, 0, word), 1);
        EXPECT_FALSE(words.logicBitmaps[2].has_value());
    }
}

TEST(LogicScan, CodeLengthPastTheRecordStopsAtTheRecord) {
    PackedLogics game;
    // Logic 0 claims 200 code bytes; the next record (logic 1) holds a said test.
    game.addRecord(0, {200, 0, 0x00}, 3);
    game.add(1, Said({9}));
    const WordData words = game.run();
    EXPECT_FALSE(words.logicBitmaps[0].has_value());
    EXPECT_EQ(Mark(words, 1, 9), 1);
}

TEST(LogicScan, RecordLengthPastTheBufferIsClipped) {
    PackedLogics game;
    Bytes data = {0xFF, 0xFF};  // code length 65535
    const Bytes said = Said({5});
    data.insert(data.end(), said.begin(), said.end());
    game.addRecord(0, data, 0xFFFF);
    const WordData words = game.run();
    EXPECT_EQ(Mark(words, 0, 5), 1);
}

TEST(LogicScan, RecordsThatDoNotFitAreAbsent) {
    // Offsets of logic 9's record counted back from the end of packedBuffer
    // (negative: past it): the header lies partly or wholly outside.
    for (int fromEnd : {4, 1, 0, -100}) {
        SCOPED_TRACE(fromEnd);
        PackedLogics game;
        game.add(0, Code({Call(9), Said({5})}));
        game.add(9, Said({6}));
        const auto size = static_cast<int>(game.resources.packedBuffer.size());
        game.resources.slotTable[LOGIC][9].offset = static_cast<std::uint32_t>(size - fromEnd);
        const WordData words = game.run();
        EXPECT_FALSE(words.logicBitmaps[9].has_value());
        EXPECT_EQ(Mark(words, 0, 5), 1);
        EXPECT_EQ(Mark(words, 0, 6), 0);
    }
    PackedLogics game;
    game.add(0, Said({5}));
    game.resources.slotTable[LOGIC][0].offset = 0xFFFFFFFF;
    EXPECT_TRUE(LogicsWithMaps(game.run()).empty());
}

TEST(LogicScan, RecordTooShortForItsCodeLength) {
    for (std::uint16_t length : {0, 1, 2}) {
        PackedLogics game;
        // The length field leaves out the code length's second byte and the code.
        game.addRecord(0, Code({{0x06, 0x00}, Said({5})}), length);
        EXPECT_TRUE(LogicsWithMaps(game.run()).empty()) << length;
    }
}

}  // namespace
}  // namespace zemra
