// Which dictionary words each logic can test, found by walking the logic
// bytecode without running it.
//
// Every command of a logic's code is read once, in storage order: jump
// offsets of IF and GOTO are skipped like any other argument, so code after
// a return and in branches that can never run is read too. call and call.v
// are followed into the called logic, and each word of a said test is noted
// for every logic on the call path that reached it. The maps go into the
// game block for the console interpreter.
//
// There is one pass per logic, as its root, and a pass walks each logic at
// most once. Nothing cuts a pass short: a game whose logics form a long
// chain of calls without said tests is walked whole in every pass, which
// the benchmark's hardest workload feels, but real games spend a few
// percent of their build here at most.
//
// A logic's map gives each word number two bits: mark 1 for words reached
// while the logic is the root of a pass (and for everything reached from
// logic 0, whose pass comes first), mark 2 for words reached while the logic
// is on the path above another root, and for the words of logic 0 that are
// merged in after the logic's own pass.
#include "wordusage/logicscan.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "agiread/bytereader.h"
#include "agiread/resources.h"
#include "wordusage/commandtables.h"
#include "wordlist/dictionary.h"

namespace zemra {

namespace {

constexpr int kLogicCount = 256;
constexpr int kValueSlots = 8;
constexpr std::uint8_t kEmptySlot = 0;

// The maps have no place for word numbers from 4096 on, whatever their size.
constexpr std::uint16_t kWordNumberLimit = 4096;

constexpr std::uint8_t kMark1 = 1;
constexpr std::uint8_t kMark2 = 2;
// Mark 1 of the four words of a map byte.
constexpr std::uint8_t kMark1Bits = 0x55;

// The code bytes of one logic, as positions in packedBuffer.
struct LogicCode {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The working tables of one game's analysis.
struct AnalysisState {
    const std::vector<std::uint8_t>& packedBuffer;
    const std::array<ResourceSlot, kSlotsPerKind>& logicSlots;
    WordData& words;

    std::array<bool, kLogicCount> visitedLogics{};
    std::vector<int> logicCallStack;
    // Values that assignn commands gave each variable, in the order first
    // met, for call.v to follow; kept for the whole game.
    std::array<std::array<std::uint8_t, kValueSlots>, 256> assignedValues{};
};

// Locates a logic's code. The record's 5-byte header must lie inside
// packedBuffer, otherwise the logic counts as absent. The code is clipped
// to the record's data and the data to packedBuffer, so a damaged length
// never lets the walk into another record.
std::optional<LogicCode> FindLogicCode(const AnalysisState& state, int logic) {
    const ResourceSlot& slot = state.logicSlots[static_cast<std::size_t>(logic)];
    const std::vector<std::uint8_t>& buffer = state.packedBuffer;
    const std::size_t record = slot.offset;
    if (record > buffer.size() || buffer.size() - record < kRecordHeaderSize) return std::nullopt;

    const std::size_t dataBegin = record + kRecordHeaderSize;
    const std::size_t dataLength = ReadLE16At(buffer, record + 3);
    const std::size_t dataEnd = std::min(dataBegin + dataLength, buffer.size());
    LogicCode code;
    code.begin = dataBegin + 2;
    if (code.begin > dataEnd) {
        // Too short to hold its code length: a logic with no code.
        code.begin = code.end = dataEnd;
        return code;
    }
    const std::size_t codeLength = ReadLE16At(buffer, dataBegin);
    code.end = std::min(code.begin + codeLength, dataEnd);
    return code;
}

// The walk over one logic's code. Every logic being walked has a position
// of its own, so that the walk of a caller goes on where its call stands.
struct CodeWalk {
    const std::uint8_t* bytes;  // packedBuffer
    std::size_t position;
    std::size_t end;

