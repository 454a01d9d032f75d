// AGI version 3 LZW: variable-width codes (9 to 11 bits) packed least
// significant bit first, 256 starting the table over and 257 ending the
// data. Sierra's decoder asks for 12 bits once the table reaches 2047 and
// silently keeps 11, and real games rely on that, so the width is capped
// rather than grown.
//
// Every string is spelled out by walking its chain of table entries, as
// Sierra's decoder does: once to count its bytes, once to write them from
// the last to the first. A damaged stream can make chains that change as
// the table grows, or that loop; the walk follows them all the same, up to
// the chain limit.
#include "agiread/lzw.h"

#include <algorithm>
#include <array>
#include <optional>

#include "agiread/error.h"

namespace zemra {

namespace {

constexpr int kStartOver = 256;
constexpr int kEndOfData = 257;
constexpr int kMaxWidth = 11;
// Codes have at most 11 bits, so no code and no prefix can name an entry
// from 2048 on; the entries that Sierra's decoder goes on storing past
// there are never read, and are not kept.
constexpr int kTableSize = 1 << kMaxWidth;
constexpr int kMaxChainSteps = 4000;

// Sierra's reader keeps 25 to 32 bits ahead of need and so fetches up to
// four bytes past the last code of a stream; those bytes read as zero
// instead of whatever follows the stored data.
struct CodeReader {
    const std::uint8_t* input;
    std::size_t length;
    std::size_t position = 0;
    std::uint32_t bits = 0;
    int count = 0;
    std::size_t taken = 0;  // bits of codes read so far

    int read(int width) {
        while (count <= 24) {
            const std::uint32_t byte = position < length ? input[position] : 0;
            ++position;
            bits |= byte << count;
            count += 8;
        }
        const int code = static_cast<int>(bits & ((1u << width) - 1));
        bits >>= width;
        count -= width;
        taken += static_cast<std::size_t>(width);
        return code;
    }
};

// Entry i (from 258, and 257 in the first table) is the string of
// prefix[i] followed by append[i]. Entries not stored in this expansion
// read as 0, and a start-over leaves the old entries in place.
struct Table {
    std::array<std::uint16_t, kTableSize> prefix{};
    std::array<std::uint8_t, kTableSize> append{};
};

// The number of bytes in the string of `code`, one per entry of its chain
// and one for the byte it ends in; none when the chain runs past the limit,
// which only a damaged stream makes (a table that refers back to itself).
std::optional<std::size_t> StringLength(const Table& table, int code) {
    std::size_t length = 1;
    for (int steps = 0; code > 255; ++steps, ++length) {
        code = table.prefix[static_cast<std::size_t>(code)];
        if (steps == kMaxChainSteps) return std::nullopt;
    }
    return length;
}

// Writes the string of `code`, `length` bytes long, at `to`: its chain
// gives it last byte first. Bytes from `room` on are left out.
void WriteString(const Table& table, int code, std::uint8_t* to, std::size_t length, std::size_t room) {
    for (std::size_t i = length - 1; i > 0; --i) {
        if (i < room) to[i] = table.append[static_cast<std::size_t>(code)];
        code = table.prefix[static_cast<std::size_t>(code)];
    }
    to[0] = static_cast<std::uint8_t>(code);
}

}  // namespace

LzwResult ExpandLzw(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output, std::size_t length) {
    Table table;
    CodeReader reader{input, inputLength};
    int width = 9;
    int widenAfter = (1 << width) - 2;  // the highest next code before the width grows
    int next = kEndOfData;              // the next code to define
    std::size_t out = 0;

    // The first code is not written at all.
    int previous = reader.read(width);
    int head = previous;  // the first byte of the string of `previous`
    int current = reader.read(width);
    while (out < length && current != kEndOfData) {
        if (current == kStartOver) {
            next = kEndOfData + 1;
            width = 9;
            widenAfter = (1 << width) - 2;
            previous = reader.read(width);
            head = previous;
            output[out++] = static_cast<std::uint8_t>(previous);
            current = reader.read(width);
            continue;
        }
        // A code not defined yet is taken as the one being defined: the
        // previous string followed by its own first byte, the head.
        const bool defining = current >= next;
        const int code = defining ? previous : current;
        const std::optional<std::size_t> count = StringLength(table, code);
        if (!count) throw Error(ErrorKind::DamagedGame, "lzw: error in code expansion.\n");
        const std::size_t room = length - out;
        WriteString(table, code, output + out, *count, room);
        if (defining && *count < room) output[out + *count] = static_cast<std::uint8_t>(head);
        head = output[out];
        out += std::min(*count + (defining ? 1 : 0), room);

        if (next > widenAfter && width < kMaxWidth) {
            ++width;
            widenAfter = (1 << width) - 2;
        }
        if (next < kTableSize) {
            table.prefix[static_cast<std::size_t>(next)] = static_cast<std::uint16_t>(previous);
            table.append[static_cast<std::size_t>(next)] = static_cast<std::uint8_t>(head);
        }
        ++next;
        previous = current;
        current = reader.read(width);
    }
    return {out, current == kEndOfData, reader.taken > 8 * inputLength};
}

}  // namespace zemra
