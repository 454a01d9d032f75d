// What a name is, what a folder holds, and making folders: the questions
// the commands ask of the file system besides reading and writing files.
// On Windows every one of them goes through the wide calls with the names
// of SystemPath, so that long names and names in the \\?\ form work;
// std::filesystem there lists the wrong folder for a long name.
#pragma once

#include <string>
#include <vector>

namespace zemra {

enum class FileKind {
    MISSING,  // nothing of that name, or it cannot be looked at
    REGULAR,
    FOLDER,
    OTHER,  // a device, a FIFO, a socket
};

// What `path` (UTF-8) names, symbolic links followed.
FileKind KindOfFile(const std::string& path);
inline bool IsFolder(const std::string& path) { return KindOfFile(path) == FileKind::FOLDER; }
// Whether `path` names a FIFO (named pipe), which is read as a stream.
bool IsFifo(const std::string& path);

struct FolderEntry {
    std::string name;  // UTF-8, as the folder spells it
    FileKind kind = FileKind::REGULAR;  // links followed: MISSING for one that leads nowhere
};

// The entries of `folder` in the order the system gives them, without "."
// and "..". False when the folder cannot be listed whole; `entries` then
// holds what was read.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);

// Creates `path` and the folders it lies in where they do not exist. False
// when it cannot, or when something other than a folder has that name,
// with the reason in `reason`.
bool MakeFolders(const std::string& path, std::string& reason);

// `path` made absolute against the current folder, without "." and ".."
// parts. A name the system cannot complete is returned as it was.
std::string AbsolutePath(const std::string& path);

// Removes the file `path`; false when there was none or it stayed.
bool RemoveFile(const std::string& path);

}  // namespace zemra
