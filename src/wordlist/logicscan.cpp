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
// What a walk of a logic meets depends on its code alone: the said words,
// the assignn values, the calls and the call.v variables, in the order of
// the code. Each logic's code is therefore read once per game into that
// list of steps, and every walk of the logic, in whichever pass, follows
// the list. A game whose passes walk the same logics again and again (a
// chain of calls without said tests creates no map that would end the
// later passes early) then costs a step per call and not a read of every
// code byte per pass.
//
// A pass that meets no word and records no new value has no effect at all,
// and neither has any later walk of the logics it walked, as long as no new
// value is recorded: what they reach is what they reached then, and none of
// it says a word or records a value. Those logics are noted as inert until
// a value is recorded. An inert root ends its pass at once, so that such a
// chain is walked in two passes and not in all 256; an inert callee is not
// walked either, but the logics its walk would have entered are noted as
// entered, since a value recorded later in the pass must not make them
// walked after all.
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
#include <cstring>
#include <optional>
#include <vector>

#include "agiread/bytereader.h"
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

// One step of a logic's walk, in the order of its code.
struct WalkStep {
    enum Kind : std::uint8_t { Words, AssignN, Call, CallV };
    Kind kind;
    std::uint8_t first = 0;   // AssignN: variable; Call: logic; CallV: variable
    std::uint8_t second = 0;  // AssignN: value
    // Words: the said words, other than anyword and rol, from saidWords.
    std::uint32_t wordsBegin = 0;
    std::uint32_t wordsEnd = 0;
};

// Where a logic's steps stand in AnalysisState::steps.
struct StepSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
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

    // The steps of every logic read so far, and of each logic where they
    // stand; none for a logic whose code was not found. Read on a logic's
    // first walk, for the whole game.
    std::vector<WalkStep> steps;
    std::vector<std::uint16_t> saidWords;
    std::array<bool, kLogicCount> stepsRead{};
    std::array<std::optional<StepSpan>, kLogicCount> logicSteps{};
    std::size_t readingFrom = 0;  // the first step of the logic being read

    std::array<bool, kLogicCount> visitedLogics{};
    // Logics whose walk has no effect while assignedValues stays as it is.
    std::array<bool, kLogicCount> inertLogics{};
    std::vector<int> inertPending;  // EnterInertLogic's logics still to look into
    // What the current pass did: met a word, recorded a value.
    bool passWalkedRoot = false;
    bool passMetWord = false;
    bool passRecordedValue = false;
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
// The words of a logic's walk are cleared when its first word is met, so
// that walks that meet none, as in a long chain of calls, cost nothing.
void MeetWords(PendingMarks& pending, std::size_t size) {
    if (pending.wordMet) return;
    pending.words.assign(size, 0);
    pending.wordMet = true;
}

void MarkWord(AnalysisState& state, std::uint16_t word) {
    state.passMetWord = true;
    PendingMarks& pending = state.pendingMarks[state.logicCallStack.size() - 1];
    MeetWords(pending, state.words.wordBitmapSize);
    const std::size_t byte = word / 4u;
    if (word >= kWordNumberLimit || byte >= pending.words.size()) return;
    pending.words[byte] = static_cast<std::uint8_t>(pending.words[byte] | (kMark1 << (2 * (word % 4u))));
}

void PushLogic(AnalysisState& state, int logic) {
    state.logicCallStack.push_back(logic);
    const std::size_t depth = state.logicCallStack.size() - 1;
    if (state.pendingMarks.size() <= depth) state.pendingMarks.emplace_back();
    state.pendingMarks[depth].wordMet = false;
}

// ORs count bytes of `from` into `to`, each byte's `kept` bits only and
// shifted left by `shift` inside the byte (kept leaves room for it). Maps
// hold up to a thousand bytes and are merged at every step out of a call,
// so this goes eight bytes at a time.
void OrInto(std::uint8_t* to, const std::uint8_t* from, std::size_t count, std::uint8_t kept, int shift) {
    const std::uint64_t keptBits = kept * 0x0101010101010101ull;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, to + i, sizeof a);
        std::memcpy(&b, from + i, sizeof b);
        a |= (b & keptBits) << shift;
        std::memcpy(to + i, &a, sizeof a);
    }
    for (; i < count; ++i) to[i] = static_cast<std::uint8_t>(to[i] | ((from[i] & kept) << shift));
}

