#ifdef _WIN32

#include "files/filepath.h"

#include <windows.h>

#include <cwctype>

#include "files/systemopen.h"

namespace zemra {

namespace {

// Below this a full name is safe in every call: folders are limited to
// MAX_PATH less room for an 8.3 file name, files to MAX_PATH.
constexpr std::size_t kLongestPlainName = MAX_PATH - 12;

bool StartsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

// CON, PRN, AUX, NUL, COM0 to COM9 and LPT0 to LPT9, in any letter case
// and in any folder, are devices whether or not one is there to open: a
// COM port that is missing must not be replaced by a file of that name.
bool IsDeviceName(const std::filesystem::path& path) {
    const std::wstring& native = path.native();
    if (StartsWith(native, L"\\\\?\\")) return false;
    std::wstring name = path.filename().native();
    while (!name.empty() && (name.back() == L' ' || name.back() == L'.')) name.pop_back();
    for (wchar_t& c : name) c = static_cast<wchar_t>(towupper(c));
    if (name == L"CON" || name == L"PRN" || name == L"AUX" || name == L"NUL" || name == L"CONIN$" ||
        name == L"CONOUT$")
        return true;
    return name.size() == 4 && (name.compare(0, 3, L"COM") == 0 || name.compare(0, 3, L"LPT") == 0) &&
           name[3] >= L'0' && name[3] <= L'9';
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
    if (IsDeviceName(path)) return true;
    HANDLE handle = OpenForQuery(SystemPath(path));
    if (handle == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

bool IsSameWindowsFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    HANDLE handle = OpenForQuery(SystemPath(a));
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool gotFirst = GetFileInformationByHandle(handle, &first);
    CloseHandle(handle);
    handle = OpenForQuery(SystemPath(b));
    if (!gotFirst || handle == INVALID_HANDLE_VALUE) return false;
    const bool gotSecond = GetFileInformationByHandle(handle, &second);
    CloseHandle(handle);
    return gotSecond && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace zemra

#endif  // _WIN32
