// The LZW encoder is proved against the readers' expansion: whatever it
// writes must come back byte for byte, across the 9-, 10- and 11-bit code
// widths, the start-over when the table is full, and the case of a code
// that names the entry not yet stored.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "agiread/lzw.h"
#include "gamewriter/gamewriter.h"

namespace zemra::gamewriter {
namespace {

// Expands into a buffer with guard bytes after the L bytes asked for, so
// that a stream which runs long shows up as a changed guard.
Bytes Expand(const Bytes& stored, std::size_t length) {
    constexpr std::uint8_t kGuard = 0xA5;
    Bytes output(length + 16, kGuard);
    ExpandLzw(stored.data(), stored.size(), output.data(), length);
    for (std::size_t i = length; i < output.size(); ++i) EXPECT_EQ(output[i], kGuard) << "written past L at " << i;
    output.resize(length);
    return output;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(EncodeLzw, WritesTheStartOverCodeFirstAndEndsWith257) {
    // 9-bit codes 256 65 66 257, least significant bit first.
    EXPECT_EQ(EncodeLzw(Text("AB")), (Bytes{0x00, 0x83, 0x08, 0x09, 0x08}));
    // 256 257: nothing between.
    EXPECT_EQ(EncodeLzw({}), (Bytes{0x00, 0x03, 0x02}));
}

TEST(EncodeLzw, NamesTheEntryNotYetStoredForARunOfOneByte) {
    // "AAA" is 65 followed by 258, the entry the expansion is about to store.
    EXPECT_EQ(EncodeLzw(Text("AAA")), (Bytes{0x00, 0x83, 0x08, 0x0C, 0x08}));
    EXPECT_EQ(Expand(EncodeLzw(Text("AAA")), 3), Text("AAA"));
}

Bytes RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// English-like text: compresses well, so its table fills slowly through
// every width before it starts over.
Bytes WordyText(std::size_t size, unsigned seed) {
    static const char* const kWords[] = {"the ", "wizard ", "opens ", "a ", "door ", "to ", "north ",
                                         "brass ", "key ", "lamp ", "and ", "you ", "see ", "nothing.\n"};
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) text += kWords[random() % std::size(kWords)];
    text.resize(size);
    return Text(text);
}

// A few bytes drawn from a tiny alphabet: long matches, many codes naming
// the entry about to be stored.
Bytes FewSymbols(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>('a' + random() % 2);
    return bytes;
}

struct RoundTripCase {
    const char* name;
    Bytes data;
    friend void PrintTo(const RoundTripCase& c, std::ostream* out) {
        *out << c.name << " (" << c.data.size() << " bytes)";
    }
};

class LzwRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(LzwRoundTrip, ExpandsToTheSameBytes) {
    const Bytes& data = GetParam().data;
    Bytes stored = EncodeLzw(data);
    EXPECT_EQ(Expand(stored, data.size()), data);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LzwRoundTrip,
    testing::Values(RoundTripCase{"OneByte", {0x00}}, RoundTripCase{"ByteFF", {0xFF, 0xFF}},
                    RoundTripCase{"Short", Text("ABABABA")},
                    RoundTripCase{"SameByte300", Bytes(300, 'A')},
                    RoundTripCase{"SameByte65535", Bytes(65535, 0)},
                    // About 250, 500, 770 and 1800 codes: the edges of the 9, 10 and 11-bit widths
                    // and the first start-over.
                    RoundTripCase{"Random254", RandomBytes(254, 1)}, RoundTripCase{"Random256", RandomBytes(256, 2)},
                    RoundTripCase{"Random500", RandomBytes(500, 3)}, RoundTripCase{"Random770", RandomBytes(770, 4)},
                    RoundTripCase{"Random1791", RandomBytes(1791, 5)},
                    RoundTripCase{"Random1793", RandomBytes(1793, 6)},
                    RoundTripCase{"Random20K", RandomBytes(20000, 7)},
                    RoundTripCase{"Text20K", WordyText(20000, 8)}, RoundTripCase{"Text60K", WordyText(60000, 9)},
                    RoundTripCase{"TwoSymbols20K", FewSymbols(20000, 10)}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST(EncodeLzw, CompressesRepetitiveData) {
    Bytes text = WordyText(20000, 11);
    EXPECT_LT(EncodeLzw(text).size(), text.size() / 2);
}

TEST(EncodeLzw, RoundTripsEveryLengthUpToAFewHundred) {
    // Each length ends the stream at another bit position and, around 255
    // codes, on either side of the widening to 10 bits.
    for (std::size_t size = 0; size <= 600; ++size) {
        Bytes data = RandomBytes(size, static_cast<unsigned>(size));
        ASSERT_EQ(Expand(EncodeLzw(data), size), data) << "length " << size;
    }
}

}  // namespace
}  // namespace zemra::gamewriter
