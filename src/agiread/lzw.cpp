// AGI version 3 LZW: variable-width codes (9 to 11 bits) packed least
// significant bit first, 256 starting the table over and 257 ending the
// data. Sierra's decoder asks for 12 bits once the table reaches 2047 and
// silently keeps 11, and real games rely on that, so the width is capped
// rather than grown.
//
// Sierra's decoder spells out every string by walking its chain of table
// entries backwards. Here a string that has already been written whole is
// written from the table or copied from where it stands in the expansion
// instead; the chain walk is kept for the strings that a damaged stream can
// make, whose chains may change under them or loop (see the table).
#include "agiread/lzw.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>

#include "agiread/error.h"

namespace zemra {

namespace {

// Codes have at most 11 bits, so no code and no prefix can name an entry
// from 2048 on; the entries that Sierra's decoder goes on storing past
// there are never read, and are not kept.
constexpr int kTableSize = 2048;
// Entries past the table are stored in one more slot that no code names,
// which spares the decoder a test for every code.
constexpr int kTableSlots = kTableSize + 1;
constexpr std::size_t kStackSize = 8192;
constexpr int kMaxChainSteps = 4000;
constexpr int kStartOver = 256;
constexpr int kEndOfData = 257;
constexpr int kFirstEntry = 258;  // after a start-over; the first table begins at 257
constexpr int kLiterals = 256;
// Strings are copied in whole 16-byte pieces, which may write up to 15
// bytes past a string's end.
constexpr std::size_t kCopyPiece = 16;
// Strings this long or shorter are written from the table as one word.
constexpr std::size_t kWordBytes = 8;
static_assert(kWordBytes <= kCopyPiece, "a word written near the end stays inside the last piece");

// The longest string a chain walk can write: the chain limit's entries,
// the byte they end in and the head byte of a code defined by itself.
static_assert(kMaxChainSteps + 3 <= kStackSize, "the chain limit keeps a decode inside the stack");

// Codes are read from a plain bit stream, least significant bit first.
// Sierra's reader keeps 25 to 32 bits ahead of need and so fetches up to
// four bytes past the last code of a stream; those bytes read as zero
// instead of whatever follows the stored data. This reader keeps 56 to 63
// bits, topped up eight bytes at a time while eight are left, with the same
// zeros past the end, so it hands out the same codes.
//
// Its position and bit count always satisfy position * 8 == bits taken +
// count.
struct CodeReader {
    const std::uint8_t* input;
    std::size_t length;
    std::size_t position = 0;
    std::uint64_t bits = 0;
    int count = 0;

    // Tops up from the eight bytes at the position, which must be there.
    // Bits of the bytes not counted in are the stream's next bits in their
    // places; the next top-up puts them there again. Topping up whether or
    // not it is needed costs less than a guess about it that goes wrong.
    void topUpWhole() {
        std::uint64_t word;
        std::memcpy(&word, input + position, sizeof word);
        bits |= word << count;
        position += static_cast<std::size_t>((63 - count) >> 3);
        count |= 56;
    }

    void topUpByBytes() {
        while (count <= 56) {
            std::uint64_t byte = position < length ? input[position] : 0;
            ++position;
            bits |= byte << count;
            count += 8;
        }
    }

    int take(int width) {
        int code = static_cast<int>(bits & ((1u << width) - 1));
        bits >>= width;
        count -= width;
        return code;
    }

    int read(int width) {
        if (std::endian::native == std::endian::little && position + 8 <= length)
            topUpWhole();
        else if (count < width)
            topUpByBytes();
        return take(width);
    }

    // The number of bits taken so far.
    std::size_t taken() const { return 8 * position - static_cast<std::size_t>(count); }

    // Goes on from bit `bits` of the stream, at or after the bits taken.
    void seek(std::size_t bits) {
        position = bits / 8;
        this->bits = 0;
        count = 0;
        // The bits before `bits` in its byte are read and dropped.
        if (bits % 8 > 0) read(static_cast<int>(bits % 8));
    }

    // How many codes of at most 11 bits, from the bits taken on, each
    // lie in the eight bytes from the one holding its first bit, with all
    // eight inside the input: codes that can be taken with one load each.
    std::size_t wholeLoads() const {
        if (std::endian::native != std::endian::little || length < 8) return 0;
        const std::size_t first = taken();
        const std::size_t last = 8 * (length - 8);  // the last bit at which a load may start
        return first > last ? 0 : (last - first) / 11 + 1;
    }
};

// Takes codes by loading the eight bytes around each: no buffer to top up
// and nothing carried from one code to the next but the bit position. Only
// for the codes that CodeReader::wholeLoads allows.
struct WholeLoadReader {
    const std::uint8_t* input;
    std::size_t bit;

