// The text form of a list of games: what `zemra build --games-from FILE`
// reads, and what the window saves and opens again, so that a user with
// sixteen games names them once.
//
// One game a line, in UTF-8 (a byte-order mark is skipped), lines ending
// in LF or CR LF:
//
//     FOLDER [name=NAME] [profile=PROFILE] [id=ID]
//
// Fields are separated by spaces or tabs. A value that holds a space, a
// tab or a double quote, or is a folder starting with #, is written in
// double quotes, a quote inside it doubled ("Say ""hi"""); a backslash is
// an ordinary character, so Windows folders are written as they are. A
// line whose first character other than a space or tab is # is a comment;
// blank lines are skipped. A relative FOLDER is taken from the list file's
// own folder, not from the current one. PROFILE is a row number (0 to 5)
// or a profile's exact name; ID is a version 3 game's 1 to 3 character ID.
// A field left out takes the default the command line gives a --game
// without that option.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "agiread/error.h"
#include "agiread/profiles.h"

namespace zemra {

struct ListedGame {
    std::string folder;                       // UTF-8; a relative one joined to the list's folder
    std::string name;                         // UTF-8, as written; empty: the folder's default name
    const VersionProfile* profile = nullptr;  // a row of versionProfiles; null: detected from the folder
    std::string gameId;                       // empty: the prefix of the folder's <ID>dir file
    int line = 0;                             // the line it was read from, for messages; 0 when not read

    // The same game: everything but the line it came from.
    bool operator==(const ListedGame& other) const {
        return folder == other.folder && name == other.name && profile == other.profile && gameId == other.gameId;
    }
};

// Reads the text of a list. `listPath` (UTF-8) is the list file's name:
// relative folders are joined to its folder, and messages name it. Throws
// Error (kind GameList) at the first fault, its detail naming the file
// and the line ("games.txt: line 3: ..."). Names are taken as they are
// written: whether the image can hold them is the caller's check, which
// can name the game's line.
std::vector<ListedGame> ParseGameList(std::string_view text, const std::string& listPath);

// The text of a list that ParseGameList reads back to the same games, for
// the list file `listPath`: a folder inside the list's folder is written
// relative to it, so that the list moves with its games. Folders are
// meant to be absolute, as the front ends hold them; a relative one is
// written as it is, and read back from the list's folder. Throws Error
// (kind GameList) for a game the text cannot hold: a line break or other
// control character, bytes that are not UTF-8, an empty folder, an ID
// that no list could give.
std::string FormatGameList(const std::vector<ListedGame>& games, const std::string& listPath);

// The error ParseGameList throws, for a fault that its caller finds in a
// game of the list (a name the image cannot hold, a folder that is not
// there): the detail is "LISTPATH: line N: PROBLEM", as for the list's own
// faults, so that every fault of a list reads alike.
Error GameListFault(const std::string& listPath, int line, const std::string& problem);

// The most that is read of a list file; a list of sixteen games is a few
// hundred bytes.
constexpr std::size_t kLargestGameList = std::size_t{1} << 20;

// Reads and parses the list file `path` through the file layer. Throws
// Error (kind GameList) when it cannot be read or holds a fault.
std::vector<ListedGame> ReadGameListFile(const std::string& path);

// Writes the list to `path` through the file layer, replacing the file
// only once the whole text is written. Throws Error (kind GameList) when
// it cannot be formatted or written.
void WriteGameListFile(const std::string& path, const std::vector<ListedGame>& games);

}  // namespace zemra
