/*
 * Answers what a name is, lists folders, makes them and removes files, with one branch for Windows
 * and one for POSIX calls. Both branches reduce the system's answer to a FileKind, and failures to
 * a false result. MakeFolders builds on KindOfFile and the small MakeFolder of each system, which
 * hands back an errno value so that one SystemReason can word it.
 */
#include "files/folders.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "files/filepath.h"
#include "files/systemerror.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zemra {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
FileKind KindFromAttributes(DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::MISSING;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::FOLDER : FileKind::REGULAR;
}

bool MakeFolder(const std::string& path, int& error) {
    if (CreateDirectoryW(SystemPath(PathFromUtf8(path)).c_str(), nullptr)) return true;
    error = ErrnoFromWindowsError(GetLastError());
    return false;
}
#else
FileKind KindFromMode(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::REGULAR;
    if (S_ISDIR(mode)) return FileKind::FOLDER;
    return FileKind::OTHER;
}

bool MakeFolder(const std::string& path, int& error) {
    // The process's umask takes its bits away from 0777.
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    error = errno;
    return false;
}
#endif

}  // namespace

FileKind KindOfFile(const std::string& path) {
    if (path.empty()) return FileKind::MISSING;
#ifdef _WIN32
    const fs::path named = PathFromUtf8(path);
    // Asked first because KindFromAttributes knows only missing, folder and regular: a device
    // would pass for a regular file.
    if (IsWindowsDevice(named)) return FileKind::OTHER;
    return KindFromAttributes(GetFileAttributesW(SystemPath(named).c_str()));
#else
    struct stat status {};
    // A failure of stat for whatever cause counts as missing, so a link that leads nowhere and a
    // path without search permission look alike here.
    if (::stat(path.c_str(), &status) != 0) return FileKind::MISSING;
    return KindFromMode(status.st_mode);
#endif
}

bool IsFifo(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return false;
#else
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
#endif
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    // An empty name means the current folder here, while KindOfFile calls it missing.
    const std::string listed = folder.empty() ? std::string(".") : folder;
#ifdef _WIN32
    std::wstring pattern = SystemPath(PathFromUtf8(listed));
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        const std::wstring name = found.cFileName;
        // In a do-while, continue goes to the condition, so the search still moves on to the next
        // entry.
        if (name == L"." || name == L"..") continue;
        entries.push_back({Utf8FromPath(fs::path(name)), KindFromAttributes(found.dwFileAttributes)});
    } while (FindNextFileW(search, &found));
    // Read before FindClose, which may set another error. Any code but ERROR_NO_MORE_FILES means
    // the listing broke off early.
    const bool whole = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(search);
    return whole;
#else
    DIR* stream = ::opendir(listed.c_str());
    if (stream == nullptr) return false;
    const int descriptor = ::dirfd(stream);
    bool whole = true;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared each round because the fstatat below may have set it.
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (entry == nullptr) {
            whole = errno == 0;
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // The type the listing gives saves a look at every entry but links.
        FileKind kind = entry->d_type == DT_REG ? FileKind::REGULAR
                        : entry->d_type == DT_DIR ? FileKind::FOLDER
                                                  : FileKind::OTHER;
        // Some file systems give no type, and a link's own type says nothing of its target. The
        // name is looked up relative to the open folder, and flag 0 makes fstatat follow links.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            kind = ::fstatat(descriptor, entry->d_name, &status, 0) == 0 ? KindFromMode(status.st_mode)
                                                                         : FileKind::MISSING;
        }
        entries.push_back({name, kind});
    }
    ::closedir(stream);
    return whole;
#endif
}

bool MakeFolders(const std::string& path, std::string& reason) {
    const FileKind kind = KindOfFile(path);
    if (kind == FileKind::FOLDER) return true;
    if (kind != FileKind::MISSING) {
        reason = SystemReason(EEXIST) + " and is not a folder";
        return false;
    }
    const fs::path named = PathFromUtf8(path);
    fs::path parent = named.parent_path();
    // "a/b/" names b: its parent is a.
    if (!named.has_filename()) parent = parent.parent_path();
    const std::string above = Utf8FromPath(parent);
    // Parents are made first, from the top down: for "a/b/c" with only "a" there, the inner call
    // makes "a/b" and this one adds "c". The recursion ends at a folder that exists, an empty
    // parent or the root.
    if (!above.empty() && parent != named && parent != parent.root_path() && !MakeFolders(above, reason))
        return false;
    int error = 0;
    // The second look accepts a folder that another process made since the first one, in which
    // case MakeFolder fails although the goal is reached.
    if (MakeFolder(path, error) || KindOfFile(path) == FileKind::FOLDER) return true;
    reason = SystemReason(error);
    return false;
}

std::string AbsolutePath(const std::string& path) {
#ifdef _WIN32
    const std::wstring name = PathFromUtf8(path).native();
    const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (path.empty() || needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
    // The first call counts the closing null and the second does not, so a length of `needed` or
    // more means the name outgrew the buffer between the calls.
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return Utf8FromPath(fs::path(full));
#else
    std::error_code error;
    fs::path absolute = fs::absolute(PathFromUtf8(path), error);
    // The parts are resolved as text without following links: "/a/link/../b" becomes "/a/b"
    // wherever "link" leads.
    return error ? path : Utf8FromPath(absolute.lexically_normal());
#endif
}

bool RemoveFile(const std::string& path) {
#ifdef _WIN32
    return DeleteFileW(SystemPath(PathFromUtf8(path)).c_str()) != 0;
#else
    return ::unlink(path.c_str()) == 0;
#endif
}

}  // namespace zemra
