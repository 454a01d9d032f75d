// The first bytes of a file, held in memory: a reader that takes what it
// needs of a file in one read and then copies out of memory, bounds-checked,
// instead of asking the system for every piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "files/inputfile.h"
#include "files/largememory.h"

namespace zemra {

class FileBuffer {
public:
    // Opens `path` as a regular file and reads its first `limit` bytes (all
    // of it when shorter). False when it cannot be opened or read, or is no
    // regular file; fault() and reason() then say why.
    bool open(const std::string& path, std::size_t limit);

    // Reads the first `limit` bytes of a file already open (all of it when
    // shorter), in place of the file held before. False when they cannot be
    // read.
    bool read(InputFile& file, std::size_t limit);

    // The whole file's length, also the part that was not read.
    std::uint64_t length() const { return length_; }
    // The bytes read.
    const std::uint8_t* data() const { return buffer_ ? buffer_->data() : nullptr; }
    std::size_t size() const { return size_; }

    // Why the last open or read failed.
    InputFault fault() const { return fault_; }
    const std::string& reason() const { return reason_; }

private:
    bool fail(const InputFile& file);

    // The buffer is kept from one file to the next, so that a build reads
    // all its files into memory it has touched before, and it starts on a
    // large page of its own where the system has them: a page touched for
    // the first time costs a fault. Starting on a page matters too: the
    // system copies a file several times slower into a buffer that starts
    // a few bytes into a page, as the allocator's large blocks do
    // (measured: 1 MB in 0.5 ms against 0.15 ms).
    static constexpr std::size_t kSmallestBuffer = std::size_t{2} << 20;
    std::unique_ptr<LargeBuffer> buffer_;  // not cleared: only the first size_ bytes are read
    std::size_t size_ = 0;
    std::uint64_t length_ = 0;
    InputFault fault_ = InputFault::NONE;
    std::string reason_;
};

}  // namespace zemra
