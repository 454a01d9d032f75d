// The window's games and the game list files (gamelist/gamelist.h): what a
// saved list holds of each game, and the games an opened list gives, with
// what could not be taken over and why, so that nothing goes missing
// without a word.
#pragma once

#include <string>
#include <vector>

#include "agiread/gamespec.h"
#include "gamelist/gamelist.h"

namespace zemra {

// The list's entries for the window's games: the folder without its
// trailing separator, the name in UTF-8, the profile and the ID as chosen,
// so that the list opens to the same games, also where a folder's
// defaults would have chosen differently.
std::vector<ListedGame> ListGames(const std::vector<GameSpec>& games);

struct OpenedGames {
    std::vector<GameSpec> games;       // at most a cartridge's 16
    std::vector<std::string> leftOut;  // a line for each game not taken: its name, its folder, why
    std::vector<std::string> changed;  // a line for each game taken with a change: what and why
};

// The games of an opened list, each described as Add Game describes a
// folder: what the list leaves out takes the folder's default, as
// `zemra build` gives it. A game whose folder is gone or holds no AGI
// game is left out, and so is every game past the sixteenth.
OpenedGames GamesOfList(const std::vector<ListedGame>& listed);

// The message for the games of an opened list that did not come over as
// they were written; empty when all of them did.
std::string OpenedGamesMessage(const OpenedGames& opened);

}  // namespace zemra
