#include "agiread/lzw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "agiread/error.h"
#include "support/savedresults.h"
#include "v3resources.h"

namespace zemra {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Packs codes least significant bit first, each at its own width.
class BitWriter {
public:
    void put(int code, int width) {
        buffer_ |= static_cast<std::uint64_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<std::uint8_t>(buffer_));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    Bytes finish() {
        if (count_ > 0) bytes_.push_back(static_cast<std::uint8_t>(buffer_));
        count_ = 0;
        buffer_ = 0;
        return bytes_;
    }

private:
    Bytes bytes_;
    std::uint64_t buffer_ = 0;
    int count_ = 0;
};

// The width of the code at position `index` of a stream that starts with
// 256 and never starts over: the decoder widens after storing entry 511
// and entry 1023, each code index defining one entry.
int WidthAt(std::size_t index) {
    if (index < 256) return 9;
    if (index < 768) return 10;
    return 11;
}

// A plain LZW encoder in the form Sierra's version 3 games use: a leading
// 256, table entries from 258 (257 gets the decoder's dummy entry), codes
// of 9 to 11 bits, no entries above 2047, ending with 257.
Bytes EncodeLzw(const Bytes& data) {
    BitWriter writer;
    std::size_t index = 0;
    auto emit = [&](int code) { writer.put(code, WidthAt(index++)); };
    emit(256);
    std::map<std::string, int> table;
    int next = 258;
    std::string current;
    for (std::uint8_t byte : data) {
        std::string extended = current + static_cast<char>(byte);
        if (extended.size() == 1 || table.count(extended)) {
            current = extended;
            continue;
        }
        emit(current.size() == 1 ? static_cast<std::uint8_t>(current[0]) : table[current]);
        if (next <= 2047) table[extended] = next++;
        current = std::string(1, static_cast<char>(byte));
    }
    if (!current.empty()) emit(current.size() == 1 ? static_cast<std::uint8_t>(current[0]) : table[current]);
    emit(257);
    return writer.finish();
}

Bytes Codes9(std::initializer_list<int> codes) {
    BitWriter writer;
    for (int code : codes) writer.put(code, 9);
    return writer.finish();
}

// Expands into a buffer filled with a marker, `length` bytes asked for and
// two more kept to show that nothing was written past them.
Bytes Expand(const Bytes& stored, std::size_t length) {
    Bytes output(length + 2, 0xEE);
    ExpandLzw(stored.data(), stored.size(), output.data(), length);
    EXPECT_EQ(output[length], 0xEE);
    EXPECT_EQ(output[length + 1], 0xEE);
    output.resize(length);
    return output;
}

struct SmallStream {
    const char* what;
    Bytes stored;
    std::size_t length;
    Bytes expected;
};

TEST(ExpandLzw, SmallStreams) {
    const SmallStream cases[] = {
        {"leading 256 is taken as the first code and not written", Codes9({256, 65, 66, 257}), 2, {65, 66}},
        {"a code equal to the next free one ends with its own first byte", Codes9({256, 65, 258, 257}), 3,
         {65, 65, 65}},
        {"a table entry expands to its whole string", Codes9({256, 65, 66, 258, 257}), 4, {65, 66, 65, 66}},
        {"the output stops after L bytes without an end code", Codes9({256, 65, 66, 67, 68}), 3, {65, 66, 67}},
        {"a string running past L is cut", Codes9({256, 65, 66, 258, 257}), 3, {65, 66, 65}},
        {"start over: the first code after 256 is written directly",
         Codes9({256, 65, 66, 256, 67, 258, 257}), 5, {65, 66, 67, 67, 67}},
        {"an end code before L leaves the rest unwritten", Codes9({256, 65, 257, 66}), 3, {65, 0xEE, 0xEE}},
        {"L of zero writes nothing", Codes9({256, 65, 257}), 0, {}},
        {"an empty stream reads as zero codes", {}, 3, {0, 0, 0}},
    };
    for (const SmallStream& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Expand(c.stored, c.length), c.expected);
    }
}

