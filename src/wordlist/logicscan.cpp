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
// A logic's map gives each word number two bits: mark 1 for words reached
// while the logic is the root of a pass (and for everything reached from
// logic 0, whose pass comes first), mark 2 for words reached while the logic
// is on the path above another root, and for the words of logic 0 that are
// merged in after the logic's own pass.
#include "wordlist/logicscan.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "agiread/bytereader.h"
#include "agiread/fatal.h"
#include "agiread/resources.h"
#include "wordlist/commandtables.h"

namespace zemra {

namespace {

constexpr int kLogicCount = 256;
constexpr int kValueSlots = 8;
constexpr std::uint8_t kEmptySlot = 0;

// said(0) is "anyword" and 9999 "rol" (the rest of the line): neither is a
// dictionary word.
constexpr std::uint16_t kAnyWord = 0;
constexpr std::uint16_t kRestOfLine = 9999;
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

// The words met while a logic is on the call path: said by the logic itself
// or by a logic it called. A word is noted once, at the top of the path, and
// handed down to the caller when the logic's walk ends, so that a test deep
// in a chain of calls costs one note and not one per logic on the path. A
// logic's map is written only then; nothing reads a map during a pass except
// to ask, with an empty path, whether a root already has one.
struct PendingMarks {
    std::vector<std::uint8_t> words;  // mark 1 of every word met, as a map holds it
    bool wordMet = false;             // also true for words that set no bit
};

// The working tables of one game's analysis.
struct AnalysisState {
    AnalysisState(const GameResources& resources, WordData& wordData)
        : packedBuffer(resources.packedBuffer), logicSlots(resources.slotTable[LOGIC]), words(wordData) {
        logicCallStack.reserve(kLogicCount);
        pendingMarks.reserve(kLogicCount);
    }

    const std::vector<std::uint8_t>& packedBuffer;
    const std::array<ResourceSlot, kSlotsPerKind>& logicSlots;
    WordData& words;

