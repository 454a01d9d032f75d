// AGI version 3 LZW: variable-width codes (9 to 11 bits) packed least
// significant bit first, 256 starting the table over and 257 ending the
// data. Sierra's decoder asks for 12 bits once the table reaches 2047 and
// silently keeps 11, and real games rely on that, so the width is capped
// rather than grown.
#include "agiread/lzw.h"

#include <array>
#include <vector>

#include "agiread/fatal.h"

namespace zemra {

namespace {

constexpr int kTableSize = 18041;
constexpr std::size_t kStackSize = 8192;
constexpr int kMaxChainSteps = 4000;
constexpr int kStartOver = 256;
constexpr int kEndOfData = 257;

// The working storage of one expansion; nothing of it outlives the call,
// so every resource starts byte-aligned with an empty bit buffer.
struct LzwState {
    std::vector<std::uint32_t> prefix = std::vector<std::uint32_t>(kTableSize, 0);
    std::vector<std::uint8_t> append = std::vector<std::uint8_t>(kTableSize, 0);
    std::vector<std::uint8_t> stack = std::vector<std::uint8_t>(kStackSize, 0);
    std::uint32_t bitBuffer = 0;
    int bitCount = 0;
    int width = 9;
    int maxCode = (1 << 9) - 2;
    int nextCode = 257;

    const std::uint8_t* input;
    std::size_t inputLength;
    std::size_t inputPosition = 0;

    LzwState(const std::uint8_t* data, std::size_t length) : input(data), inputLength(length) {}
};

// The reader keeps 25 to 32 bits ahead of need and so fetches up to four
// bytes past the last code of a stream; those bytes read as zero instead of
// whatever follows the stored data.
int ReadCode(LzwState& s) {
    while (s.bitCount <= 24) {
        std::uint32_t byte = s.inputPosition < s.inputLength ? s.input[s.inputPosition] : 0;
        ++s.inputPosition;
        s.bitBuffer |= byte << s.bitCount;
        s.bitCount += 8;
    }
    int code = static_cast<int>((s.bitBuffer & 0x7FFF) % (1u << s.width));
    s.bitBuffer >>= s.width;
    s.bitCount -= s.width;
    return code;
}

void ChangeWidth(LzwState& s, int width) {
    if (width == 12) return;
    s.width = width;
    s.maxCode = (1 << width) - 2;
}

// Writes the string of code x backwards from stack position `position` and
// returns the position of its first byte. Only a damaged table (one that
// refers back to itself) makes a chain longer than the limit.
std::size_t DecodeString(LzwState& s, int x, std::size_t position) {
    int steps = 0;
    while (x > 255) {
        if (position >= kStackSize - 1) ReportFatal("lzw: error in code expansion.\n");
        s.stack[position++] = s.append[x];
        x = static_cast<int>(s.prefix[x]);
        if (steps == kMaxChainSteps) ReportFatal("lzw: error in code expansion.\n");
        ++steps;
    }
    s.stack[position] = static_cast<std::uint8_t>(x);
    return position;
}

}  // namespace

int ExpandLzw(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output, std::size_t length) {
    LzwState s(input, inputLength);
    std::uint8_t* const end = output + length;

    int previous = ReadCode(s);
    int head = previous;
    int current = ReadCode(s);

    while (output < end && current != kEndOfData) {
        if (current == kStartOver) {
            s.nextCode = 258;
            ChangeWidth(s, 9);
            previous = ReadCode(s);
            head = previous;
            *output++ = static_cast<std::uint8_t>(previous);
            current = ReadCode(s);
            continue;
        }

        std::size_t first;
        if (current >= s.nextCode) {
            // The code being defined right now: the previous string followed
            // by its own first byte.
            s.stack[0] = static_cast<std::uint8_t>(head);
            first = DecodeString(s, previous, 1);
        } else {
            first = DecodeString(s, current, 0);
        }
        head = s.stack[first];

        for (std::size_t i = first + 1; i-- > 0 && output < end;) *output++ = s.stack[i];

        if (s.nextCode > s.maxCode) ChangeWidth(s, s.width + 1);
        if (s.nextCode < kTableSize) {
            s.prefix[s.nextCode] = static_cast<std::uint32_t>(previous);
            s.append[s.nextCode] = static_cast<std::uint8_t>(head);
        }
        ++s.nextCode;

        previous = current;
        current = ReadCode(s);
    }
    return 1;
}

}  // namespace zemra
