// Nibble packing of version 3 pictures, proved against the readers'
// expansion.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "agiread/picture.h"
#include "gamewriter/gamewriter.h"

namespace zemra::gamewriter {
namespace {

Bytes Expand(const Bytes& stored, std::size_t length) {
    // The filler makes a byte that the expansion leaves unwritten show up as a difference, unless
    // the picture holds 0xA5 there.
    Bytes output(length, 0xA5);
    // The expansion is told the original length, since a padding nibble at the end of the packed
    // data is no part of the picture.
    ExpandPicture(stored.data(), stored.size(), output.data(), length);
    return output;
}

TEST(PackPictureNibbles, StoresEachColourAsOneNibble) {
    // Colour 4 takes a high nibble, so 0xF2 is split across two bytes, as 4F 2-; colour 8 then
    // fills the free low nibble and the stream is back on a byte boundary.
    EXPECT_EQ(PackPictureNibbles({0xF0, 0x04, 0xF2, 0x08}), (Bytes{0xF0, 0x4F, 0x28}));
}

TEST(PackPictureNibbles, PadsTheLastHalfByteAfterAnOddNumberOfColours) {
    // After colour 5 the end code is split as 5F F-, and the nibble left over is written as 0.
    EXPECT_EQ(PackPictureNibbles({0xF0, 0x05, 0xFF}), (Bytes{0xF0, 0x5F, 0xF0}));
}

TEST(PackPictureNibbles, CopiesAPictureWithoutColourCommands) {
    Bytes picture = {0xF6, 10, 20, 30, 40, 0xF8, 80, 80, 0xF1, 0xF3, 0xFF};
    // 0xF1 and 0xF3 turn a screen off and take no colour, so nothing after them is shortened.
    EXPECT_EQ(PackPictureNibbles(picture), picture);
}

TEST(PackPictureNibbles, RefusesAColourAboveFifteen) {
    EXPECT_THROW(PackPictureNibbles({0xF0, 0x10, 0xFF}), std::invalid_argument);
    // The byte after 0xF2 is taken as its colour even when it is a command code, so 0xF3 is
    // refused here.
    EXPECT_THROW(PackPictureNibbles({0xF8, 1, 2, 0xF2, 0xF3}), std::invalid_argument);
}

class PictureRoundTrip : public testing::TestWithParam<Bytes> {};

TEST_P(PictureRoundTrip, ExpandsToTheSamePicture) {
    const Bytes& picture = GetParam();
    EXPECT_EQ(Expand(PackPictureNibbles(picture), picture.size()), picture);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureRoundTrip,
    testing::Values(Bytes{}, Bytes{0xFF}, Bytes{0xF0, 0x0F},
                    // commands in the shifted stretch, including another colour command right away
                    Bytes{0xF0, 0x01, 0xF2, 0x02, 0xF0, 0x03, 0xF6, 1, 2, 3, 4, 0xFF},
                    Bytes{0xF0, 0x0A, 0xF6, 0x9F, 0xA7, 0x00, 0x00, 0xF8, 0x50, 0x50, 0xFF},
                    // a colour command as the last byte has no colour to pack
                    Bytes{0x01, 0xF0}, Bytes{0xF2, 0x03, 0x01, 0xF2},
                    // colour 0xF0 / 0xF2 values only as commands, colours 0 and 15
                    Bytes{0xF2, 0x00, 0xF0, 0x0F, 0xF2, 0x0F, 0xF0, 0x00, 0xF1, 0xF3, 0xFF}));

TEST(PackPictureNibbles, RoundTripsRandomWellFormedPictures) {
    std::mt19937 random(42);
    for (int round = 0; round < 200; ++round) {
        Bytes picture;
        std::size_t size = random() % 300;
        while (picture.size() < size) {
            // About a quarter of the draws are forced into 0xF0 to 0xFA, so that colour commands
            // come often enough to shift the stream back and forth.
            auto byte = static_cast<std::uint8_t>(random() % 4 == 0 ? 0xF0 + random() % 11 : random());
            picture.push_back(byte);
            // A colour command gets its colour at once, because a random byte above 15 there would
            // be refused; the picture may thus end one byte over the drawn size.
            if (byte == 0xF0 || byte == 0xF2) picture.push_back(static_cast<std::uint8_t>(random() % 16));
        }
        ASSERT_EQ(Expand(PackPictureNibbles(picture), picture.size()), picture) << "round " << round;
    }
}

}  // namespace
}  // namespace zemra::gamewriter
