// What the reading and the writing of a game list share: the rules of a
// game's fields, so that whatever is written is read back the same, and
// the list's folder, from which relative folders are taken.
#pragma once

#include <string>
#include <string_view>

#include "agiread/profiles.h"
#include "gamelist/gamelist.h"

namespace zemra::gamelist {

// The message of every error of reading a list; the detail names the file,
// the line and the fault.
inline constexpr const char* kCannotRead = "The game list cannot be read";
inline constexpr const char* kCannotSave = "The game list cannot be saved";

// Text of the list shown in a message: UTF-8 as it is, with control
// characters (a tab too) and bytes that are not UTF-8 as \xNN.
std::string ShowText(std::string_view text);

// Why the text cannot be a value of a list (a control character other
// than a tab, bytes that are not UTF-8); empty when it can.
std::string CheckText(std::string_view text);

// A profile named by its row number or its exact name; null otherwise.
const VersionProfile* FindProfile(std::string_view text);

// Why `id` cannot be a game's ID; empty when it can.
std::string CheckGameId(std::string_view id);

// The folder the list file `listPath` lies in, as written in it (empty for
// a bare file name: the current folder).
std::string ListFolder(const std::string& listPath);

// A folder of the list as the game's folder: a relative one joined to the
// list's folder, with nothing else changed.
std::string JoinListFolder(const std::string& listFolder, const std::string& folder);

// The folder as the list writes it: relative to the list's folder when it
// lies inside it, so that JoinListFolder gives it back exactly; otherwise
// as it is.
std::string RelativeToListFolder(const std::string& listFolder, const std::string& folder);

}  // namespace zemra::gamelist
