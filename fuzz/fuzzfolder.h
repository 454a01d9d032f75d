// A game folder for fuzz targets that write their input as files: one per
// process, made on first use and removed at exit.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzsupport {

inline void RemoveFuzzFolder();

// The path lives on the heap and is never freed, so that the clean-up at
// exit still finds it after the static objects have been destroyed.
inline const std::filesystem::path& FuzzFolder(const char* target = nullptr) {
    static const std::filesystem::path* const folder = [target] {
        auto* path = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                               ("zemra-" + std::string(target ? target : "fuzz") + "-" +
                                                std::to_string(::getpid())));
        std::filesystem::create_directories(*path);
        std::atexit(RemoveFuzzFolder);
        return path;
    }();
    return *folder;
}

inline void RemoveFuzzFolder() {
    std::error_code error;
    std::filesystem::remove_all(FuzzFolder(), error);
}

}  // namespace fuzzsupport
