/*
 * Loads the leading part of a file into an aligned buffer that is reused while it is large enough.
 * Opening by path ends in the same read as a file already open. The size stays zero until that
 * read succeeds, so a failure never presents the earlier file's bytes as current.
 */
#include "agiread/resourcefile.h"

#include <algorithm>

#include "files/largememory.h"

namespace zemra {

bool ResourceFile::open(const std::string& path, std::size_t limit) {
    size_ = 0;
    length_ = 0;
    InputFile file;
    if (!file.open(path)) return fail(file);
    return read(file, limit);
}

bool ResourceFile::read(InputFile& file, std::size_t limit) {
    size_ = 0;
    length_ = file.length();
    std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length_, limit));
    if (wanted > capacity_) {
        // Room for the most of a volume that any slot can reach, at once:
        // grown file by file, the buffer would move to fresh memory again.
        const std::size_t capacity = std::max(wanted, kLargeBlock);
        // kVolumeReadLimit is 1,114,117 bytes, so one 2 MiB block holds the prefix of every
        // volume.
        buffer_.reset(static_cast<std::uint8_t*>(::operator new[](capacity, kAlignment, std::nothrow)));
        capacity_ = buffer_ ? capacity : 0;
        if (buffer_) AdviseLargePages(buffer_.get(), capacity_);
        if (!buffer_) {
            fault_ = InputFault::NO_MEMORY;
            reason_ = "no memory for " + std::to_string(wanted) + " bytes of it";
            return false;
        }
    }
    if (file.readAt(0, buffer_.get(), wanted) != wanted) return fail(file);
    size_ = wanted;
    fault_ = InputFault::NONE;
    reason_.clear();
    return true;
}

bool ResourceFile::fail(const InputFile& file) {
    // No fault recorded here means readAt gave fewer bytes than the length promised.
    fault_ = file.fault() == InputFault::NONE ? InputFault::CANNOT_READ : file.fault();
    reason_ = file.reason().empty() ? "the file became shorter while it was read" : file.reason();
    return false;
}

}  // namespace zemra
