// The arguments of `zemra build` turned into a build request, with the
// defaults the Add Game dialog would offer for each folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "agiread/error.h"
#include "agiread/gamespec.h"
#include "rombuild/imagelayout.h"

namespace zemra {

struct BuildRequest {
    std::string outputName;       // "-": standard output
    std::string interpreterName;  // the interpreter image
    std::string vocabName;        // the vocabulary definition file
    std::vector<GameSpec> games;  // in the order given, folders ending in one separator
};

struct BuildArguments {
    bool help = false;          // --help was asked for; nothing else is meaningful
    std::string helpText;       // the command's help then
    std::string error;          // a usage error; empty when the arguments are good
    // A --games-from list that cannot be read, holds a fault, or names a
    // game that cannot be: the build fails, as for any input it cannot use.
    std::optional<Error> listError;
    std::vector<std::string> warnings;
    BuildRequest request;
    bool quiet = false;    // -q: errors only
    bool strict = false;   // --strict: any warning fails the build
    bool preview = false;  // --preview: the preview program is the interpreter
    // Where a default input was looked for, when it was found nowhere (see
    // datafiles/datafiles.h); empty when it was found or given.
    std::string interpreterNotFound;
    std::string vocabNotFound;
};

// `arguments` are those after the word "build". `programFolder` ends in a
// separator; the default zemra.bin (zemra-preview.bin with --preview) and
// vocab.bin are looked for from it as datafiles/datafiles.h says, and
// taken beside it when found nowhere.
BuildArguments ParseBuildArguments(const std::vector<std::string>& arguments, const std::string& programFolder);

// A profile named by its row number ("0" to "5") or its exact name; null
// for anything else.
const VersionProfile* ParseProfile(const std::string& text);

}  // namespace zemra
