// A bounds-checked view over bytes. Reads past the end yield nothing (the
// caller tests ok()) instead of touching memory outside the buffer, and the
// byte order is named at every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zemra {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit ByteReader(const std::vector<std::uint8_t>& bytes) : data_(bytes.data()), size_(bytes.size()) {}

    std::size_t size() const { return size_; }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return position_ < size_ ? size_ - position_ : 0; }
    bool ok() const { return ok_; }  // false once a read ran past the end
    void seek(std::size_t position) { position_ = position; }
    void skip(std::size_t count) { position_ += count; }

    bool has(std::size_t count) const { return position_ <= size_ && size_ - position_ >= count; }

    std::uint8_t readByte() {
        if (!has(1)) return fail();
        return data_[position_++];
    }
    std::uint16_t readLE16() {
        if (!has(2)) return fail();
        std::uint16_t value = static_cast<std::uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
        position_ += 2;
        return value;
    }
    std::uint16_t readBE16() {
        if (!has(2)) return fail();
        std::uint16_t value = static_cast<std::uint16_t>((data_[position_] << 8) | data_[position_ + 1]);
        position_ += 2;
        return value;
    }
    std::uint8_t peekByte() const { return has(1) ? data_[position_] : 0; }

private:
    std::uint8_t fail() {
        ok_ = false;
        position_ = size_;
        return 0;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

// Little-endian 16-bit value at `at`, or 0 when it does not lie inside.
inline std::uint16_t ReadLE16At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    if (at > bytes.size() || bytes.size() - at < 2) return 0;
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace zemra
