/*
 * Builds an ordered list of folders and finds the first that holds a wanted file. The one-argument
 * DataFolders takes the environment's values and passes them to the longer form, which works from
 * its arguments alone. The list then goes to FindDataFile or, for the message after a miss, to
 * DescribeMissingDataFile.
 */
#include "datafiles/datafiles.h"

#include <cstdlib>
#include <filesystem>

#include "files/filepath.h"
#include "files/folders.h"

#ifndef ZEMRA_DATA_FROM_PROGRAM
#define ZEMRA_DATA_FROM_PROGRAM "../share/zemra"
#endif

namespace zemra {

namespace {

std::string FolderText(const std::filesystem::path& folder) {
    std::string text = Utf8FromPath(folder.lexically_normal());
    // FindDataFile joins folder and name by plain concatenation, so without this "share/zemra" and
    // "zemra.bin" would run together.
    if (text.empty() || !IsPathSeparator(text.back())) text += kPathSeparator;
    return text;
}

std::string Environment(const char* name) {
    // getenv gives null for an unset name, from which no std::string may be made.
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::vector<std::string> DataFolders(const std::string& programFolder, const std::string& xdgDataHome,
                                     const std::string& home) {
    namespace fs = std::filesystem;
    std::vector<std::string> folders{programFolder};
    const fs::path xdg = PathFromUtf8(xdgDataHome);
    if (!xdgDataHome.empty() && xdg.is_absolute())
        folders.push_back(FolderText(xdg / "zemra"));
    else if (!home.empty())
        folders.push_back(FolderText(PathFromUtf8(home) / ".local" / "share" / "zemra"));
    // Normalising removes the "..": "/usr/bin/" with the default "../share/zemra" gives
    // "/usr/share/zemra/". An absolute ZEMRA_DATA_FROM_PROGRAM replaces the program folder
    // altogether.
    fs::path program = programFolder.empty() ? fs::path(".") : PathFromUtf8(programFolder);
    folders.push_back(FolderText(program / PathFromUtf8(ZEMRA_DATA_FROM_PROGRAM)));
    return folders;
}

std::vector<std::string> DataFolders(const std::string& programFolder) {
    return DataFolders(programFolder, Environment("XDG_DATA_HOME"), Environment("HOME"));
}

std::string FindDataFile(const std::vector<std::string>& folders, const std::string& name) {
    for (const std::string& folder : folders) {
        const FileKind kind = KindOfFile(folder + name);
        if (kind != FileKind::MISSING && kind != FileKind::FOLDER) return folder + name;
    }
    return {};
}

std::string DescribeMissingDataFile(const std::vector<std::string>& folders, const std::string& name) {
    std::string text = name + " was found in none of: ";
    for (std::size_t i = 0; i < folders.size(); ++i)
        text += (i ? ", " : "") + (folders[i].empty() ? std::string(".") : folders[i]);
    return text;
}

}  // namespace zemra
