// The arguments of `zemra build` turned into a build request, with the
// defaults the Add Game dialog would offer for each folder.
#pragma once

#include <string>
#include <vector>

#include "agiread/gamespec.h"
#include "rombuild/imagelayout.h"

namespace zemra {

constexpr std::size_t kMaxGameNameLength = 25;
constexpr std::size_t kMaxGameIdLength = 3;

struct BuildRequest {
    std::string outputName;
    std::string interpreterName;  // the interpreter image
    std::string vocabName;        // the vocabulary definition file
    std::vector<GameSpec> games;  // in the order given, folders ending in one separator
};

struct BuildArguments {
    bool help = false;          // --help was asked for; nothing else is meaningful
    std::string error;          // a usage error; empty when the arguments are good
    std::vector<std::string> warnings;
    BuildRequest request;
};

// `arguments` are those after the word "build". `programFolder` ends in a
// separator and holds the default zemra.bin and vocab.bin.
BuildArguments ParseBuildArguments(const std::vector<std::string>& arguments, const std::string& programFolder);

// A profile named by its row number ("0" to "5") or its exact name; null
// for anything else.
const VersionProfile* ParseProfile(const std::string& text);

}  // namespace zemra
