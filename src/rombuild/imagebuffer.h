// A piece of the image as it is laid out: bytes in memory, in the order of
// the file, starting at a known file offset. File offset f holds console
// address kCartridgeBase + f, so the address of the next byte appended is
// known from the offset and the size alone, and every pointer the image
// stores is computed from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "rombuild/imagelayout.h"

namespace zemra {

class ImageBuffer {
public:
    // A piece that starts at file offset `start`.
    explicit ImageBuffer(std::size_t start = 0) : start_(start) {}

    std::uint32_t address() const { return kCartridgeBase + static_cast<std::uint32_t>(end()); }
    // The file offset after the last byte.
    std::size_t end() const { return start_ + bytes_.size(); }
    std::size_t size() const { return bytes_.size(); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    void Append(const std::uint8_t* data, std::size_t count) { bytes_.insert(bytes_.end(), data, data + count); }
    void AppendFill(std::uint8_t value, std::size_t count) { bytes_.resize(bytes_.size() + count, value); }
    void AppendZeros(std::size_t count) { AppendFill(0, count); }
    // Least significant byte first, as every integer of the image.
    void AppendLE32(std::uint32_t value) {
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                       static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
        Append(bytes, sizeof bytes);
    }
    // Zero bytes up to the next console address that is a multiple of 4.
    void Align() { AppendZeros((4 - end() % 4) % 4); }

    // The byte at file offset `offset`, written before: the game table is
    // filled in after the blocks are laid out.
    std::uint8_t* at(std::size_t offset) { return bytes_.data() + (offset - start_); }

    // Empties the piece and moves it to file offset `start`; its memory
    // stays for the next piece.
    void Restart(std::size_t start) {
        start_ = start;
        bytes_.clear();
    }

private:
    std::size_t start_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace zemra
