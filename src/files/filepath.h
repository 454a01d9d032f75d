// File names travel through the program as UTF-8 text. On Windows a plain
// std::string becomes a path through the ANSI code page, which cannot hold
// most names, so every text that names a file becomes a path here, and a
// path becomes text here, in UTF-8 on every system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zemra {

// The separator that ends a folder name and joins path parts.
#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// Windows takes a slash for a backslash in every path.
constexpr bool IsPathSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

inline std::filesystem::path PathFromUtf8(std::string_view text) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
    return std::filesystem::path(text);
#endif
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
#ifdef _WIN32
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

#ifdef _WIN32
// The name to give the wide Win32 and C library calls for `path`. Names of
// 260 characters and more are refused by those calls unless they are given
// whole, in the \\?\ form that the system takes as it is; shorter names,
// names already in that form and device names (NUL, CON, COM1, ...) are
// passed on unchanged.
std::wstring SystemPath(const std::filesystem::path& path);

// Windows names its devices (NUL, CON, COM1, ...) in every folder, and the
// C library's stat does not see them: a reserved name is one, and of any
// other the system is asked what it opens.
bool IsWindowsDevice(const std::filesystem::path& path);

// Whether two names lead to the same file or folder, asked of the file
// system (the volume and the file's index), which sees through other
// letter cases, drive letters mapped onto a folder and hard links.
// std::filesystem::equivalent cannot open a folder there.
bool IsSameWindowsFile(const std::filesystem::path& a, const std::filesystem::path& b);
#endif

}  // namespace zemra
