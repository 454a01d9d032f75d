// Sierra's interpreters carry their version as text in agidata.ovl, e.g.
// "Version 2.917" or "Version 3.002.149". The scan takes the first place
// where such a number starts and ignores what surrounds it, so "12.345"
// reads as 2.345: that is how the Windows tool has always read these files.
#include "addgame/core/detectversion.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "agiread/gamefiles.h"
#include "files/folders.h"
#include "files/inputfile.h"

namespace zemra {

namespace {

bool IsDigit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }

// d . d d d starting at `at`, wholly inside the buffer.
bool HasShortPattern(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    if (bytes.size() - at < 5) return false;
    return IsDigit(bytes[at]) && bytes[at + 1] == '.' && IsDigit(bytes[at + 2]) && IsDigit(bytes[at + 3]) &&
           IsDigit(bytes[at + 4]);
}

// . d d d following a short pattern that starts at `at`.
bool HasSecondGroup(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    if (bytes.size() - at < 9) return false;
    return bytes[at + 5] == '.' && IsDigit(bytes[at + 6]) && IsDigit(bytes[at + 7]) && IsDigit(bytes[at + 8]);
}

unsigned DigitAt(const std::vector<std::uint8_t>& bytes, std::size_t at) { return bytes[at] - '0'; }

}  // namespace

const VersionProfile* DetectVersion(const std::string& path, std::string* problem) {
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (problem) problem->clear();
    if (ReadInputFile(path, kGameFileCeiling, bytes, &reason) != InputFault::NONE) {
        // Most games have no agidata.ovl; only one that is there and cannot be read is worth a word.
        if (problem && KindOfFile(path) != FileKind::MISSING) *problem = reason;
        return nullptr;
    }
    if (bytes.empty()) return nullptr;

    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (!HasShortPattern(bytes, at)) continue;
        if (bytes[at] == '2') {
            // Each decimal digit becomes a hexadecimal digit: 2.917 -> 0x917.
            unsigned code = DigitAt(bytes, at + 2) * 256 + DigitAt(bytes, at + 3) * 16 + DigitAt(bytes, at + 4);
            return ProfileAt(code < 0x400 ? 0 : 1);
        }
        if (bytes[at] == '3' && HasSecondGroup(bytes, at)) {
            // 3.002.086 -> 0x2086. The first two digits of the middle group
            // land above the 16 bits of a table code, so any 3.01x.xxx or
            // later compares as newer than every version 3 row.
            std::uint32_t code = (DigitAt(bytes, at + 2) << 24) | (DigitAt(bytes, at + 3) << 16) |
                                 (DigitAt(bytes, at + 4) << 12) | (DigitAt(bytes, at + 6) << 8) |
                                 (DigitAt(bytes, at + 7) << 4) | DigitAt(bytes, at + 8);
            return ProfileAt(code <= 0x2086 ? 3 : 4);
        }
    }
    return nullptr;
}

}  // namespace zemra