    bool has(std::size_t count) const { return position <= end && end - position >= count; }
    std::uint8_t read() { return bytes[position++]; }
};

// Notes word w for every logic on the call path. The map exists from the
// first word met, even one it has no bit for.
void MarkWord(AnalysisState& state, std::uint16_t word) {
    const std::vector<int>& path = state.logicCallStack;
    for (std::size_t depth = 0; depth < path.size(); ++depth) {
        std::optional<std::vector<std::uint8_t>>& map = state.words.logicBitmaps[static_cast<std::size_t>(path[depth])];
        if (!map) map.emplace(state.words.wordBitmapSize, 0);
        const std::size_t byte = word / 4u;
        if (word >= kWordNumberLimit || byte >= map->size()) continue;
        // In pass 0, where the root is logic 0, every logic gets mark 1.
        const std::uint8_t mark = depth == 0 || path.front() == 0 ? kMark1 : kMark2;
        (*map)[byte] = static_cast<std::uint8_t>((*map)[byte] | (mark << (2 * (word % 4u))));
    }
}

// Reads one condition block, from the byte after its IF up to and including
// the 2-byte offset after its closing byte. A block that is not closed
// before the end of the code ends there.
void ScanCondition(AnalysisState& state, CodeWalk& walk) {
    while (walk.position < walk.end) {
        const std::uint8_t test = walk.read();
        if (test == kConditionEnd) {
            walk.position += 2;
            return;
        }
        if (test >= kConditionOr) continue;  // OR bracket, NOT; 0xFE is taken the same way

        if (test == kTestSaid) {
            if (!walk.has(1)) break;
            const std::uint8_t count = walk.read();
            for (int i = 0; i < count; ++i) {
                if (!walk.has(2)) {
                    // Words cut off by the end of the code are not read.
                    walk.position = walk.end;
                    return;
                }
                const std::uint16_t word =
                    static_cast<std::uint16_t>(walk.bytes[walk.position] | (walk.bytes[walk.position + 1] << 8));
                walk.position += 2;
                // Neither the words the parser leaves out nor the rest of
                // the line is a word the player types.
                if (word != kIgnoredWords && word != kRestOfLine) MarkWord(state, word);
            }
            continue;
        }
        // Codes 19 to 251 are no test. Such a byte only shows up where the
        // walk has lost step with the code (or in damaged code); reading on
        // byte by byte finds the block's closing 0xFF, which is where the
        // walk must go on, while ending the block here would read its
        // remaining tests as actions.
        if (test < kTestCommandCount) walk.position += testCommands[test].argumentBytes;
    }
}

void RecordAssignedValue(AnalysisState& state, std::uint8_t variable, std::uint8_t value) {
    for (std::uint8_t& slot : state.assignedValues[variable]) {
        if (slot == value) return;
        if (slot == kEmptySlot) {
            slot = value;
            return;
        }
    }
    // Eight distinct values already known: further ones are dropped.
}

void AnalyseLogic(AnalysisState& state, int logic);

// Walks a logic's code, command by command.
void WalkCode(AnalysisState& state, CodeWalk& walk) {
    while (walk.position < walk.end) {
        const std::uint8_t command = walk.read();
        switch (command) {
        case kActionIf:
            ScanCondition(state, walk);
            break;
        case kActionAssignN:
            if (!walk.has(2)) {
                walk.position = walk.end;
                break;
            }
            RecordAssignedValue(state, walk.bytes[walk.position], walk.bytes[walk.position + 1]);
            walk.position += 2;
            break;
        case kActionCall:
            if (!walk.has(1)) {
                walk.position = walk.end;
                break;
            }
            AnalyseLogic(state, walk.read());
            break;
        case kActionCallV: {
            if (!walk.has(1)) {
                walk.position = walk.end;
                break;
            }
            const std::uint8_t variable = walk.read();
            // Read slot by slot: a called logic may record more values for
            // the same variable, and those are followed too.
            for (int slot = 0; slot < kValueSlots; ++slot) {
                const std::uint8_t target = state.assignedValues[variable][static_cast<std::size_t>(slot)];
                if (target == kEmptySlot) break;
                AnalyseLogic(state, target);
            }
            break;
        }
        default:
            walk.position += actionCommands[command].argumentBytes;
            break;
        }
    }
}

void AnalyseLogic(AnalysisState& state, int logic) {
    const auto index = static_cast<std::size_t>(logic);
    if (state.visitedLogics[index]) return;
    state.visitedLogics[index] = true;
    if (!state.logicSlots[index].present()) return;
    const std::optional<LogicCode> code = FindLogicCode(state, logic);
    if (!code) return;
    // A root that got its map in an earlier pass was fully walked then.
    if (state.words.logicBitmaps[index] && state.logicCallStack.empty()) return;

    state.logicCallStack.push_back(logic);
    CodeWalk walk{state.packedBuffer.data(), code->begin, code->end};
    WalkCode(state, walk);
    state.logicCallStack.pop_back();
}

// Gives logic j mark 2 for every word that logic 0 has at mark 1. Mark 2 of
// logic 0 (set only when another logic calls logic 0) is not carried over.
void MergeLogicZeroWords(const std::vector<std::uint8_t>& logicZero, std::vector<std::uint8_t>& target) {
    static_assert(kMark2 == kMark1 << 1, "mark 2 sits one bit above mark 1");
    for (std::size_t i = 0; i < std::min(logicZero.size(), target.size()); ++i)
        target[i] = static_cast<std::uint8_t>(target[i] | ((logicZero[i] & kMark1Bits) << 1));
}

}  // namespace

void BuildWordUsageBitmaps(const GameData& resources, WordData& words) {
    AnalysisState state{resources.packedBuffer, resources.slotTable[LOGIC], words, {}, {}, {}};
    state.logicCallStack.reserve(kLogicCount);

    for (int root = 0; root < kLogicCount; ++root) {
        state.visitedLogics.fill(false);
        AnalyseLogic(state, root);

        std::optional<std::vector<std::uint8_t>>& rootMap = words.logicBitmaps[static_cast<std::size_t>(root)];
        const std::optional<std::vector<std::uint8_t>>& logicZeroMap = words.logicBitmaps[0];
        if (root != 0 && rootMap && logicZeroMap) MergeLogicZeroWords(*logicZeroMap, *rootMap);
    }
}

}  // namespace zemra
