// AGI version 3 LZW: variable-width codes (9 to 11 bits) packed least
// significant bit first, 256 starting the table over and 257 ending the
// data. Sierra's decoder asks for 12 bits once the table reaches 2047 and
// silently keeps 11, and real games rely on that, so the width is capped
// rather than grown.
//
// Sierra's decoder spells out every string by walking its chain of table
// entries backwards. Here a string that has already been written whole is
// copied from where it stands in the expansion instead; the chain walk is
// kept for the strings that a damaged stream can make, whose chains may
// change under them or loop (see LzwTable).
#include "agiread/lzw.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>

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
constexpr int kFirstEntry = 258;  // after a start-over; the first table begins at 257
constexpr int kLiterals = 256;
// Strings are copied in whole 16-byte pieces, which may write up to 15
// bytes past a string's end.
constexpr std::size_t kCopyPiece = 16;

// The longest string a chain walk can write: the chain limit's entries,
// the byte they end in and the head byte of a code defined by itself.
static_assert(kMaxChainSteps + 3 <= kStackSize, "the chain limit keeps a decode inside the stack");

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

// Copies count bytes that lie wholly before `to`, in whole pieces: bytes
// past to + count up to the next piece boundary are overwritten too, and a
// later string or the end of the expansion leaves them out.
void CopyString(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
    for (std::size_t done = 0; done < count; done += kCopyPiece) {
        std::uint8_t piece[kCopyPiece];
        std::memcpy(piece, from + done, kCopyPiece);
        std::memcpy(to + done, piece, kCopyPiece);
    }
}

// The table of one stream. It is Sierra's: entry i (from 258, and 257 in
// the first table) is the string of prefix[i] followed by append[i], and
// entries not yet stored read as 0.
//
// An entry's string can be copied from the expansion when it was written
// whole right there and its chain cannot change before the table starts
// over: a new entry p + c is such an entry when the string of p was just
// written from the table as it stands (p a byte, or such an entry itself),
// since the table grows only at its end. Everything else, which only a
// damaged stream produces (codes past the next free one, a start-over
// followed by a code above 255, entries that name old or unstored ones),
// is spelled out by walking its chain, with the chain limit.
struct LzwTable {
    // Entries below the stored mark hold what was last stored in them (256
    // and 257 read as 0 until then, the single bytes as themselves);
    // nothing else is read. Every code below the next free one is below it.
    std::array<std::uint16_t, kTableSize> prefix;
    std::array<std::uint8_t, kTableSize> append;
    std::array<std::uint32_t, kTableSize> at;      // where the string stands in the text
    std::array<std::uint16_t, kTableSize> length;  // 0: spelled out by its chain
};

// Spells out the string of `code` (followed by `head` for the code being
// defined) by its chain, backwards into a stack, and writes what fits into
// `room` bytes at `out`. Returns the bytes written, or none when the chain
// runs past the limit.
std::optional<std::size_t> WriteByChain(const LzwTable& table, int stored, int code, bool withHead, std::uint8_t head,
                                        std::uint8_t* out, std::size_t room) {
    std::array<std::uint8_t, kStackSize> stack;
    std::size_t position = kStackSize - 1;
    if (withHead) stack[position--] = head;
    int steps = 0;
    int x = code;
    while (x > 255) {
        const bool inTable = x < stored;
        stack[position--] = inTable ? table.append[static_cast<std::size_t>(x)] : 0;
        x = inTable ? table.prefix[static_cast<std::size_t>(x)] : 0;
        if (steps == kMaxChainSteps) return std::nullopt;
        ++steps;
    }
    stack[position] = static_cast<std::uint8_t>(x);
    const std::size_t count = std::min(kStackSize - position, room);
    std::memcpy(out, stack.data() + position, count);
    return count;
}

