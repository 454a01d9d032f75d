// Builds short texts in a fixed buffer: the program has no formatting
// library. Texts that do not fit are cut.
#pragma once

#include <stdint.h>

namespace preview {

class TextBuilder {
public:
    TextBuilder(char* buffer, int capacity) : buffer_(buffer), capacity_(capacity) { buffer_[0] = '\0'; }

    TextBuilder& Add(const char* text) {
        while (*text) AddChar(*text++);
        return *this;
    }
    TextBuilder& AddChar(char character) {
        if (length_ + 1 < capacity_) {
            buffer_[length_++] = character;
            buffer_[length_] = '\0';
        }
        return *this;
    }
    TextBuilder& AddDecimal(uint32_t value) {
        char digits[10];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value);
        while (count) AddChar(digits[--count]);
        return *this;
    }
    // "0x" and `digits` hexadecimal digits, upper case.
    TextBuilder& AddHex(uint32_t value, int digits = 8) {
        Add("0x");
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) AddChar("0123456789ABCDEF"[(value >> shift) & 15]);
        return *this;
    }
    // Pads with spaces up to `column` characters.
    TextBuilder& PadTo(int column) {
        while (length_ < column) AddChar(' ');
        return *this;
    }
    int length() const { return length_; }
    const char* text() const { return buffer_; }

private:
    char* buffer_;
    int capacity_;
    int length_ = 0;
};

// A TextBuilder with its own room.
template <int kCapacity>
class Text : public TextBuilder {
public:
    Text() : TextBuilder(room_, kCapacity) {}

private:
    char room_[kCapacity];
};

}  // namespace preview
