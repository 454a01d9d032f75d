/*
 * Holds the leading bytes of one file so that a later pass can use them without reading again.
 * Opening records the length, modification time and limit beside the bytes, and reopening compares
 * all three before it falls back to a full read. Copies out are cut to what was read.
 */
#include "agiread/volumefile.h"

#include <algorithm>
#include <new>

namespace zemra {

bool VolumeFile::open(const std::string& path, std::size_t limit) {
    size_ = 0;
    length_ = 0;
    // Set again only once the whole read has succeeded, so reopen cannot match a failed one.
    dated_ = false;
    InputFile file;
    if (!file.open(path)) return fail(file);
    length_ = file.length();
    // Taken before the bytes are read, so that a change while they are
    // read makes the next pass read them again.
    modified_ = file.modified();
    std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length_, limit));
    if (wanted > capacity_) {
        buffer_.reset(new (std::nothrow) std::uint8_t[wanted]);
        capacity_ = buffer_ ? wanted : 0;
        if (!buffer_) {
            fault_ = InputFault::NO_MEMORY;
            reason_ = "no memory for " + std::to_string(wanted) + " bytes of it";
            return false;
        }
    }
    if (file.readAt(0, buffer_.get(), wanted) != wanted) return fail(file);
    size_ = wanted;
    limit_ = limit;
    dated_ = true;
    fault_ = InputFault::NONE;
    reason_.clear();
    return true;
}

bool VolumeFile::fail(const InputFile& file) {
    fault_ = file.fault() == InputFault::NONE ? InputFault::CANNOT_READ : file.fault();
    reason_ = file.reason().empty() ? "the file became shorter while it was read" : file.reason();
    return false;
}

bool VolumeFile::reopen(const std::string& path, std::size_t limit) {
    InputFile file;
    if (!file.open(path)) return fail(file);
    // The limit counts too: bytes read with a limit of 100 cannot stand for a request of 200.
    if (dated_ && file.modified() == modified_ && file.length() == length_ && limit == limit_) return true;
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
    // Checked first so that size_ - position cannot wrap. With 100 bytes held, 20 asked for at 90
    // give 10, and at 100 give 0.
    if (position >= size_) return 0;
    std::size_t available = std::min(count, size_ - position);
    std::copy_n(buffer_.get() + position, available, destination);
    return available;
}

}  // namespace zemra