// Writes the words met during the walk of the top logic into its map: mark
// 1 for the root, and for every logic in pass 0, where the root is logic 0;
// mark 2 otherwise. The caller has met them too.
void PopLogic(AnalysisState& state) {
    const std::size_t depth = state.logicCallStack.size() - 1;
    const int logic = state.logicCallStack[depth];
    PendingMarks& pending = state.pendingMarks[depth];
    if (pending.wordMet) {
        std::optional<std::vector<std::uint8_t>>& map = state.words.logicBitmaps[static_cast<std::size_t>(logic)];
        if (!map) map.emplace(state.words.wordBitmapSize, 0);
        static_assert(kMark2 == kMark1 << 1, "mark 2 sits one bit above mark 1");
        const bool markOne = depth == 0 || state.logicCallStack.front() == 0;
        const int shift = markOne ? 0 : 1;
        // Pending words carry mark 1 only, which mark 2 sits just above.
        OrInto(map->data(), pending.words.data(), std::min(map->size(), pending.words.size()), kMark1Bits, shift);
        if (depth > 0) {
            PendingMarks& caller = state.pendingMarks[depth - 1];
            MeetWords(caller, state.words.wordBitmapSize);
            OrInto(caller.words.data(), pending.words.data(), std::min(caller.words.size(), pending.words.size()),
                   kMark1Bits, 0);
        }
    }
    state.logicCallStack.pop_back();
}

// Adds a said word to the logic's steps, to the words step it is reading
// unless another kind of step came in between.
void NoteSaidWord(AnalysisState& state, std::uint16_t word) {
    if (state.steps.size() == state.readingFrom || state.steps.back().kind != WalkStep::Words) {
        WalkStep step{WalkStep::Words};
        step.wordsBegin = step.wordsEnd = static_cast<std::uint32_t>(state.saidWords.size());
        state.steps.push_back(step);
    }
    state.saidWords.push_back(word);
    state.steps.back().wordsEnd = static_cast<std::uint32_t>(state.saidWords.size());
}

void AddStep(AnalysisState& state, WalkStep::Kind kind, std::uint8_t first, std::uint8_t second = 0) {
    WalkStep step{kind};
    step.first = first;
    step.second = second;
    state.steps.push_back(step);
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
                if (word != kAnyWord && word != kRestOfLine) NoteSaidWord(state, word);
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
            // call.v may now reach logics it did not reach before.
            state.inertLogics.fill(false);
            state.passRecordedValue = true;
            return;
        }
    }
    // Eight distinct values already known: further ones are dropped.
}

// Reads a logic's code into its steps.
StepSpan ReadLogicSteps(AnalysisState& state, const LogicCode& code) {
    StepSpan span{state.steps.size(), state.steps.size()};
    state.readingFrom = span.begin;

    CodeWalk walk{state.packedBuffer.data(), code.begin, code.end};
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
            AddStep(state, WalkStep::AssignN, walk.bytes[walk.position], walk.bytes[walk.position + 1]);
            walk.position += 2;
            break;
        case kActionCall:
        case kActionCallV:
            if (!walk.has(1)) {
                walk.position = walk.end;
                break;
            }
            AddStep(state, command == kActionCall ? WalkStep::Call : WalkStep::CallV, walk.bytes[walk.position]);
            walk.position += 1;
            break;
        default:
            walk.position += actionCommands[command].argumentBytes;
            break;
        }
    }
    span.end = state.steps.size();
    return span;
}

// The steps of a logic, read on its first walk; none when its code cannot
// be found, which makes it absent.
std::optional<StepSpan> LogicSteps(AnalysisState& state, int logic) {
    const auto index = static_cast<std::size_t>(logic);
    if (!state.stepsRead[index]) {
        state.stepsRead[index] = true;
        if (const std::optional<LogicCode> code = FindLogicCode(state, logic))
            state.logicSteps[index] = ReadLogicSteps(state, *code);
    }
    return state.logicSteps[index];
}