// Expands into `text`, which holds the 256 single bytes, then room for
// `length` bytes and one more piece. Returns the number of bytes expanded;
// `failed` tells that a chain ran past the limit, after those bytes.
std::size_t ExpandInto(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* text, std::size_t length,
                       bool& failed) {
    LzwTable table;
    for (int byte = 0; byte < kLiterals; ++byte) {
        const auto code = static_cast<std::size_t>(byte);
        text[code] = static_cast<std::uint8_t>(byte);
        table.at[code] = static_cast<std::uint32_t>(byte);
        table.length[code] = 1;
    }
    for (int code : {kStartOver, kEndOfData}) {
        table.prefix[static_cast<std::size_t>(code)] = 0;
        table.append[static_cast<std::size_t>(code)] = 0;
        table.length[static_cast<std::size_t>(code)] = 0;
    }

    std::uint8_t* const start = text + kLiterals;
    std::uint8_t* const end = start + length;
    std::uint8_t* out = start;
    // The decoder's state is kept in locals: the table lives in memory that
    // every byte written might alias.
    int stored = kEndOfData + 1;
    // Writes a string that stands earlier in the text; one that would run
    // past the end is cut there.
    auto write = [&](int code) {
        const auto entry = static_cast<std::size_t>(code);
        const std::size_t count = std::min<std::size_t>(table.length[entry], static_cast<std::size_t>(end - out));
        CopyString(out, text + table.at[entry], count);
        out += count;
    };
    auto knownLength = [&](int code) -> std::size_t {
        return code < stored ? table.length[static_cast<std::size_t>(code)] : 0;
    };

    CodeReader reader(input, inputLength);
    int width = 9;
    // The code count at which the width grows; never once it is 11.
    int widenAt = (1 << width) - 1;
    int nextCode = kEndOfData;
    failed = false;

    int previous = reader.read(width);
    // Where the string of `previous` was just written whole and its length,
    // if it can be copied from there; the first code is not written at all.
    const std::uint8_t* previousAt = nullptr;
    std::size_t previousLength = 0;
    std::uint8_t head = static_cast<std::uint8_t>(previous);
    int current = reader.read(width);

    while (out < end && current != kEndOfData) {
        if (current == kStartOver) {
            // The entries copied from the old table may be stored anew.
            for (int code = kFirstEntry; code < std::min(nextCode, kTableSize); ++code)
                table.length[static_cast<std::size_t>(code)] = 0;
            nextCode = kFirstEntry;
            width = 9;
            widenAt = (1 << width) - 1;
            previous = reader.read(width);
            head = static_cast<std::uint8_t>(previous);
            previousAt = out;
            previousLength = previous < kLiterals ? 1 : 0;
            *out++ = head;
            current = reader.read(width);
            continue;
        }

        const std::uint8_t* at = out;
        if (current < nextCode && table.length[static_cast<std::size_t>(current)] != 0) {
            write(current);
        } else if (current >= nextCode && previousLength != 0) {
            // The code being defined right now: the previous string followed
            // by its own first byte.
            write(previous);
            if (out < end) *out++ = head;
        } else {
            const bool defining = current >= nextCode;
            std::optional<std::size_t> written = WriteByChain(table, stored, defining ? previous : current, defining,
                                                              head, out, static_cast<std::size_t>(end - out));
            if (!written) {
                failed = true;
                break;
            }
            out += *written;
        }
        head = *at;

        // Widening stops at 11 bits: the request for 12 is refused.
        if (nextCode >= widenAt) {
            ++width;
            widenAt = width < 11 ? (1 << width) - 1 : INT_MAX;
        }
        if (nextCode < kTableSize) {
            const auto entry = static_cast<std::size_t>(nextCode);
            table.prefix[entry] = static_cast<std::uint16_t>(previous);
            table.append[entry] = head;
            // The previous string, whole at previousAt, is followed by head.
            table.at[entry] = previousLength != 0 ? static_cast<std::uint32_t>(previousAt - text) : 0;
            table.length[entry] = previousLength != 0 ? static_cast<std::uint16_t>(previousLength + 1) : 0;
            if (nextCode >= stored) stored = nextCode + 1;
        }
        ++nextCode;

        previous = current;
        previousAt = at;
        previousLength = knownLength(current);
        current = reader.read(width);
    }
    return static_cast<std::size_t>(out - start);
}

}  // namespace

int ExpandLzw(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output, std::size_t length) {
    std::unique_ptr<std::uint8_t[]> text(new std::uint8_t[kLiterals + length + kCopyPiece]);
    bool failed = false;
    const std::size_t expanded = ExpandInto(input, inputLength, text.get(), length, failed);
    // What Sierra's decoder wrote before a chain ran past the limit stays
    // written.
    if (expanded > 0) std::memcpy(output, text.get() + kLiterals, expanded);
    if (failed) ReportFatal("lzw: error in code expansion.\n");
    return 1;
}

}  // namespace zemra