    std::array<bool, kLogicCount> visitedLogics{};
    std::vector<int> logicCallStack;
    // One entry per depth of logicCallStack, kept for reuse once popped.
    std::vector<PendingMarks> pendingMarks;
    // Values that assignn commands gave each variable, in the order first
    // met, for call.v to follow; kept for the whole game.
    std::array<std::array<std::uint8_t, kValueSlots>, 256> assignedValues{};
};

// Locates a logic's code. The record's 5-byte header must lie inside
// packedBuffer, otherwise the logic counts as absent. The
// code is clipped to the record's data and the data to packedBuffer, so a
// damaged length never lets the walk into another record.
std::optional<LogicCode> FindLogicCode(const AnalysisState& state, int logic) {
    const ResourceSlot& slot = state.logicSlots[static_cast<std::size_t>(logic)];
    const std::vector<std::uint8_t>& buffer = state.packedBuffer;
    const std::size_t record = slot.offset;
    if (record > buffer.size() || buffer.size() - record < kPackedHeaderSize) return std::nullopt;

    const std::size_t dataBegin = record + kPackedHeaderSize;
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
    PendingMarks& pending = state.pendingMarks[state.logicCallStack.size() - 1];
    pending.wordMet = true;
    const std::size_t byte = word / 4u;
    if (word >= kWordNumberLimit || byte >= pending.words.size()) return;
    pending.words[byte] = static_cast<std::uint8_t>(pending.words[byte] | (kMark1 << (2 * (word % 4u))));
}

void PushLogic(AnalysisState& state, int logic) {
    state.logicCallStack.push_back(logic);
    const std::size_t depth = state.logicCallStack.size() - 1;
    if (state.pendingMarks.size() <= depth) state.pendingMarks.emplace_back();
    PendingMarks& pending = state.pendingMarks[depth];
    pending.words.assign(state.words.wordBitmapSize, 0);
    pending.wordMet = false;
}

// Writes the words met during the walk of the top logic into its map: mark
// 1 for the root, and for every logic in pass 0, where the root is logic 0;
// mark 2 otherwise. The caller has met them too.
void PopLogic(AnalysisState& state) {
    const std::size_t depth = state.logicCallStack.size() - 1;
    const int logic = state.logicCallStack[depth];
    PendingMarks& pending = state.pendingMarks[depth];
    if (pending.wordMet) {
        if (logic < 0 || logic >= kLogicCount) ReportFatal("M");
        std::optional<std::vector<std::uint8_t>>& map = state.words.logicBitmaps[static_cast<std::size_t>(logic)];
        if (!map) map.emplace(state.words.wordBitmapSize, 0);
        static_assert(kMark2 == kMark1 << 1, "mark 2 sits one bit above mark 1");
        const bool markOne = depth == 0 || state.logicCallStack.front() == 0;
        const int shift = markOne ? 0 : 1;
        const std::size_t size = std::min(map->size(), pending.words.size());
        for (std::size_t i = 0; i < size; ++i)
            (*map)[i] = static_cast<std::uint8_t>((*map)[i] | (pending.words[i] << shift));
        if (depth > 0) {
            PendingMarks& caller = state.pendingMarks[depth - 1];
            caller.wordMet = true;
            for (std::size_t i = 0; i < caller.words.size(); ++i) caller.words[i] |= pending.words[i];
        }
    }
    state.logicCallStack.pop_back();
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
                if (word != kAnyWord && word != kRestOfLine) MarkWord(state, word);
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

void AnalyseLogic(AnalysisState& state, int logic) {
    if (state.visitedLogics[static_cast<std::size_t>(logic)]) return;
    state.visitedLogics[static_cast<std::size_t>(logic)] = true;
    if (!state.logicSlots[static_cast<std::size_t>(logic)].present()) return;

    const std::optional<LogicCode> found = FindLogicCode(state, logic);
    if (!found) return;
    // A root that got its map in an earlier pass was fully walked then.
    if (state.words.logicBitmaps[static_cast<std::size_t>(logic)] && state.logicCallStack.empty()) return;

    PushLogic(state, logic);
    CodeWalk walk{state.packedBuffer.data(), found->begin, found->end};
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
            AnalyseLogic(state, walk.bytes[walk.position]);
            walk.position += 1;
            break;
        case kActionCallV: {
            if (!walk.has(1)) {
                walk.position = walk.end;
                break;
            }
            // Read slot by slot: a called logic may record more values for
            // the same variable, and those are followed too.
            const std::uint8_t variable = walk.bytes[walk.position];
            for (int slot = 0; slot < kValueSlots; ++slot) {
                const std::uint8_t target = state.assignedValues[variable][static_cast<std::size_t>(slot)];
                if (target == kEmptySlot) break;
                AnalyseLogic(state, target);
            }
            walk.position += 1;
            break;
        }
        default:
            walk.position += actionCommands[command].argumentBytes;
            break;
        }
    }
    PopLogic(state);
}

// Gives logic j mark 2 for every word that logic 0 has at mark 1. Mark 2 of
// logic 0 (set only when another logic calls logic 0) is not carried over.
void MergeLogicZeroWords(const std::vector<std::uint8_t>& logicZero, std::vector<std::uint8_t>& target) {
    const std::size_t size = std::min(logicZero.size(), target.size());
    for (std::size_t i = 0; i < size; ++i)
        target[i] = static_cast<std::uint8_t>(target[i] | ((logicZero[i] & kMark1Bits) << 1));
}

}  // namespace

void BuildWordUsageBitmaps(const GameResources& resources, WordData& words) {
    AnalysisState state(resources, words);

    for (int root = 0; root < kLogicCount; ++root) {
        state.visitedLogics.fill(false);
        state.logicCallStack.clear();
        AnalyseLogic(state, root);

        std::optional<std::vector<std::uint8_t>>& rootMap = words.logicBitmaps[static_cast<std::size_t>(root)];
        const std::optional<std::vector<std::uint8_t>>& logicZeroMap = words.logicBitmaps[0];
        if (root != 0 && rootMap && logicZeroMap) MergeLogicZeroWords(*logicZeroMap, *rootMap);
    }
}

}  // namespace zemra
