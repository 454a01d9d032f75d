#include "agiread/volumefile.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <system_error>

#include "agiread/filepath.h"

namespace zemra {

namespace {

// Opens `path` as a regular file and finds its length. A folder named like
// a volume opens on some systems and then fails every read; it is no file.
bool OpenRegularFile(const std::string& path, std::ifstream& file, std::uint64_t& length) {
    std::error_code error;
    if (std::filesystem::is_directory(PathFromUtf8(path), error)) return false;
    file.open(PathFromUtf8(path), std::ios::binary);
    if (!file) return false;
    file.seekg(0, std::ios::end);
    std::streamoff end = file.tellg();
    if (end < 0) return false;
    file.seekg(0, std::ios::beg);
    length = static_cast<std::uint64_t>(end);
    return true;
}

}  // namespace

bool VolumeFile::open(const std::string& path, std::size_t limit) {
    size_ = 0;
    length_ = 0;
    dated_ = false;
    std::ifstream file;
    if (!OpenRegularFile(path, file, length_)) return false;
    // Taken before the bytes are read, so that a change while they are
    // read makes the next pass read them again.
    std::error_code error;
    modified_ = std::filesystem::last_write_time(PathFromUtf8(path), error);
    const bool dated = !error;
    std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length_, limit));
    if (wanted > capacity_) {
        buffer_.reset(new (std::nothrow) std::uint8_t[wanted]);
        capacity_ = buffer_ ? wanted : 0;
        if (!buffer_) return false;
    }
    if (wanted > 0 && !file.read(reinterpret_cast<char*>(buffer_.get()), static_cast<std::streamsize>(wanted)))
        return false;
    size_ = wanted;
    limit_ = limit;
    dated_ = dated;
    return true;
}

bool VolumeFile::reopen(const std::string& path, std::size_t limit) {
    std::ifstream file;
    std::uint64_t length = 0;
    if (!OpenRegularFile(path, file, length)) return false;
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(PathFromUtf8(path), error);
    if (dated_ && !error && modified == modified_ && length == length_ && limit == limit_) return true;
    file.close();
    return open(path, limit);
}

void VolumeFile::clear() {
    size_ = 0;
    length_ = 0;
    limit_ = 0;
    dated_ = false;
}

std::size_t VolumeFile::read(std::size_t position, std::uint8_t* destination, std::size_t count) const {
    if (position >= size_) return 0;
    std::size_t available = std::min(count, size_ - position);
    std::copy_n(buffer_.get() + position, available, destination);
    return available;
}

}  // namespace zemra
