// What `zemra detect` finds for a folder: the profile, game ID and name
// that `zemra build` would take for it, and where the profile came from.
// The text and the JSON form of detect are both written from this.
#pragma once

#include <string>
#include <vector>

#include "agiread/profiles.h"

namespace zemra {

struct FolderDetection {
    enum class Outcome {
        kGame,        // an AGI game folder: the fields below are set
        kNoFolder,    // nothing, or no folder, of that name
        kNoWordsTok,  // a folder without words.tok: not an AGI game
    };
    enum class ProfileSource { kAgidata, kCombinedDirectory, kDefault };

    std::string folder;  // as given
    Outcome outcome = Outcome::kGame;
    // Why an agidata.ovl that is there could not be read; empty otherwise.
    std::string agidataProblem;
    const VersionProfile* profile = nullptr;
    ProfileSource source = ProfileSource::kDefault;
    // The ID build would use: empty for a version 2 profile, and for a
    // version 3 one that has no <ID>dir file (which build then needs --id for).
    std::string gameId;
    // The combined directory files' IDs, the one build takes first ("" for
    // "dirs"); more than one means build's choice is a guess.
    std::vector<std::string> combinedIds;
    std::string name;  // the default display name, Windows-1252 as the image would hold it

    bool NeedsGameId() const { return ProfileRow(profile) >= kFirstVersion3Row && combinedIds.empty(); }
};

// Looks at `folder` (UTF-8) as build would.
FolderDetection DetectFolder(const std::string& folder);

// The line `zemra detect` prints for the folder.
std::string DescribeDetection(const FolderDetection& detection);

}  // namespace zemra
