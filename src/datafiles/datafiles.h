// Where the tools find their own data files (zemra.bin, vocab.bin) when the
// user names none. The folders are looked in this order:
//   1. beside the program: the Windows zip and a build tree keep them there,
//      and a user's copy there overrides every other;
//   2. $XDG_DATA_HOME/zemra (default ~/.local/share/zemra): a user's own
//      copy for an installed tool, which the user cannot write beside;
//   3. ../share/zemra from the program, where `cmake --install` and the
//      package put them (the relative path follows the install's folders).
#pragma once

#include <string>
#include <vector>

namespace zemra {

// The folders above, each ending in one separator. `programFolder` ends in
// a separator (or is empty: the current folder); `xdgDataHome` and `home`
// are the environment's values, empty when unset. A relative XDG_DATA_HOME
// is ignored, as the XDG rules ask, and the default taken; without HOME,
// that folder is left out. The first folder is `programFolder` as given, so that a default made
// from it reads as the program's folder does.
std::vector<std::string> DataFolders(const std::string& programFolder, const std::string& xdgDataHome,
                                     const std::string& home);

// The same folders, from this process's environment.
std::vector<std::string> DataFolders(const std::string& programFolder);

// The first folder + `name` that names something other than a folder;
// empty when none does. Nothing is opened: a special file found here is the
// reader's to refuse.
std::string FindDataFile(const std::vector<std::string>& folders, const std::string& name);

// "NAME was found in none of: FOLDER, FOLDER, FOLDER", for the messages
// that follow a default that is missing everywhere.
std::string DescribeMissingDataFile(const std::vector<std::string>& folders, const std::string& name);

}  // namespace zemra
