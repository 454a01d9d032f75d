// A small game that builds: one logic testing a word, one picture, two
// words and two objects, as version 2 or version 3 (ID TG).
#pragma once

#include "gamewriter/gamewriter.h"

namespace zemra::testsupport {

inline gamewriter::Game SmallGame(int major) {
    gamewriter::Game game;
    game.major = major;
    game.gameId = major == 3 ? "TG" : "";
    game.resources = {
        {LOGIC, 0, gamewriter::LogicBuilder().said({2}).returns().message("Hello").build(), 0,
         gamewriter::Storage::Plain},
        {PICTURE, 1, {0xF0, 0x01, 0xFF}, 0, gamewriter::Storage::Plain},
    };
    game.words = {{"apple", 3}, {"look", 2}};
    game.objects = {{"?", 0}, {"key", 3}};
    return game;
}

}  // namespace zemra::testsupport
