// GameSpec: the four values that describe one game of a build.
#pragma once

#include <string>

#include "agiread/profiles.h"

namespace zemra {

// The separator that ends a game folder and joins path parts. The rules
// that the Windows tool applies to backslashes apply to it here.
#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// Windows takes a slash for a backslash in every path.
constexpr bool IsPathSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

struct GameSpec {
    const VersionProfile* profile = nullptr;  // points into versionProfiles, not owned
    std::string gameId;                       // empty for version 2 profiles, at most 3 characters
    std::string name;                         // display name in Windows-1252 as the image holds it, at most 25 bytes
    std::string folder;                       // always ends in one kPathSeparator
};

}  // namespace zemra
