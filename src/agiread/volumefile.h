// A volume or loose resource file, held in memory.
//
// A directory entry's offset has 20 bits, so nothing past the first
// megabyte of a volume plus one header and one 16-bit resource can ever be
// asked for; a volume is read up to there, once for both passes unless it
// changes in between, and every header and resource read afterwards is a
// bounds-checked copy out of memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "files/inputfile.h"

namespace zemra {

// Largest volume prefix any slot can reach: offset 0xFFFFF, a 7-byte header
// and 65535 stored bytes.
constexpr std::size_t kVolumeReadLimit = 0xFFFFF + 7 + 0xFFFF;

class VolumeFile {
public:
    // Opens `path` as a regular file and reads its first `limit` bytes (all
    // of it when shorter). False when it cannot be opened or read, or is no
    // regular file; fault() and reason() then say why. The
    // buffer is kept from one file to the next, so that a pass reading its
    // volumes one by one allocates it once.
    bool open(const std::string& path, std::size_t limit);

    // Opens `path` again, for a later pass over the same file. When it has
    // the length and modification time it had when it was read, the bytes
    // read then stand for it; otherwise it is read again as by open. False
    // when it cannot be opened or read.
    bool reopen(const std::string& path, std::size_t limit);

    // Forgets the file read; the buffer is kept for the next one.
    void clear();

    // The whole file's length, also the part that was not read.
    std::uint64_t length() const { return length_; }
    // The bytes read.
    const std::uint8_t* data() const { return buffer_.get(); }
    std::size_t size() const { return size_; }

    // Copies up to `count` bytes from `position` to `destination` and
    // returns how many of them lay inside what was read.
    std::size_t read(std::size_t position, std::uint8_t* destination, std::size_t count) const;

    // Why the last open or reopen failed.
    InputFault fault() const { return fault_; }
    const std::string& reason() const { return reason_; }

private:
    bool fail(const InputFile& file);

    std::unique_ptr<std::uint8_t[]> buffer_;  // not cleared: only the first size_ bytes are read
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::size_t limit_ = 0;
    std::uint64_t length_ = 0;
    // When the file read was last modified (InputFile::modified); without
    // dated_ nothing was read whole, which makes reopen read it again.
    std::uint64_t modified_ = 0;
    bool dated_ = false;
    InputFault fault_ = InputFault::NONE;
    std::string reason_;
};

}  // namespace zemra
