// Defaults for a game folder, shared by the Add Game dialog and the
// command-line tool so that both describe a folder the same way.
#pragma once

#include <string>
#include <vector>

#include "agiread/profiles.h"

namespace zemra {

// The folder's last component (after its last separator, all of it when
// there is none), cut to its first 25 characters (UTF-8 in, UTF-8 out; a
// byte that is not UTF-8 counts as one character). One trailing separator
// of `folder` is dropped first.
std::string DefaultGameName(const std::string& folder);

// What the command line assumes for a folder when it is not told: the
// profile DetectVersion finds in agidata.ovl, else "Common version 3" when
// the folder holds a combined directory file (a name ending in "dir" other
// than logdir, picdir, viewdir, snddir), else "Common version 2"; the game
// ID is empty for version 2 rows and the prefix of the combined directory
// file's name for version 3 rows ("dirs" gives the empty ID).
struct FolderDefaults {
    const VersionProfile* profile = nullptr;
    std::string gameId;
    std::string name;                  // DefaultGameName in Windows-1252, '?' for what it cannot hold
    bool detectedFromAgidata = false;  // the profile came from agidata.ovl
    bool hasWordsTok = false;          // the folder holds words.tok (an AGI game)
    std::string agidataProblem;        // why an agidata.ovl that is there could not be read
};
FolderDefaults DetectFolderDefaults(const std::string& folder);

// Looks for a combined directory file in `folder`: a regular file whose
// name ends in "dir" in any letter case after a prefix of 1 to 3
// characters (a longer prefix could not be a game ID), other than the four
// version 2 directory names, or a file named "dirs". On success `gameId` is
// the prefix as the file spells it ("" for "dirs"). Of several, the
// alphabetically first <ID>dir wins over "dirs".
bool FindCombinedDirectory(const std::string& folder, std::string& gameId);

// The game IDs of every combined directory file FindCombinedDirectory
// considers, the one it picks first: the <ID>dir prefixes in alphabetical
// order, then "" for "dirs". More than one means the choice was a guess.
std::vector<std::string> FindCombinedDirectories(const std::string& folder);

// The combined directory file of a game ID: "<ID>dir", or "dirs" for "".
std::string CombinedDirectoryName(const std::string& gameId);

}  // namespace zemra
