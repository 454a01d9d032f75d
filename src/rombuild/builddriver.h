// The build driver: one build request turned into the output image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "agiread/gamespec.h"
#include "rombuild/progress.h"

namespace zemra {

// Checks the vocabulary file and the interpreter image, writes the image
// shell and adds the games in order. Returns 1 when every game was added
// and the output is complete, 0 after showing its message through
// `progress` ("Error adding game: NAME" with why as its detail). A fatal
// read error propagates as FatalError; the output file is closed on the
// way out either way.
//
// Games' display names are Windows-1252, as the image holds them; every
// text given to `progress` is UTF-8. After each game added, every
// resource left out of it and a missing logic 0 are reported through
// ShowWarning, one line each, starting with the game's name; an empty
// interpreter image is reported before the first game, a damaged
// vocabulary file once, after the first game added.
//
// `imageLength`, when given, receives the length of the image written: a
// device written in place cannot be asked for it afterwards.
int BuildRom(const std::string& inputName, const std::string& outputName, const std::string& vocabName,
             const std::vector<GameSpec>& games, ProgressDisplay& progress, std::uint64_t* imageLength = nullptr);

}  // namespace zemra