// Notes as entered every logic that the walk of an inert logic would
// enter: those it reaches through logics not entered yet in this pass.
// Nothing else of the walk has an effect.
void EnterInertLogic(AnalysisState& state, int logic) {
    std::vector<int>& pending = state.inertPending;
    pending.assign(1, logic);
    auto enter = [&](int target) {
        if (state.visitedLogics[static_cast<std::size_t>(target)]) return;
        state.visitedLogics[static_cast<std::size_t>(target)] = true;
        pending.push_back(target);
    };
    while (!pending.empty()) {
        const int entered = pending.back();
        pending.pop_back();
        if (!state.logicSlots[static_cast<std::size_t>(entered)].present()) continue;
        const std::optional<StepSpan> span = LogicSteps(state, entered);
        if (!span) continue;
        for (std::size_t i = span->begin; i < span->end; ++i) {
            const WalkStep step = state.steps[i];
            if (step.kind == WalkStep::Call) enter(step.first);
            if (step.kind != WalkStep::CallV) continue;
            for (const std::uint8_t target : state.assignedValues[step.first]) {
                if (target == kEmptySlot) break;
                enter(target);
            }
        }
    }
}

void AnalyseLogic(AnalysisState& state, int logic) {
    if (state.visitedLogics[static_cast<std::size_t>(logic)]) return;
    state.visitedLogics[static_cast<std::size_t>(logic)] = true;
    if (state.inertLogics[static_cast<std::size_t>(logic)]) {
        // A root's pass ends here: nothing it would enter is asked for again.
        if (!state.logicCallStack.empty()) EnterInertLogic(state, logic);
        return;
    }
    if (!state.logicSlots[static_cast<std::size_t>(logic)].present()) return;

    const std::optional<StepSpan> span = LogicSteps(state, logic);
    if (!span) return;
    // A root that got its map in an earlier pass was fully walked then.
    if (state.words.logicBitmaps[static_cast<std::size_t>(logic)] && state.logicCallStack.empty()) return;
    if (state.logicCallStack.empty()) state.passWalkedRoot = true;

    PushLogic(state, logic);
    // By position: the walks of called logics may read their steps onto
    // the end of the same list.
    for (std::size_t i = span->begin; i < span->end; ++i) {
        const WalkStep step = state.steps[i];
        switch (step.kind) {
        case WalkStep::Words:
            for (std::uint32_t w = step.wordsBegin; w < step.wordsEnd; ++w) MarkWord(state, state.saidWords[w]);
            break;
        case WalkStep::AssignN:
            RecordAssignedValue(state, step.first, step.second);
            break;
        case WalkStep::Call:
            AnalyseLogic(state, step.first);
            break;
        case WalkStep::CallV:
            // Read slot by slot: a called logic may record more values for
            // the same variable, and those are followed too.
            for (int slot = 0; slot < kValueSlots; ++slot) {
                const std::uint8_t target = state.assignedValues[step.first][static_cast<std::size_t>(slot)];
                if (target == kEmptySlot) break;
                AnalyseLogic(state, target);
            }
            break;
        }
    }
    PopLogic(state);
}

// Gives logic j mark 2 for every word that logic 0 has at mark 1. Mark 2 of
// logic 0 (set only when another logic calls logic 0) is not carried over.
void MergeLogicZeroWords(const std::vector<std::uint8_t>& logicZero, std::vector<std::uint8_t>& target) {
    OrInto(target.data(), logicZero.data(), std::min(logicZero.size(), target.size()), kMark1Bits, 1);
}

}  // namespace

void BuildWordUsageBitmaps(const GameResources& resources, WordData& words) {
    AnalysisState state(resources, words);

    for (int root = 0; root < kLogicCount; ++root) {
        state.visitedLogics.fill(false);
        state.logicCallStack.clear();
        state.passWalkedRoot = state.passMetWord = state.passRecordedValue = false;
        AnalyseLogic(state, root);
        // Everything this pass walked reaches only what it walked. A root
        // that was not walked for its map proves nothing.
        if (state.passWalkedRoot && !state.passMetWord && !state.passRecordedValue)
            for (int logic = 0; logic < kLogicCount; ++logic)
                if (state.visitedLogics[static_cast<std::size_t>(logic)])
                    state.inertLogics[static_cast<std::size_t>(logic)] = true;

        std::optional<std::vector<std::uint8_t>>& rootMap = words.logicBitmaps[static_cast<std::size_t>(root)];
        const std::optional<std::vector<std::uint8_t>>& logicZeroMap = words.logicBitmaps[0];
        if (root != 0 && rootMap && logicZeroMap) MergeLogicZeroWords(*logicZeroMap, *rootMap);
    }
}

}  // namespace zemra
