// The image as it is built: every byte in memory, in the order of the
// file, until the finished image is written out at once. File offset f
// holds console address kCartridgeBase + f, so the address of the next
// byte appended is known from the size alone, and every pointer the image
// stores is computed from it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/largememory.h"
#include "rombuild/imagelayout.h"

namespace zemra {

class ImageBuffer {
public:
    std::uint32_t address() const { return kCartridgeBase + static_cast<std::uint32_t>(size_); }
    std::size_t size() const { return size_; }
    // The image's bytes: all of them, as long as the image fits the cartridge.
    std::span<const std::uint8_t> bytes() const { return {memory_.data(), kept()}; }

    void Append(const std::uint8_t* data, std::size_t count) {
        std::copy_n(data, std::min(count, room()), memory_.data() + kept());
        size_ += count;
    }
    void AppendFill(std::uint8_t value, std::size_t count) {
        std::fill_n(memory_.data() + kept(), std::min(count, room()), value);
        size_ += count;
    }
    void AppendZeros(std::size_t count) { AppendFill(0, count); }
    // Least significant byte first, as every integer of the image.
    void AppendLE32(std::uint32_t value) {
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                       static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
        Append(bytes, sizeof bytes);
    }
    // Zero bytes up to the next address that is a multiple of 4.
    void Align() { AppendZeros((4 - size_ % 4) % 4); }

    // Bytes written before: the game table is filled behind the blocks.
    std::uint8_t* at(std::size_t offset) { return memory_.data() + offset; }

    // Takes back everything from `size` on.
    void Truncate(std::size_t size) { size_ = std::min(size, size_); }

private:
    // A game block that would end past the cartridge is counted in full,
    // but only its bytes inside the cartridge are kept: it is taken back
    // as soon as it is complete.
    std::size_t kept() const { return std::min(size_, memory_.capacity()); }
    std::size_t room() const { return memory_.capacity() - kept(); }

    // Room for a whole cartridge, so that the bytes never move while the
    // image grows; pages the image does not reach are never touched.
    LargeBuffer memory_{kCartridgeSize};
    std::size_t size_ = 0;
};

}  // namespace zemra
