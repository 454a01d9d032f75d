// The build driver: one build request turned into the output image.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "agiread/error.h"
#include "agiread/gamespec.h"
#include "rombuild/progress.h"

namespace zemra {

struct BuildResult {
    // Why the build stopped; none when the image was written whole.
    std::optional<Error> error;
    // Faults that did not stop the build, one line each, in build order
    // and in UTF-8: every resource left out of a game and a missing logic 0
    // (each line starting with the game's name), an empty interpreter image
    // and a damaged vocabulary file. A failed build carries those met
    // before it stopped.
    std::vector<std::string> warnings;
    // The bytes written, when the image was.
    std::uint64_t imageSize = 0;

    bool built() const { return !error; }
};

// What a front end may ask of a build beyond its inputs.
struct BuildOptions {
    // Any warning stops the build once the image is whole and before it is
    // written (an Error of kind WarningsRefused, the warnings in the
    // result): the output stays as it was.
    bool refuseWarnings = false;
    // Where set, the finished image is put here instead of being written to
    // the output, which is then opened never; an empty output name is then
    // checked against no input (the image goes to standard output).
    std::vector<std::uint8_t>* imageInMemory = nullptr;
};

// Checks the vocabulary file, the interpreter image and the output name,
// opens the output and builds the image from the interpreter image and the
// games in order, replacing what was there only when the image is whole.
// Stops at the first game that cannot be added, or at memory that cannot
// be had (an Error of kind OutOfMemory): the output then stays as it was.
//
// Games' display names are Windows-1252, as the image holds them; every
// text given to `progress` or returned is UTF-8. An empty interpreter
// image is warned of before the first game, a damaged vocabulary file once,
// after the first game added.
BuildResult BuildRom(const std::string& inputName, const std::string& outputName, const std::string& vocabName,
                     const std::vector<GameSpec>& games, ProgressDisplay& progress, const BuildOptions& options = {});

}  // namespace zemra
