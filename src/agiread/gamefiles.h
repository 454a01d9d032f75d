// Finding and reading the files of a game folder.
//
// DOS games name their files in upper case (LOGDIR, VOL.0, WORDS.TOK) while
// the tool asks for lower-case names; on a case-sensitive file system a name
// is therefore matched regardless of letter case, an exact match winning.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "agiread/gamespec.h"

namespace zemra {

// folder + name, or, when no such file exists, the entry of `folder` whose
// name equals `name` regardless of letter case. When neither exists the
// plain folder + name is returned, so messages show the name that was asked for.
// On Windows, whose file system finds the exact name in any letter case,
// the entry is named as the folder holds it.
std::string ResolveGameFile(const std::string& folder, const std::string& name);

// A game folder's entries, read once, for a pass that looks for many files:
// the sizing pass asks for a loose file for every resource, and most of them
// are not there. Resolving from the listing gives what ResolveGameFile gives
// at the time of listing without a folder scan per name.
class FolderListing {
public:
    explicit FolderListing(const std::string& folder);

    // The path ResolveGameFile(folder, name) gives, or none when the folder
    // has no entry of that name in any letter case, so that nothing could
    // be opened under it. A folder that could not be read whole, and a name
    // that is not a plain entry name, are resolved through the file system.
    std::optional<std::string> find(const std::string& name) const;

    // Whether the folder was listed whole. When it was not, find asks the
    // file system and no name can be ruled out.
    bool listed() const { return listed_; }
    // Calls visit(name) for the name of every entry, in lower case.
    template <typename Visit>
    void forEachFoldedName(Visit visit) const {
        for (const auto& entry : byFolded_) visit(entry.first);
    }

private:
    std::string folder_;
    bool listed_ = false;
    std::unordered_set<std::string> existing_;               // entries that exist, symbolic links followed
    std::unordered_map<std::string, std::string> byFolded_;  // folded name -> first such entry
};

// Whether `fileName` (a plain entry name) names, in any letter case, a file
// that reading the game opens or may open in its folder: the directory
// files (LOGDIR, PICDIR, VIEWDIR, SNDDIR, <ID>DIR, DIRS), the volume files
// (VOL.0 to VOL.15, also with the ID in front), loose resource files
// (LOGIC.000 to SOUND.255), OBJECT, WORDS.TOK and AGIDATA.OVL. Names of
// either version are counted whatever the game's profile, so that a game
// built with another profile later is just as safe.
bool IsGameFileName(const GameSpec& game, const std::string& fileName);

// The most read of a game's directory files, OBJECT, WORDS.TOK and
// agidata.ovl, and of the vocabulary definition file. These formats reach
// their contents through 16-bit offsets or are lists of short records, so
// a real file stays far below it (the largest among 138 real games: 12.6 KB
// WORDS.TOK, 8 KB agidata.ovl, 3 KB combined directory); a larger file is
// damaged or no such file at all, and is refused rather than held in memory.
// Volume and loose resource files are read only as far as a directory
// entry can reach, whatever their size.
constexpr std::uint64_t kGameFileCeiling = 1024 * 1024;

// Reads a whole file of the game folder (folder + name, letter case
// resolved). Throws an Error of kind GameFile,
//   Unable to open file: "<folder><name>" for reading!
// with the reason as its detail when the file cannot be opened or read, is
// not a regular file or is larger than `ceiling`.
std::vector<std::uint8_t> LoadWholeFile(const GameSpec& game, const std::string& name,
                                        std::uint64_t ceiling = kGameFileCeiling);


}  // namespace zemra
