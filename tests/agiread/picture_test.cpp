#include "agiread/picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "v3resources.h"

namespace zemra {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Expands into a buffer of markers; the two past `length` must stay.
Bytes Expand(const Bytes& stored, std::size_t length) {
    Bytes output(length + 2, 0xEE);
    ExpandPicture(stored.data(), stored.size(), output.data(), length);
    EXPECT_EQ(output[length], 0xEE);
    EXPECT_EQ(output[length + 1], 0xEE);
    output.resize(length);
    return output;
}

struct Case {
    const char* what;
    Bytes stored;
    std::size_t length;
    Bytes expected;
    std::size_t taken;  // stored bytes the expansion takes, counting those read as zeros past them
};

TEST(ExpandPicture, Streams) {
    const Case cases[] = {
        {"no colour command: copied unchanged", {0xF6, 0x10, 0x20, 0xF8, 0x30, 0xFF}, 6,
         {0xF6, 0x10, 0x20, 0xF8, 0x30, 0xFF}, 6},
        {"the colour nibble puts the stream out of step, the next brings it back", {0xF0, 0x4F, 0x28}, 4,
         {0xF0, 0x04, 0xF2, 0x08}, 3},
        {"back in step, bytes are copied whole again", {0xF0, 0x4F, 0x28, 0xF6, 0x12, 0xFF}, 7,
         {0xF0, 0x04, 0xF2, 0x08, 0xF6, 0x12, 0xFF}, 6},
        {"shifted values are assembled across two bytes", {0xF2, 0x5F, 0x61, 0x23, 0xFF, 0xF0}, 6,
         {0xF2, 0x05, 0xF6, 0x12, 0x3F, 0xFF}, 6},
        {"a colour command as the last byte gets no colour", {0xF6, 0xF0, 0x7A}, 2, {0xF6, 0xF0}, 2},
        {"a shifted colour command as the last byte gets no colour", {0xF0, 0x4F, 0x28}, 3, {0xF0, 0x04, 0xF2}, 3},
        {"the output stops after L bytes", {0x01, 0x02, 0x03, 0x04}, 2, {0x01, 0x02}, 2},
        // Past the stored bytes the stream reads zeros: the half byte left in
        // the last stored byte still comes out.
        {"bytes past the stored ones read as zero", {0xF0, 0x4A}, 4, {0xF0, 0x04, 0xA0, 0x00}, 4},
        {"an empty stream gives zeros", {}, 3, {0, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Expand(c.stored, c.length), c.expected);
        Bytes output(c.length);
        EXPECT_EQ(ExpandPicture(c.stored.data(), c.stored.size(), output.data(), c.length), c.taken);
    }
}

// The expansion as the format reads, one stored byte at a time.
Bytes ExpandByteByByte(const Bytes& stored, std::size_t length) {
    Bytes output(length + 2, 0xEE);
    std::size_t position = 0;
    auto next = [&]() -> std::uint8_t { return position < stored.size() ? stored[position++] : (++position, 0); };
    bool shifted = false;
    std::uint8_t previous = 0;
    std::size_t written = 0;
    while (written < length) {
        std::uint8_t b = next();
        std::uint8_t value = shifted ? static_cast<std::uint8_t>(((previous & 0x0F) << 4) | (b >> 4)) : b;
        output[written++] = value;
        if (value == 0xF0 || value == 0xF2) {
            if (written == length) break;
            if (!shifted) {
                b = next();
                output[written++] = static_cast<std::uint8_t>(b >> 4);
            } else {
                output[written++] = static_cast<std::uint8_t>(b & 0x0F);
            }
            shifted = !shifted;
        }
        previous = b;
    }
    return output;
}

TEST(ExpandPicture, AgreesWithTheByteByByteExpansionOnRandomStreams) {
    std::mt19937 random(8);
    // Bytes and nibbles that make colour commands in and out of step.
    const std::uint8_t common[] = {0xF0, 0xF2, 0x0F, 0x2F, 0xFF, 0xF6, 0x12, 0x00};
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        Bytes stored(random() % 60);
        for (std::uint8_t& byte : stored)
            byte = random() % 2 ? common[random() % 8] : static_cast<std::uint8_t>(random());
        const std::size_t length = random() % 90;
        Bytes output(length + 2, 0xEE);
        ExpandPicture(stored.data(), stored.size(), output.data(), length);
        ASSERT_EQ(ExpandByteByByte(stored, length), output);
    }
}

TEST(ExpandPicture, NeverReadsPastTheStoredBytes) {
    // The colour byte of a final 0xF0 would lie past the data; a heap
    // buffer of exactly the stored size lets the sanitizer see any overread.
    auto* stored = new std::uint8_t[1]{0xF0};
    Bytes output(3, 0xEE);
    ExpandPicture(stored, 1, output.data(), output.size());
    delete[] stored;
    EXPECT_EQ(output, (Bytes{0xF0, 0x00, 0x00}));
}

// Every nibble-packed picture of the version 3 demos expands to a picture
// that ends with the end command 0xFF right at L.
TEST(ExpandPicture, ExpandsThePicturesOfRealVersion3Games) {
    int expanded = 0;
    for (const char* folder : {"kq4dem", "demo3"}) {
        std::string path = std::string(ZEMRA_AGI_GAMES_DIR) + "/" + folder + "/";
        for (const testfixtures::StoredResource& r : testfixtures::ReadCompressedV3Resources(path, "dm")) {
            if (!(r.volumeByte & 0x80)) continue;
            SCOPED_TRACE(std::string(folder) + " number " + std::to_string(r.number));
            Bytes output = Expand(r.stored, r.length);
            ASSERT_FALSE(output.empty());
            EXPECT_EQ(output.back(), 0xFF);
            EXPECT_GE(output.front(), 0xF0);
            ++expanded;
        }
    }
    if (expanded == 0) GTEST_SKIP() << "no version 3 demo found in " << ZEMRA_AGI_GAMES_DIR;
}

}  // namespace
}  // namespace zemra
