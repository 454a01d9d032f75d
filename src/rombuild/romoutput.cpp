#include "rombuild/romoutput.h"

#include <algorithm>

namespace zemra {

RomOutput::RomOutput() : buffer_(new std::uint8_t[kBufferSize]) {}

RomOutput::~RomOutput() { Discard(); }

bool RomOutput::Open(const std::string& path) {
    Discard();
    used_ = 0;
    position_ = 0;
    end_ = 0;
    return file_.Open(path);
}

void RomOutput::WriteThrough(const std::uint8_t* data, std::size_t count) {
    file_.Write(data, count);
    position_ += static_cast<std::streamoff>(count);
    end_ = std::max(end_, position_);
}

void RomOutput::FlushBuffer() {
    WriteThrough(buffer_.get(), used_);
    used_ = 0;
}

void RomOutput::WriteBytes(const std::uint8_t* data, std::size_t count) {
    // A game's packed resources are megabytes in one piece: they go to the
    // file as they are instead of through the buffer.
    if (count >= kBufferSize) {
        FlushBuffer();
        WriteThrough(data, count);
        return;
    }
    if (count > kBufferSize - used_) FlushBuffer();
    std::copy_n(data, count, buffer_.get() + used_);
    used_ += count;
}

void RomOutput::Seek(std::streamoff position) {
    FlushBuffer();
    if (file_.Seek(static_cast<std::uint64_t>(position))) position_ = position;
}

void RomOutput::Truncate(std::streamoff size) {
    FlushBuffer();
    if (file_.Truncate(static_cast<std::uint64_t>(size))) {
        position_ = size;
        end_ = size;
    }
}

bool RomOutput::Close() {
    if (!IsOpen()) return true;
    FlushBuffer();
    return file_.Commit();
}

void RomOutput::Discard() {
    file_.Discard();
    used_ = 0;
}

// Both go to the stream as one piece: the tables of a game block are
// thousands of 32-bit values.
void PutLE16(std::uint16_t value, RomOutput& out) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
    out.WriteBytes(bytes, sizeof bytes);
}

void PutLE32(std::uint32_t value, RomOutput& out) {
    std::uint8_t bytes[4];
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    out.WriteBytes(bytes, sizeof bytes);
}

}  // namespace zemra
