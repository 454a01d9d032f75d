// GameSpec: the four values that describe one game of a build.
#pragma once

#include <cstddef>
#include <string>

#include "agiread/profiles.h"
#include "files/filepath.h"

namespace zemra {

// A version 3 game's ID, the prefix of its <ID>dir and <ID>vol.N files.
constexpr std::size_t kMaxGameIdLength = 3;

struct GameSpec {
    const VersionProfile* profile = nullptr;  // points into versionProfiles, not owned
    std::string gameId;                       // empty for version 2 profiles, at most 3 characters
    std::string name;                         // display name in Windows-1252 as the image holds it, at most 25 bytes
    std::string folder;                       // always ends in one kPathSeparator
};

}  // namespace zemra
