// AGI version 3 LZW: variable-width codes (9 to 11 bits) packed least
// significant bit first, 256 starting the table over and 257 ending the
// data. Sierra's decoder asks for 12 bits once the table reaches 2047 and
// silently keeps 11, and real games rely on that, so the width is capped
// rather than grown.
#include "agiread/lzw.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "agiread/fatal.h"

namespace zemra {

namespace {

// Codes have at most 11 bits, so no code and no prefix can name an entry
// from 2048 on; the entries that Sierra's decoder goes on storing past
// there are never read, and are not kept.
constexpr int kTableSize = 2048;
constexpr std::size_t kStackSize = 8192;
constexpr int kMaxChainSteps = 4000;
constexpr int kStartOver = 256;
constexpr int kEndOfData = 257;

// The longest string a decode can write: the chain limit's entries, the
// byte they end in and the head byte of a code defined by itself.
static_assert(kMaxChainSteps + 3 <= kStackSize, "the chain limit keeps a decode inside the stack");

// Entries not yet defined read as 0: a damaged stream may name them, and
// they then stand for the byte 0.
struct LzwTable {
    std::array<std::uint16_t, kTableSize> prefix{};
    std::array<std::uint8_t, kTableSize> append{};
};

// Codes are read from a plain bit stream, least significant bit first.
// Sierra's reader keeps 25 to 32 bits ahead of need and so fetches up to
// four bytes past the last code of a stream; those bytes read as zero
// instead of whatever follows the stored data. This reader keeps up to 63
// bits, eight bytes at a time while eight are left, with the same zeros
// past the end, so it hands out the same codes.
class CodeReader {
public:
    CodeReader(const std::uint8_t* input, std::size_t length) : input_(input), length_(length) {}

    int read(int width) {
        if (bitCount_ < width) refill();
        int code = static_cast<int>(bitBuffer_ & ((1u << width) - 1));
        bitBuffer_ >>= width;
        bitCount_ -= width;
        return code;
    }

private:
    void refill() {
        if constexpr (std::endian::native == std::endian::little) {
            if (position_ + 8 <= length_) {
                // Bits of the bytes not counted in are the stream's next
                // bits in their places; the next refill puts them there again.
                std::uint64_t word;
                std::memcpy(&word, input_ + position_, sizeof word);
                bitBuffer_ |= word << bitCount_;
                position_ += static_cast<std::size_t>((63 - bitCount_) >> 3);
                bitCount_ |= 56;
                return;
            }
        }
        while (bitCount_ <= 56) {
            std::uint64_t byte = position_ < length_ ? input_[position_] : 0;
            ++position_;
            bitBuffer_ |= byte << bitCount_;
            bitCount_ += 8;
        }
    }

    const std::uint8_t* input_;
    std::size_t length_;
    std::size_t position_ = 0;
    std::uint64_t bitBuffer_ = 0;
    int bitCount_ = 0;
};

// Writes the string of code x backwards, its last byte at stack[last], and
// returns the position of its first byte, so that the string lies in
// forward order from there to `last`. Only a damaged table (one that refers
// back to itself) makes a chain longer than the limit.
std::size_t DecodeString(const LzwTable& table, std::uint8_t* stack, int x, std::size_t last) {
    std::size_t position = last;
    int steps = 0;
    while (x > 255) {
        stack[position--] = table.append[static_cast<std::size_t>(x)];
        x = table.prefix[static_cast<std::size_t>(x)];
        if (steps == kMaxChainSteps) ReportFatal("lzw: error in code expansion.\n");
        ++steps;
    }
    stack[position] = static_cast<std::uint8_t>(x);
    return position;
}

}  // namespace

int ExpandLzw(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output, std::size_t length) {
    LzwTable table;
    std::array<std::uint8_t, kStackSize> stack;
    constexpr std::size_t kLast = kStackSize - 1;
    CodeReader reader(input, inputLength);
    int width = 9;
    int maxCode = (1 << width) - 2;
    int nextCode = 257;
    std::uint8_t* const end = output + length;

    int previous = reader.read(width);
    int head = previous;
    int current = reader.read(width);

    while (output < end && current != kEndOfData) {
        if (current == kStartOver) {
            nextCode = 258;
            width = 9;
            maxCode = (1 << width) - 2;
            previous = reader.read(width);
            head = previous;
            *output++ = static_cast<std::uint8_t>(previous);
            current = reader.read(width);
            continue;
        }

        if (current < 256) {
            // Most codes of a poorly compressible stream are single bytes.
            head = current;
            *output++ = static_cast<std::uint8_t>(current);
        } else {
            std::size_t first;
            if (current >= nextCode) {
                // The code being defined right now: the previous string
                // followed by its own first byte.
                stack[kLast] = static_cast<std::uint8_t>(head);
                first = DecodeString(table, stack.data(), previous, kLast - 1);
            } else {
                first = DecodeString(table, stack.data(), current, kLast);
            }
            head = stack[first];

            // A string that would run past the end is cut there.
            std::size_t count = std::min<std::size_t>(kStackSize - first, static_cast<std::size_t>(end - output));
            std::memcpy(output, stack.data() + first, count);
            output += count;
        }

        // Widening stops at 11 bits: the request for 12 is refused.
        if (nextCode > maxCode && width < 11) {
            ++width;
            maxCode = (1 << width) - 2;
        }
        if (nextCode < kTableSize) {
            table.prefix[static_cast<std::size_t>(nextCode)] = static_cast<std::uint16_t>(previous);
            table.append[static_cast<std::size_t>(nextCode)] = static_cast<std::uint8_t>(head);
        }
        ++nextCode;

        previous = current;
        current = reader.read(width);
    }
    return 1;
}

}  // namespace zemra
