#ifdef _WIN32

#include "files/filepath.h"

#include <windows.h>

namespace zemra {

namespace {

// Below this a full name is safe in every call: folders are limited to
// MAX_PATH less room for an 8.3 file name, files to MAX_PATH.
constexpr std::size_t kLongestPlainName = MAX_PATH - 12;

bool StartsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

// Opens the name for no access at all, which every file, folder and device
// allows; folders need the backup semantics flag.
HANDLE OpenForQuery(const std::filesystem::path& path) {
    return CreateFileW(SystemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

std::wstring SystemPath(const std::filesystem::path& path) {
    const std::wstring& name = path.native();
    if (name.empty() || StartsWith(name, L"\\\\?\\") || StartsWith(name, L"\\\\.\\")) return name;
    // The full name also counts the current folder that a relative name
    // is taken in.
    const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return name;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return name;
    full.resize(length);
    if (full.size() <= kLongestPlainName || StartsWith(full, L"\\\\.\\")) return name;
    if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

bool IsWindowsDevice(const std::filesystem::path& path) {
    HANDLE handle = OpenForQuery(path);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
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
    return gotSecond && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace zemra

#endif  // _WIN32
