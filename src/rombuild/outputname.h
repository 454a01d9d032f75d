// Whether an output name would overwrite a file the build reads.
//
// The build reads the interpreter image once, the vocabulary file and
// every game's files game by game; writing the image over any of them
// destroys the user's file and, worse, may feed the half-written image
// back into the build. The same file can hide behind another spelling,
// a symbolic or hard link, another letter case (names in a game folder
// match regardless of case) or a file that does not exist yet but will be
// opened by that name. These checks run before anything is opened for
// writing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "agiread/gamespec.h"

namespace zemra {

// The file that writing `output` (UTF-8) writes to: symbolic links of its
// last component followed, made absolute, its folder in canonical form
// where that exists. A link that leads nowhere yet gives the path it names,
// which is where opening it for writing creates the file.
std::filesystem::path ResolveOutputTarget(const std::string& output);

// Whether writing `output` would write over the existing file `input`,
// reached by another name or through links.
bool NamesSameFile(const std::string& output, const std::string& input);

struct GameFileClash {
    std::size_t game = 0;  // position in the list
    std::string file;      // the game file's name in its folder
};

// The first game of `games` that reads, or may read, the file that writing
// `output` writes: a name of IsGameFileName in the game's own folder (the
// file existing or not), or an existing file that is one of the game's
// files through a link. None when there is no such game.
std::optional<GameFileClash> FindGameFileClash(const std::string& output, const std::vector<GameSpec>& games);

}  // namespace zemra
