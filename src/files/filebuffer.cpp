#include "files/filebuffer.h"

#include <algorithm>
#include <new>

namespace zemra {

bool FileBuffer::open(const std::string& path, std::size_t limit) {
    size_ = 0;
    length_ = 0;
    InputFile file;
    if (!file.open(path)) return fail(file);
    return read(file, limit);
}

bool FileBuffer::read(InputFile& file, std::size_t limit) {
    size_ = 0;
    length_ = file.length();
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length_, limit));
    if (!buffer_ || wanted > buffer_->capacity()) {
        // Room for the most that callers read of a file, at once: grown
        // file by file, the buffer would move to fresh memory again.
        buffer_.reset();
        try {
            buffer_ = std::make_unique<LargeBuffer>(std::max(wanted, kSmallestBuffer));
        } catch (const std::bad_alloc&) {
            fault_ = InputFault::NO_MEMORY;
            reason_ = "no memory for " + std::to_string(wanted) + " bytes of it";
            return false;
        }
    }
    if (file.readAt(0, buffer_->data(), wanted) != wanted) return fail(file);
    size_ = wanted;
    fault_ = InputFault::NONE;
    reason_.clear();
    return true;
}

bool FileBuffer::fail(const InputFile& file) {
    fault_ = file.fault() == InputFault::NONE ? InputFault::CANNOT_READ : file.fault();
    reason_ = file.reason().empty() ? "the file became shorter while it was read" : file.reason();
    return false;
}

}  // namespace zemra