// Whether a stream ended on its end code and whether its codes ran past
// the stored bytes tell the build of a record whose header does not match
// its data.
TEST(ExpandLzw, TellsHowTheStreamEnded) {
    struct Case {
        const char* what;
        Bytes stored;
        std::size_t length;
        std::size_t expanded;
        bool endCode;
        bool pastStoredBytes;
    };
    const Bytes whole = Codes9({256, 65, 66, 257});  // 36 bits in 5 bytes
    const Case cases[] = {
        {"the end code right after L bytes", whole, 2, 2, true, false},
        {"the end code before L bytes", whole, 5, 2, true, false},
        {"more codes after L bytes", whole, 1, 1, false, false},
        {"no end code: the codes run on into zeros", Codes9({256, 65, 66}), 2, 2, false, true},
        {"the end code cut off by the stored length", Bytes(whole.begin(), whole.begin() + 3), 2, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes output(c.length, 0xEE);
        const LzwResult result = ExpandLzw(c.stored.data(), c.stored.size(), output.data(), c.length);
        EXPECT_EQ(result.expanded, c.expanded);
        EXPECT_EQ(result.endCode, c.endCode);
        EXPECT_EQ(result.pastStoredBytes, c.pastStoredBytes);
    }
}

// The reader fetches bytes ahead of need; past the stored bytes it must see
// zeros, not whatever lies behind them. The marker after the data makes a
// read past inputLength visible even without a sanitizer.
TEST(ExpandLzw, BytesPastTheStoredOnesReadAsZero) {
    Bytes stored = Codes9({256, 65, 66});  // 27 bits in 4 bytes, no end code
    ASSERT_EQ(stored.size(), 4u);
    Bytes withJunk = stored;
    withJunk.insert(withJunk.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    Bytes output(4, 0xEE);
    ExpandLzw(withJunk.data(), stored.size(), output.data(), output.size());
    EXPECT_EQ(output, (Bytes{65, 66, 0, 0}));
}

// A stream of literal codes only, each written at the width the decoder
// must expect at its position; a decoder that widens one code early or
// late turns the rest into garbage.
Bytes LiteralStream(std::size_t count, Bytes& expected) {
    BitWriter writer;
    writer.put(256, 9);
    expected.clear();
    for (std::size_t i = 1; i <= count; ++i) {
        int value = static_cast<int>((i * 37 + 11) % 256);
        writer.put(value, WidthAt(i));
        expected.push_back(static_cast<std::uint8_t>(value));
    }
    writer.put(257, WidthAt(count + 1));
    return writer.finish();
}

TEST(ExpandLzw, CodesWidenAfterEntries511And1023AndStayAt11Bits) {
    // 300 codes cross the first widening, 800 the second, 3000 run far
    // past entry 2047 where twelve bits are asked for and refused.
    for (std::size_t count : {254u, 255u, 256u, 300u, 766u, 767u, 800u, 1790u, 1791u, 3000u}) {
        SCOPED_TRACE(count);
        Bytes expected;
        Bytes stored = LiteralStream(count, expected);
        Bytes output = Expand(stored, count + 5);
        output.resize(count);
        EXPECT_EQ(output, expected);
    }
}

TEST(ExpandLzw, StartOverReturnsToNineBitCodes) {
    BitWriter writer;
    Bytes expected;
    writer.put(256, 9);
    std::size_t index = 1;
    // Widen to 10 bits, then start over: the code after 256 and those that
    // follow are 9 bits wide again and the table is numbered from 258.
    for (; index <= 300; ++index) {
        writer.put(65, WidthAt(index));
        expected.push_back(65);
    }
    writer.put(256, WidthAt(index));
    writer.put(66, 9);
    writer.put(67, 9);
    writer.put(258, 9);  // 66 67
    writer.put(260, 9);  // the entry being defined: 66 67 66
    writer.put(257, 9);
    expected.insert(expected.end(), {66, 67, 66, 67, 66, 67, 66});
    EXPECT_EQ(Expand(writer.finish(), expected.size()), expected);
}

TEST(ExpandLzw, RoundTripsLongData) {
    // Text-like data long enough to fill the table to 2047 and go on with
    // 11-bit codes, plus runs that exercise the code-equals-next case.
    Bytes data;
    std::uint32_t seed = 12345;
    const std::string words[] = {"the ", "king ", "castle ", "graham ", "door ", "open ", "look "};
    while (data.size() < 40000) {
        seed = seed * 1103515245 + 12345;
        if ((seed >> 16) % 9 == 0) {
            data.insert(data.end(), 20 + (seed >> 20) % 60, static_cast<std::uint8_t>(seed >> 24));
        } else {
            const std::string& w = words[(seed >> 16) % 7];
            data.insert(data.end(), w.begin(), w.end());
        }
    }
    Bytes stored = EncodeLzw(data);
    EXPECT_EQ(Expand(stored, data.size()), data);
}

TEST(ExpandLzw, ATableThatRefersToItselfIsFatal) {
    // 259 is read while 258 is being defined, so entry 259 gets prefix 259;
    // decoding it afterwards never reaches a byte.
    Bytes stored = Codes9({256, 65, 259, 65, 259, 257});
    Bytes output(100, 0);
    try {
        ExpandLzw(stored.data(), stored.size(), output.data(), output.size());
        FAIL() << "no error reported";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "lzw: error in code expansion.\n");
    }
}

// Streams of codes that a damaged or hostile file could hold, written at
// the width the decoder expects: codes near the next free one (defined,
// being defined, not yet defined), start-overs, stray end codes, and runs
// long enough to go past entry 2047.
Bytes CodeStream(std::mt19937& random, std::size_t count) {
    BitWriter writer;
    int width = 9;
    int next = 257;
    auto put = [&](int code) { writer.put(code & ((1 << width) - 1), width); };
    put(random() % 4 == 0 ? static_cast<int>(random() % 512) : 256);
    for (std::size_t i = 0; i < count; ++i) {
        int code;
        switch (random() % 16) {
        case 0:
            code = 256;
            break;
        case 1:
            code = next;
            break;
        case 2:
            code = next + 1 + static_cast<int>(random() % 40);
            break;
        case 3:
            code = std::max(258, next - 1 - static_cast<int>(random() % 20));
            break;
        case 4:
            code = static_cast<int>(random() % (1u << width));
            break;
        case 5:
            code = random() % 50 == 0 ? 257 : 65;
            break;
        default:
            code = static_cast<int>(random() % 4 == 0 ? random() % 256 : 'a' + random() % 3);
            break;
        }
        put(code);
        if ((code & ((1 << width) - 1)) == 256) {
            width = 9;
            next = 258;
            put(static_cast<int>(random() % 300));  // the code written directly
            continue;
        }
        if (next > (1 << width) - 2 && width < 11) ++width;
        ++next;
    }
    return writer.finish();
}

// The expansion of a damaged or hostile stream: whether it ended fatally
// and a digest of the output, which shows both what was written before a
// fatal error and what was left alone after the L bytes.
std::string ExpansionResult(const Bytes& stored, std::size_t length) {
    Bytes output(length + 4, 0xEE);
    bool fatal = false;
    try {
        ExpandLzw(stored.data(), stored.size(), output.data(), length);
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "lzw: error in code expansion.\n");
        fatal = true;
    }
    testsupport::Digest digest;
    digest.add(output);
    return (fatal ? "fatal " : "ok ") + digest.hex();
}

