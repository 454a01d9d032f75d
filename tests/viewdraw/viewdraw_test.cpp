// The view decoder on views made by the game writer, whose pixels are
// known, and on damaged records. Every record is decoded from a buffer of
// exactly its size, so that a read past its end shows under the sanitizers.
#include "viewdraw/viewdraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamewriter/gamewriter.h"

namespace zemra {
namespace {

using Bytes = std::vector<std::uint8_t>;
using gamewriter::ViewBuilder;
using gamewriter::ViewCelArt;

// The cel as decoded, one hexadecimal digit a pixel and '.' for its
// transparent colour, one row a line.
std::string Art(const Bytes& view, int loop, int cel, ViewFault* fault = nullptr) {
    ViewCel info;
    ViewFault found = ReadCel(view.data(), view.size(), loop, cel, info);
    if (found == ViewFault::kNone) {
        std::vector<std::uint8_t> pixels(info.width * info.height + 1, 0xEE);
        found = DrawCel(view.data(), view.size(), info, pixels.data(), info.width, info.height);
        EXPECT_EQ(0xEE, pixels.back()) << "drawn past the grid";
        std::string art;
        for (int y = 0; y < info.height; ++y) {
            for (int x = 0; x < info.width; ++x) {
                const std::uint8_t colour = pixels[y * info.width + x];
                art += colour == info.transparent ? '.' : "0123456789abcdef"[colour & 15];
            }
            art += '\n';
        }
        if (fault) *fault = found;
        return art;
    }
    if (fault) *fault = found;
    return "";
}

// A walking figure: loop 0 faces right in two cels, loop 1 is its mirror,
// loop 2 has a cel of its own on another transparent colour.
Bytes Walker() {
    return ViewBuilder()
        .stepAndCycle(2, 3)
        .loop({{15, {"44f", "4f2", "22"}}, {15, {"4", "f44", "2f2"}}})
        .mirrorOf(0)
        .loop({{0, {"1010", "0e0"}}})
        .description("A little walker.")
        .build();
}

TEST(ViewDecoder, ReadsTheHeaderLoopsAndDescription) {
    const Bytes view = Walker();
    ViewHeader header;
    ASSERT_EQ(ViewFault::kNone, ReadViewHeader(view.data(), view.size(), header));
    EXPECT_EQ(2, header.stepSize);
    EXPECT_EQ(3, header.cycleTime);
    EXPECT_EQ(3, header.loopCount);
    int cels = -1;
    ASSERT_EQ(ViewFault::kNone, CountCels(view.data(), view.size(), 1, cels));
    EXPECT_EQ(2, cels);
    ASSERT_EQ(ViewFault::kNone, CountCels(view.data(), view.size(), 2, cels));
    EXPECT_EQ(1, cels);
    const char* text = nullptr;
    std::size_t length = 0;
    ASSERT_EQ(ViewFault::kNone, ReadDescription(view.data(), view.size(), text, length));
    EXPECT_EQ("A little walker.", std::string(text, length));
}

TEST(ViewDecoder, DrawsCelsAndTheirMirrorsWithTransparency) {
    const Bytes view = Walker();
    EXPECT_EQ("44.\n4.2\n22.\n", Art(view, 0, 0));
    EXPECT_EQ("4..\n.44\n2.2\n", Art(view, 0, 1));
    // Loop 1 shares loop 0's cels, which name loop 0: it shows them mirrored.
    EXPECT_EQ(".44\n2.4\n.22\n", Art(view, 1, 0));
    EXPECT_EQ("..4\n44.\n2.2\n", Art(view, 1, 1));
    ViewCel cel;
    ASSERT_EQ(ViewFault::kNone, ReadCel(view.data(), view.size(), 0, 0, cel));
    EXPECT_FALSE(cel.mirrored);
    ASSERT_EQ(ViewFault::kNone, ReadCel(view.data(), view.size(), 1, 0, cel));
    EXPECT_TRUE(cel.mirrored);
    EXPECT_EQ(3, cel.width);
    EXPECT_EQ(3, cel.height);
    EXPECT_EQ(15, cel.transparent);
    // Transparent colour 0: black is what is not drawn, white is drawn.
    EXPECT_EQ("1.1.\n.e..\n", Art(view, 2, 0));
}

// Hand-made rows: a run past the width is cut at it, a row ended at once is
// transparent, runs of the transparent colour inside a row stay transparent.
TEST(ViewDecoder, CutsRunsAtTheWidthAndLeavesShortRowsTransparent) {
    const Bytes view{1, 1, 1, 0, 0, 7, 0,  // one loop at 7
                     1, 3, 0,              // one cel at 3 from the loop
                     4, 3, 0x05,           // 4 x 3, transparent colour 5
                     0x1F, 0x00,           // 15 pixels of colour 1: cut at 4
                     0x00,                 // an empty row
                     0x21, 0x52, 0x31, 0x00};
    EXPECT_EQ("1111\n....\n2..3\n", Art(view, 0, 0));
}

TEST(ViewDecoder, DrawsOnlyInsideASmallerGrid) {
    const Bytes view = ViewBuilder().loop({{0, {"123", "456", "789"}}}).mirrorOf(0).build();
    ViewCel cel;
    ASSERT_EQ(ViewFault::kNone, ReadCel(view.data(), view.size(), 1, 0, cel));
    std::vector<std::uint8_t> grid(2 * 2 + 1, 0xEE);
    ASSERT_EQ(ViewFault::kNone, DrawCel(view.data(), view.size(), cel, grid.data(), 2, 2));
    EXPECT_EQ((std::vector<std::uint8_t>{3, 2, 6, 5, 0xEE}), grid);
}

struct DamageCase {
    const char* what;
    Bytes view;
    int loop;
    int cel;
    ViewFault fault;
};

TEST(ViewDecoder, ReportsEveryOffsetThatLeavesTheRecord) {
    const DamageCase cases[] = {
        {"no header", {1, 1, 0, 0}, 0, 0, ViewFault::kHeaderCut},
        {"loop table cut", {1, 1, 2, 0, 0, 7, 0, 1}, 0, 0, ViewFault::kLoopTableCut},
        {"loop past the count", {1, 1, 1, 0, 0, 7, 0, 0}, 1, 0, ViewFault::kNoSuchLoop},
        {"loop outside", {1, 1, 1, 0, 0, 9, 0, 0}, 0, 0, ViewFault::kLoopOutside},
        {"cel table cut", {1, 1, 1, 0, 0, 7, 0, 2, 5, 0}, 0, 0, ViewFault::kCelTableCut},
        {"cel past the count", {1, 1, 1, 0, 0, 7, 0, 1, 3, 0, 1, 1, 0, 0}, 0, 1, ViewFault::kNoSuchCel},
        {"cel outside", {1, 1, 1, 0, 0, 7, 0, 1, 5, 0, 1, 1}, 0, 0, ViewFault::kCelOutside},
        {"cel offset far outside", {1, 1, 1, 0, 0, 7, 0, 1, 0xFF, 0xFF, 1, 1, 0}, 0, 0, ViewFault::kCelOutside},
        {"rows cut", {1, 1, 1, 0, 0, 7, 0, 1, 3, 0, 2, 2, 0, 0x12, 0x00, 0x12}, 0, 0, ViewFault::kCelRowsCut},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes view = c.view;  // exactly the record's size
        ViewFault fault = ViewFault::kNone;
        Art(view, c.loop, c.cel, &fault);
        EXPECT_EQ(c.fault, fault) << DescribeViewFault(fault);
    }
}

TEST(ViewDecoder, ReportsADescriptionOutsideOrUnended) {
    const Bytes outside{1, 1, 0, 9, 0, 'a', 0};
    const Bytes unended{1, 1, 0, 5, 0, 'a', 'b'};
    const char* text = nullptr;
    std::size_t length = 0;
    EXPECT_EQ(ViewFault::kDescriptionOutside, ReadDescription(outside.data(), outside.size(), text, length));
    EXPECT_EQ(ViewFault::kDescriptionUnended, ReadDescription(unended.data(), unended.size(), text, length));
    EXPECT_EQ(nullptr, text);
}

// Every prefix of a whole view is a cut record: each call reports a fault
// or reads only what the prefix holds, never past it.
TEST(ViewDecoder, ReadsNothingPastAnyCutOfTheRecord) {
    const Bytes whole = Walker();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        for (int loop = 0; loop < 3; ++loop)
            for (int cel = 0; cel < 2; ++cel) Art(cut, loop, cel);
        const char* text = nullptr;
        std::size_t length = 0;
        ReadDescription(cut.data(), cut.size(), text, length);
        if (text) {
            EXPECT_LT(text + length, reinterpret_cast<const char*>(cut.data() + cut.size()));
        }
    }
    ViewFault fault = ViewFault::kNone;
    Art(Bytes(whole.begin(), whole.begin() + 20), 0, 0, &fault);
    EXPECT_NE(ViewFault::kNone, fault);
}

}  // namespace
}  // namespace zemra
