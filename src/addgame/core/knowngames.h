// Known Sierra games and the values the Add Game dialog presets for them.
#pragma once

#include "agiread/profiles.h"

namespace zemra {

struct KnownGame {
    const VersionProfile* profile;  // null for "<Other>"
    const char* gameId;
    const char* name;  // null ends the table
};

// Seventeen rows, "<Other>" last, then a row whose name is null.
extern const KnownGame KnownGames[18];

}  // namespace zemra
