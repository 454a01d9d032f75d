/*
 * Asks Windows itself about a path rather than judging by its spelling: whether it leads to a
 * device or pipe, and whether two paths lead to one and the same file. Both answers come from a
 * handle that OpenForQuery opens, and a path that cannot be opened gives false.
 */
#ifdef _WIN32

#include "agiread/filepath.h"

#include <windows.h>

namespace zemra {

namespace {

// Opens the name for no access at all, which every file, folder and device
// allows; folders need the backup semantics flag.
HANDLE OpenForQuery(const std::filesystem::path& path) {
    // OPEN_EXISTING keeps a mere question about a name from creating the file.
    return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

bool IsWindowsDevice(const std::filesystem::path& path) {
    HANDLE handle = OpenForQuery(path);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    // Disk files and folders report FILE_TYPE_DISK and a failed query FILE_TYPE_UNKNOWN, so both
    // give false.
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

bool IsSameWindowsFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    HANDLE handle = OpenForQuery(a);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool gotFirst = GetFileInformationByHandle(handle, &first);
    CloseHandle(handle);
    handle = OpenForQuery(b);
    if (!gotFirst || handle == INVALID_HANDLE_VALUE) return false;
    const bool gotSecond = GetFileInformationByHandle(handle, &second);
    CloseHandle(handle);
    // Volume serial number and file index together identify a file, so two hard links to it
    // compare equal although their paths differ.
    return gotSecond && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace zemra

#endif  // _WIN32
