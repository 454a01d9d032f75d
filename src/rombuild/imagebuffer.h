// The image as it is built: every byte in memory, in the order of the
// file, until the finished image is written out at once. File offset f
// holds console address kCartridgeBase + f, so the address of the next
// byte appended is known from the size alone, and every pointer the image
// stores is computed from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rombuild/imagelayout.h"

namespace zemra {

class ImageBuffer {
public:
    // Room for a whole cartridge, so that the bytes never move while the
    // image grows; pages the image does not reach are never touched.
    ImageBuffer() { bytes_.reserve(kCartridgeEnd - kCartridgeBase); }

    std::uint32_t address() const { return kCartridgeBase + static_cast<std::uint32_t>(bytes_.size()); }
    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    void Append(const std::uint8_t* data, std::size_t count) { bytes_.insert(bytes_.end(), data, data + count); }
    void AppendFill(std::uint8_t value, std::size_t count) { bytes_.resize(bytes_.size() + count, value); }
    void AppendZeros(std::size_t count) { AppendFill(0, count); }
    // Least significant byte first, as every integer of the image.
    void AppendLE32(std::uint32_t value) {
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                       static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
        Append(bytes, sizeof bytes);
    }
    // Zero bytes up to the next address that is a multiple of 4.
    void Align() { AppendZeros((4 - bytes_.size() % 4) % 4); }

    // Bytes written before: the game table is filled behind the blocks.
    std::uint8_t* at(std::size_t offset) { return bytes_.data() + offset; }

    // Takes back everything from `size` on.
    void Truncate(std::size_t size) { bytes_.resize(size); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace zemra
