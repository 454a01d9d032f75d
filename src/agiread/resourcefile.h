// A volume or loose resource file, held in memory.
//
// A directory entry's offset has 20 bits, so nothing past the first
// megabyte of a volume plus one header and one 16-bit resource can ever be
// asked for; a volume is read up to there, once, and every header and
// resource read afterwards is a bounds-checked copy out of memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "files/inputfile.h"

namespace zemra {

// Largest volume prefix any slot can reach: offset 0xFFFFF, a 7-byte header
// and 65535 stored bytes.
constexpr std::size_t kVolumeReadLimit = 0xFFFFF + 7 + 0xFFFF;

class ResourceFile {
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
    const std::uint8_t* data() const { return buffer_.get(); }
    std::size_t size() const { return size_; }

    // Why the last open or read failed.
    InputFault fault() const { return fault_; }
    const std::string& reason() const { return reason_; }

private:
    bool fail(const InputFile& file);

    // The buffer is kept from one file to the next, so that a build reads
    // all its volumes into memory it has touched before, and it is one
    // large page on a boundary of its own where the system has them: a
    // page touched for the first time costs a fault. Starting on a page
    // matters too: the system copies a file several times slower into a
    // buffer that starts a few bytes into a page, as the allocator's large
    // blocks do (measured: 1 MB in 0.5 ms against 0.15 ms).
    static constexpr std::size_t kLargeBlock = std::size_t{2} << 20;
    static constexpr std::align_val_t kAlignment{kLargeBlock};
    struct Release {
        void operator()(std::uint8_t* bytes) const { ::operator delete[](bytes, kAlignment); }
    };
    std::unique_ptr<std::uint8_t[], Release> buffer_;  // not cleared: only the first size_ bytes are read
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::uint64_t length_ = 0;
    InputFault fault_ = InputFault::NONE;
    std::string reason_;
};

}  // namespace zemra
