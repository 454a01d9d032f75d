// Files that are not what a reader expects: a FIFO that nobody writes to,
// whose open or first read would wait for ever, and a sparse file of any
// size that takes no room on disk.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace zemra::testsupport {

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

}  // namespace zemra::testsupport
