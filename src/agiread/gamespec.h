// GameSpec: the four values that describe one game of a build.
#pragma once

#include <string>

#include "agiread/profiles.h"
#include "files/filepath.h"

namespace zemra {

struct GameSpec {
    const VersionProfile* profile = nullptr;  // points into versionProfiles, not owned
    std::string gameId;                       // empty for version 2 profiles, at most 3 characters
    std::string name;                         // display name in Windows-1252 as the image holds it, at most 25 bytes
    std::string folder;                       // always ends in one kPathSeparator
};

}  // namespace zemra
