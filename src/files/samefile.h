// Whether an output would overwrite a file the command reads.
//
// Writing over an input destroys the user's file and, worse, may feed the
// half-written output back into the command. The same file can hide
// behind another spelling, a symbolic or hard link, another letter case
// (in folders whose names match regardless of case) or a file that does
// not exist yet but will be opened by that name. Every command asks these
// before anything is opened for writing, giving its own inputs: the files
// it reads and the folders of which it reads entries by name.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zemra {

// The file that writing `output` (UTF-8) writes to: symbolic links of its
// last component followed, made absolute, its folder in canonical form
// where that exists. A link that leads nowhere yet gives the path it names,
// which is where opening it for writing creates the file.
std::filesystem::path ResolveOutputTarget(const std::string& output);

// Whether writing `output` would write over the existing file `input`,
// reached by another name or through links.
bool NamesSameFile(const std::string& output, const std::string& input);

// Whether the names `a` and `b` (UTF-8) reach one existing file or folder,
// by another spelling, links or letter case. It asks the system for each
// one's identity and nothing more, so that a list of games can be compared
// pair by pair.
bool AreSameFile(const std::string& a, const std::string& b);

// A folder of which a command reads entries by name: those for which
// `reads` (given a plain entry name) is true, the file existing or not.
struct InputFolder {
    std::string folder;
    std::function<bool(const std::string& name)> reads;
};

struct FolderClash {
    std::size_t folder = 0;  // position in the list
    std::string file;        // the entry's name in its folder
};

// The first folder of `folders` whose entries the output would write: a
// name it reads in the folder itself, or an existing file that is one of
// the entries it reads through a link. None when there is no such folder.
std::optional<FolderClash> FindFolderClash(const std::string& output, const std::vector<InputFolder>& folders);

}  // namespace zemra
