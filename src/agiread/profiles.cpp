#include "agiread/profiles.h"

namespace zemra {

// Bit 2 (0x4) is set on every row but the first; nothing reads it.
const VersionProfile versionProfiles[7] = {
    {"Early version 2", 0x0, 2, 0x0272},
    {"Common version 2", 0x4, 2, 0x0917},
    {"Amiga version 2 equiv", 0xC, 2, 0x0917},
    {"Early version 3", 0x7, 3, 0x2086},
    {"Common version 3", 0x7, 3, 0x2149},
    {"Amiga version 3 equiv", 0xF, 3, 0x2149},
    {nullptr, 0, 0, 0},
};

const VersionProfile* ProfileAt(int row) {
    if (row < 0 || row >= kProfileCount) return nullptr;
    return &versionProfiles[row];
}

int ProfileRow(const VersionProfile* profile) {
    for (int row = 0; row < kProfileCount; ++row)
        if (profile == &versionProfiles[row]) return row;
    return -1;
}

}  // namespace zemra
