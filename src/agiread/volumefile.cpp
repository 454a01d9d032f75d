#include "agiread/volumefile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

namespace zemra {

bool VolumeFile::open(const std::string& path, std::size_t limit) {
    size_ = 0;
    length_ = 0;
    std::error_code error;
    // A folder named like a volume opens on some systems and then fails
    // every read; it is no file.
    if (std::filesystem::is_directory(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    file.seekg(0, std::ios::end);
    std::streamoff end = file.tellg();
    if (end < 0) return false;
    file.seekg(0, std::ios::beg);
    length_ = static_cast<std::uint64_t>(end);
    std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length_, limit));
    if (wanted > capacity_) {
        buffer_.reset(new (std::nothrow) std::uint8_t[wanted]);
        capacity_ = buffer_ ? wanted : 0;
        if (!buffer_) return false;
    }
    if (wanted > 0 && !file.read(reinterpret_cast<char*>(buffer_.get()), static_cast<std::streamsize>(wanted)))
        return false;
    size_ = wanted;
    return true;
}

std::size_t VolumeFile::read(std::size_t position, std::uint8_t* destination, std::size_t count) const {
    if (position >= size_) return 0;
    std::size_t available = std::min(count, size_ - position);
    std::copy_n(buffer_.get() + position, available, destination);
    return available;
}

}  // namespace zemra