    int take(int width) {
        std::uint64_t word;
        std::memcpy(&word, input + bit / 8, sizeof word);
        bit += static_cast<std::size_t>(width);
        return static_cast<int>((word >> ((bit - static_cast<std::size_t>(width)) % 8)) & ((1u << width) - 1));
    }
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

// The string `word` of `length` bytes followed by `byte`, as a word. For a
// length of kWordBytes or more the result is of no use, and is not used:
// such strings are copied from the text.
std::uint64_t Extend(std::uint64_t word, std::size_t length, std::uint8_t byte) {
    return word | static_cast<std::uint64_t>(byte) << ((8 * length) & 63);
}

}  // namespace

// The table of one stream. It is Sierra's: entry i (from 258, and 257 in
// the first table) is the string of prefix[i] followed by append[i], and
// entries not yet stored read as 0.
//
// An entry's string can be written without its chain when it was written
// whole in the expansion and its chain cannot change before the table
// starts over: a new entry p + c is such an entry when the string of p was
// just written from the table as it stands (p a byte, or such an entry
// itself), since the table grows only at its end. Such an entry has a
// length; strings of up to eight bytes, most of them in data that
// compresses poorly, are also kept whole in `word`, first byte lowest, and
// written from there, and longer ones are copied from where they stand.
// Everything else, which only a damaged stream produces (codes past the
// next free one, a start-over followed by a code above 255, entries that
// name old or unstored ones), has no length and is spelled out by walking
// its chain, with the chain limit.
struct LzwExpander::Table {
    // Entries below the stored mark hold what was last stored in them
    // during this expansion (256 and 257 read as 0 until then, the single
    // bytes as themselves); nothing else of prefix and append is read.
    std::array<std::uint16_t, kTableSlots> prefix{};
    std::array<std::uint8_t, kTableSlots> append{};
    std::array<std::uint32_t, kTableSlots> at{};      // where the string stands in the text
    std::array<std::uint64_t, kTableSlots> word{};    // the string, when its length is at most kWordBytes
    // 0 for every entry that has no string of its own in this expansion:
    // 256, 257, entries not stored yet and those of a table started over.
    // A code with a length is therefore always below the next free one.
    std::array<std::uint16_t, kTableSlots> length{};
    // Entries from 258 up to here may hold a length from the last
    // expansion.
    int usedEnd = kFirstEntry;
};

namespace {

using Table = LzwExpander::Table;

// Spells out the string of `code` (followed by `head` for the code being
// defined) by its chain, backwards into a stack, and writes what fits into
// `room` bytes at `out`. Returns the bytes written, or none when the chain
// runs past the limit.
std::optional<std::size_t> WriteByChain(const Table& table, int stored, int code, bool withHead, std::uint8_t head,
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

// Clears what the last expansion left of its strings and starts a table.
void StartTable(Table& table) {
    for (int code = kFirstEntry; code < table.usedEnd; ++code) table.length[static_cast<std::size_t>(code)] = 0;
    table.usedEnd = kFirstEntry;
    for (int code : {kStartOver, kEndOfData}) {
        table.prefix[static_cast<std::size_t>(code)] = 0;
        table.append[static_cast<std::size_t>(code)] = 0;
    }
}

// The state of one expansion between its codes.
struct Expansion {
    std::uint8_t* text;  // room for `length` bytes and one more piece
    std::size_t length;
    std::size_t out = 0;  // bytes expanded
    CodeReader reader;
    int width = 9;
    // The code count at which the width grows; never once it is 11.
    int widenAt = (1 << 9) - 1;
    int nextCode = kEndOfData;
    // The stored mark of the tables before the current one; the current
    // table has stored every entry below the next free one.
    int storedBefore = kEndOfData + 1;
    int previous = 0;
    int current = 0;
    // The length and word of the string of `previous` when it was just
    // written whole and can be written again, else 0; such a string ends
    // at `out`.
    std::size_t previousLength = 0;
    std::uint64_t previousWord = 0;
    std::uint8_t head = 0;  // the first byte of the string of `previous`

    int storedMark() const { return std::max(storedBefore, std::min(nextCode, kTableSize)); }
};

// Expands codes of short strings of the table, the bulk of every stream,
// with no more than the steps they need, for at most `codes` codes: the
// caller makes sure that they all fit the text, that the reader has whole
// words for them and, when storing, that the width stays and the table has
// room for their entries. Stops before a code of another kind. The string
// of `previous` must be known.
template <bool kStoring>
void ExpandShortStrings(Expansion& x, Table& table, std::size_t codes) {
    std::uint8_t* const text = x.text;
    WholeLoadReader reader{x.reader.input, x.reader.taken()};
    std::size_t out = x.out;
    int nextCode = x.nextCode;
    const int width = x.width;
    int previous = x.previous;
    int current = x.current;
    std::size_t previousLength = x.previousLength;
    std::uint64_t previousWord = x.previousWord;
    for (; codes > 0; --codes) {
        const auto entry = static_cast<std::size_t>(current);
        const std::size_t count = table.length[entry];
        if (count - 1 >= kWordBytes) break;  // none, or a long one
        const std::uint64_t word = table.word[entry];
        std::memcpy(text + out, &word, kWordBytes);
        if constexpr (kStoring) {
            const auto added = static_cast<std::size_t>(nextCode);
            const auto head = static_cast<std::uint8_t>(word);
            table.prefix[added] = static_cast<std::uint16_t>(previous);
            table.append[added] = head;
            table.at[added] = static_cast<std::uint32_t>(out - previousLength);
            table.length[added] = static_cast<std::uint16_t>(previousLength + 1);
            table.word[added] = Extend(previousWord, previousLength, head);
        }
        ++nextCode;
        previous = current;
        previousLength = count;
        previousWord = word;
        out += count;
        current = reader.take(width);
    }
    if (out != x.out) x.head = static_cast<std::uint8_t>(previousWord);
    if (reader.bit != x.reader.taken()) x.reader.seek(reader.bit);
    x.out = out;
    x.nextCode = nextCode;
    x.previous = previous;
    x.current = current;
    x.previousLength = previousLength;
    x.previousWord = previousWord;
}

// Runs ExpandShortStrings for as many codes as may be taken that way now.
void ExpandWhatIsShort(Expansion& x, Table& table) {
    std::size_t codes = std::min((x.length - x.out) / kWordBytes, x.reader.wholeLoads());
    if (x.nextCode < kTableSize) {
        codes = std::min<std::size_t>(codes, static_cast<std::size_t>(std::min(x.widenAt, kTableSize) - x.nextCode));
        ExpandShortStrings<true>(x, table, codes);
    } else {
        ExpandShortStrings<false>(x, table, codes);
    }
}

// Expands one code of any kind. False when the expansion ends with it; the
// chain limit sets `failed`.
bool ExpandCode(Expansion& x, Table& table, bool& failed) {
    std::uint8_t* const text = x.text;
    std::uint8_t* const out = text + x.out;
    const std::size_t room = x.length - x.out;
    const std::size_t at = x.out;
    const auto entry = static_cast<std::size_t>(x.current);
    const std::size_t count = table.length[entry];
    std::uint64_t word = 0;
    if (count != 0 && count <= room) {
        // A string of the table, whole.
        word = table.word[entry];
        if (count <= kWordBytes) {
            std::memcpy(out, &word, kWordBytes);
            x.head = static_cast<std::uint8_t>(word);
        } else {
            CopyString(out, text + table.at[entry], count);
            x.head = text[table.at[entry]];
        }
        x.out += count;
    } else if (count != 0) {
        // A string of the table that the end cuts short.
        CopyString(out, text + table.at[entry], room);
        x.out = x.length;
        return false;
    } else if (x.current == kEndOfData) {
        return false;
    } else if (x.current == kStartOver) {
        x.storedBefore = x.storedMark();
        // The entries copied from the old table may be stored anew.
        for (int code = kFirstEntry; code < std::min(x.nextCode, kTableSize); ++code)
            table.length[static_cast<std::size_t>(code)] = 0;
        x.nextCode = kFirstEntry;
        x.width = 9;
        x.widenAt = (1 << x.width) - 1;
        x.previous = x.reader.read(x.width);
        x.head = static_cast<std::uint8_t>(x.previous);
        x.previousLength = x.previous < kLiterals ? 1 : 0;
        x.previousWord = x.head;
        *out = x.head;
        ++x.out;
        x.current = x.reader.read(x.width);
        return true;
    } else if (x.current >= x.nextCode && x.previousLength != 0) {
        // The code being defined right now: the previous string followed
        // by its own first byte, which stays the head.
        const std::size_t previousLength = x.previousLength;
        if (previousLength < kWordBytes) {
            word = Extend(x.previousWord, previousLength, x.head);
            std::memcpy(out, &word, kWordBytes);
        } else {
            CopyString(out, text + table.at[static_cast<std::size_t>(x.previous)], std::min(previousLength, room));
            if (previousLength < room) out[previousLength] = x.head;
        }
        if (previousLength + 1 > room) {
            x.out = x.length;
            return false;
        }
        x.out += previousLength + 1;
    } else {
        const bool defining = x.current >= x.nextCode;
        std::optional<std::size_t> written =
            WriteByChain(table, x.storedMark(), defining ? x.previous : x.current, defining, x.head, out, room);
        if (!written) {
            failed = true;
            return false;
        }
        x.out += *written;
        x.head = text[at];
    }

    // Widening stops at 11 bits: the request for 12 is refused.
    if (x.nextCode >= x.widenAt) {
        ++x.width;
        x.widenAt = x.width < 11 ? (1 << x.width) - 1 : INT_MAX;
    }
    const auto added = static_cast<std::size_t>(std::min(x.nextCode, kTableSize));
    table.prefix[added] = static_cast<std::uint16_t>(x.previous);
    table.append[added] = x.head;
    // The previous string stands whole before this one, followed by head.
    table.at[added] = static_cast<std::uint32_t>(at - x.previousLength);
    table.length[added] = static_cast<std::uint16_t>(x.previousLength != 0 ? x.previousLength + 1 : 0);
    table.word[added] = Extend(x.previousWord, x.previousLength, x.head);
    ++x.nextCode;

    x.previous = x.current;
    // A code with a length now was just written with that length and
    // word: a string of the table, or the one defined right now.
    x.previousLength = table.length[entry];
    x.previousWord = word;
    x.current = x.reader.read(x.width);
    return true;
}

// Expands into `text`, which has room for `length` bytes and one more
// piece. Returns the number of bytes expanded; `failed` tells that a chain
// ran past the limit, after those bytes.
std::size_t ExpandInto(Table& table, const std::uint8_t* input, std::size_t inputLength, std::uint8_t* text,
                       std::size_t length, bool& failed, LzwStreamEnd& end) {
    StartTable(table);
    failed = false;
    Expansion x{text, length, 0, CodeReader{input, inputLength}};
    x.previous = x.reader.read(x.width);
    x.head = static_cast<std::uint8_t>(x.previous);
    x.current = x.reader.read(x.width);
    // The first code is not written at all.
    while (x.out < length) {
        if (x.previousLength != 0) {
            ExpandWhatIsShort(x, table);
            if (x.out >= length) break;
        }
        if (!ExpandCode(x, table, failed)) break;
    }
    table.usedEnd = std::max(table.usedEnd, std::min(x.nextCode, kTableSize));
    // The code in hand is the one the expansion stopped at or the one after
    // the last it wrote.
    end.endCode = x.current == kEndOfData;
    end.pastStoredBytes = x.reader.taken() > 8 * inputLength;
    return x.out;
}

}  // namespace

LzwExpander::LzwExpander() : table_(std::make_unique<Table>()) {
    for (int byte = 0; byte < kLiterals; ++byte) {
        const auto code = static_cast<std::size_t>(byte);
        table_->length[code] = 1;
        table_->word[code] = static_cast<std::uint64_t>(byte);
    }
}

LzwExpander::~LzwExpander() = default;

std::size_t LzwExpander::expandToText(const std::uint8_t* input, std::size_t inputLength, std::size_t length,
                                      bool& failed) {
    if (text_.size() < length + kCopyPiece) text_.resize(length + kCopyPiece);
    return ExpandInto(*table_, input, inputLength, text_.data(), length, failed, end_);
}

void LzwExpander::expand(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output,
                         std::size_t length) {
    bool failed = false;
    const std::size_t expanded = expandToText(input, inputLength, length, failed);
    // What Sierra's decoder wrote before a chain ran past the limit stays
    // written.
    if (expanded > 0) std::memcpy(output, text_.data(), expanded);
    if (failed) throw Error(ErrorKind::DamagedGame, "lzw: error in code expansion.\n");
}

std::span<const std::uint8_t> LzwExpander::expanded(const std::uint8_t* input, std::size_t inputLength,
                                                   std::size_t length) {
    bool failed = false;
    const std::size_t expanded = expandToText(input, inputLength, length, failed);
    if (failed) throw Error(ErrorKind::DamagedGame, "lzw: error in code expansion.\n");
    return {text_.data(), expanded};
}

void ExpandLzw(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output, std::size_t length) {
    LzwExpander expander;
    expander.expand(input, inputLength, output, length);
}

}  // namespace zemra
