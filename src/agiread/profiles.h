// Interpreter version profiles: the built-in table of AGI interpreter
// variants a game can be tagged with. The row decides how the game's files
// are laid out and which version numbers its table entry carries.
#pragma once

// Plain <stdint.h>: the console preview program, built without the C++
// library, checks images against this table too.
#include <stdint.h>

namespace zemra {

constexpr uint32_t COMBINED_DIRECTORY = 0x1;   // one <ID>dir file for all four kinds
constexpr uint32_t PACKED_LENGTH = 0x2;        // volume headers carry a stored length
constexpr uint32_t WIDE_OBJECT_ENTRIES = 0x8;  // 4-byte entries in the object file

struct VersionProfile {
    const char* name;
    uint32_t flags;
    uint16_t major;
    uint16_t versionCode;  // decimal digits written as hex digits: 2.917 -> 0x0917
};

// Six rows followed by a terminating row whose name is null. Rows are
// identified by position; the dialogs and the command line rely on that.
extern const VersionProfile versionProfiles[7];

constexpr int kProfileCount = 6;
constexpr int kFirstVersion3Row = 3;

// The row at position `row`, or null when `row` is not 0..5.
const VersionProfile* ProfileAt(int row);

// The position of `profile` in the table, or -1 when it is not a row of it.
int ProfileRow(const VersionProfile* profile);

}  // namespace zemra
