// Picture streams built command by command: the bytes of each command, and
// the refusal of what would put a command code where an argument belongs.
#include <gtest/gtest.h>

#include <stdexcept>

#include "gamewriter/gamewriter.h"

namespace zemra::gamewriter {
namespace {

TEST(PictureBuilder, WritesEachCommandAndTheEndCode) {
    Bytes stream = PictureBuilder()
                       .visual(11)
                       .priority(4)
                       .rectangle(10, 20, 30, 40)
                       .fill({{15, 25}, {0, 167}})
                       .priorityOff()
                       .pen(3, false, false)
                       .plot({{159, 0}})
                       .visualOff()
                       .build();
    // The rectangle becomes one 0xF6 line of five points, the first repeated at the end to close
    // the outline. Pen byte 0x13 is size 3 plus 0x10, the bit for a square, set because the second
    // argument is false.
    EXPECT_EQ(stream, (Bytes{0xF0, 11,   0xF2, 4,  0xF6, 10,  20,   30,   20,   30,   40,  10, 40,   10,
                             20,   0xF8, 15,   25, 0,    167, 0xF3, 0xF9, 0x13, 0xFA, 159, 0,  0xF1, 0xFF}));
}

TEST(PictureBuilder, GivesATexturedPensPlotsTheirTextureNumber) {
    Bytes stream = PictureBuilder().pen(7, true, true).plot({{1, 2}, {3, 4}}, 119).line({{5, 6}}).build();
    // 0x27 is size 7 plus 0x20 for texture, with 0x10 left clear for a circle. Texture number 119
    // is stored doubled, as 238, and repeated before each point.
    EXPECT_EQ(stream, (Bytes{0xF9, 0x27, 0xFA, 238, 1, 2, 238, 3, 4, 0xF6, 5, 6, 0xFF}));
}

TEST(PictureBuilder, RefusesWhatTheStreamCannotHold) {
    // These four values lie one step outside their ranges: colours run from 0 to 15, x ends at 159
    // and y at 167.
    EXPECT_THROW(PictureBuilder().visual(16), std::invalid_argument);
    EXPECT_THROW(PictureBuilder().priority(-1), std::invalid_argument);
    EXPECT_THROW(PictureBuilder().line({{160, 0}}), std::invalid_argument);
    EXPECT_THROW(PictureBuilder().fill({{0, 168}}), std::invalid_argument);
    EXPECT_THROW(PictureBuilder().line({}), std::invalid_argument);
    EXPECT_THROW(PictureBuilder().pen(8, true, false), std::invalid_argument);
    // Doubled, 120 would give 240, which is 0xF0, the visual colour command.
    EXPECT_THROW(PictureBuilder().pen(1, true, true).plot({{0, 0}}, 120), std::invalid_argument);
}

}  // namespace
}  // namespace zemra::gamewriter
