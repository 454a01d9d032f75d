// Whether an output name would overwrite a file of one of the games.
//
// The build reads every game's files game by game, and `render` reads a
// game folder's; writing over any of them destroys the user's file and may
// feed the half-written output back into the command. Which names of a
// folder a game reads is known here (IsGameFileName); how the same file
// hides behind other names is the file layer's to say (files/samefile.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "agiread/gamespec.h"
#include "files/samefile.h"

namespace zemra {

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
