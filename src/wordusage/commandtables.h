// The AGI logic command set as the word-usage walk needs it: for every code,
// its name and how many argument bytes follow it in the bytecode.
#pragma once

#include <array>
#include <cstdint>

namespace zemra {

struct CommandInfo {
    const char* name;  // "" for the action codes that have no command
    std::uint8_t argumentBytes;
};

// Tests that may stand in a condition, codes 0 to 18. The said test (14) is
// followed by a word count and that many words, so its count of 0 is never used.
constexpr int kTestCommandCount = 19;
extern const std::array<CommandInfo, kTestCommandCount> testCommands;

// Action commands, one row per byte value. 254 is the GOTO with its jump
// offset; 255 opens a condition block and is read by its own rule.
extern const std::array<CommandInfo, 256> actionCommands;

constexpr std::uint8_t kActionReturn = 0;
constexpr std::uint8_t kActionAssignN = 3;
constexpr std::uint8_t kActionCall = 22;
constexpr std::uint8_t kActionCallV = 23;
constexpr std::uint8_t kActionGoto = 0xFE;
constexpr std::uint8_t kActionIf = 0xFF;

constexpr std::uint8_t kTestSaid = 14;
constexpr std::uint8_t kConditionOr = 0xFC;
constexpr std::uint8_t kConditionNot = 0xFD;
constexpr std::uint8_t kConditionEnd = 0xFF;

}  // namespace zemra