// Random bytes, codes at their widths with runs past entry 2047, and good
// streams with a few bits flipped, each expanded to a random length: the
// results must be those saved from an earlier decoder, which agreed with
// the step-by-step decoder of Sierra's games on every one.
TEST(ExpandLzw, DamagedStreamsGiveTheSavedResults) {
    std::mt19937 random(424242);
    std::vector<std::string> results;
    int fatal = 0;
    for (int round = 0; round < 1500; ++round) {
        Bytes stored;
        switch (round % 3) {
        case 0: {  // random bytes
            stored.resize(random() % 400);
            for (std::uint8_t& byte : stored) byte = static_cast<std::uint8_t>(random());
            break;
        }
        case 1:  // codes at their widths, some runs past entry 2047
            stored = CodeStream(random, round % 30 == 1 ? 2500 + random() % 2000 : random() % 600);
            break;
        default: {  // a good stream with a few bits flipped
            Bytes data(200 + random() % 3000);
            for (std::uint8_t& byte : data) byte = static_cast<std::uint8_t>('a' + random() % (1 + round % 7));
            stored = EncodeLzw(data);
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
                stored[random() % stored.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
            break;
        }
        }
        const std::size_t length = random() % 8 == 0 ? random() % 16 : random() % 20000;
        results.push_back(ExpansionResult(stored, length));
        if (results.back().starts_with("fatal")) ++fatal;
    }
    // The damaged streams must reach the chain limit now and then.
    EXPECT_GT(fatal, 20);
    testsupport::ExpectSavedResults("lzw-damaged-streams.txt", results);
}

// Sierra's own streams: every LZW resource of the version 3 demos must
// reach its end code exactly after L bytes (asked for more, the decoder
// leaves the surplus alone), logics must come out with a message section
// that ends at the end of the data and holds readable text, and each game's
// expansions must be the bytes saved from an earlier decoder.
TEST(ExpandLzw, ExpandsTheResourcesOfRealVersion3Games) {
    struct Game {
        const char* folder;
        const char* id;
        const char* digest;  // of every resource's kind, number and expansion, in directory order
    };
    const Game games[] = {
        {"demo3", "dm", "54f2d0356f0a24ee"},
        {"kq4dem", "dm", "a1d937f93bd73573"},
    };
    int expanded = 0;
    for (const Game& game : games) {
        SCOPED_TRACE(game.folder);
        std::string path = std::string(ZEMRA_AGI_GAMES_DIR) + "/" + game.folder + "/";
        testsupport::Digest digest;
        int expandedHere = 0;
        for (const testfixtures::StoredResource& r : testfixtures::ReadCompressedV3Resources(path, game.id)) {
            if (r.volumeByte & 0x80) continue;
            SCOPED_TRACE("kind " + std::to_string(r.kind) + " number " + std::to_string(r.number));
            Bytes output(r.length + 16u, 0xEE);
            ExpandLzw(r.stored.data(), r.stored.size(), output.data(), output.size());
            EXPECT_EQ(Bytes(output.begin() + r.length, output.end()), Bytes(16, 0xEE));
            output.resize(r.length);
            digest.add(static_cast<std::uint64_t>(r.kind));
            digest.add(static_cast<std::uint64_t>(r.number));
            digest.add(output);
            ++expandedHere;
            if (r.kind != 0 || output.size() < 2) continue;
            std::size_t code = output[0] | (output[1] << 8);
            if (code + 5 > output.size()) continue;  // one demo logic carries no messages
            std::size_t count = output[code + 2];
            std::size_t textEnd = code + 3 + (output[code + 3] | (output[code + 4] << 8));
            EXPECT_EQ(textEnd, output.size());
            for (std::size_t i = code + 5 + 2 * count; i < output.size(); ++i)
                EXPECT_TRUE(output[i] == 0 || output[i] == '\n' || (output[i] >= 32 && output[i] < 127)) << i;
        }
        if (expandedHere == 0) continue;
        expanded += expandedHere;
        EXPECT_EQ(digest.hex(), game.digest);
    }
    if (expanded == 0) GTEST_SKIP() << "no version 3 demo found in " << ZEMRA_AGI_GAMES_DIR;
    EXPECT_GT(expanded, 100);
}

}  // namespace
}  // namespace zemra
