// File names travel through the program as UTF-8 text. On Windows a plain
// std::string becomes a path through the ANSI code page, which cannot hold
// most names, so every text that names a file becomes a path here, and a
// path becomes text here, in UTF-8 on every system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zemra {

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

}  // namespace zemra
