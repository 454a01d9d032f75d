// Files that are not what a reader expects: a FIFO that nobody writes to,
// whose open or first read would wait for ever, and a sparse file of any
// size that takes no room on disk. Windows has no FIFOs in its file system.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zemra::testsupport {

#ifdef _WIN32
constexpr bool kHasFifos = false;

// Windows gives the file its length without writing it, and so does Wine
// on a Linux file system.
inline std::filesystem::path MakeSparseFile(const std::filesystem::path& path, std::uint64_t size) {
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary).close();
    std::filesystem::resize_file(path, size);
    return path;
}
#else
constexpr bool kHasFifos = true;

inline std::filesystem::path MakeFifo(const std::filesystem::path& path) {
    std::filesystem::remove(path);
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make the FIFO " + path.string());
    return path;
}

inline std::filesystem::path MakeSparseFile(const std::filesystem::path& path, std::uint64_t size) {
    std::filesystem::remove(path);  // a FIFO of that name would block the open
    int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool made = handle >= 0 && ::ftruncate(handle, static_cast<off_t>(size)) == 0;
    if (handle >= 0) ::close(handle);
    if (!made) throw std::runtime_error("cannot make the sparse file " + path.string());
    return path;
}
#endif

}  // namespace zemra::testsupport
