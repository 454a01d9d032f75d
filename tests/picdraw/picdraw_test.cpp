// The picture renderer on small hand-made streams whose pixels are known.
// Every stream is drawn from a buffer of exactly its size, so that a read
// past its end shows under the sanitizers.
#include "picdraw/picdraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zemra {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Point = std::pair<int, int>;  // x, y
using Points = std::set<Point>;

constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kRed = 4;

struct Drawing {
    std::unique_ptr<PictureCanvas> canvas = std::make_unique<PictureCanvas>();
    PictureDrawResult result{};

    std::uint8_t visual(int x, int y) const { return canvas->visual[y * kPictureWidth + x]; }
    std::uint8_t priority(int x, int y) const { return canvas->priority[y * kPictureWidth + x]; }

    // The pixels whose visual (or priority) colour is not the background.
    Points visualDrawn() const { return Drawn(canvas->visual, kWhite); }
    Points priorityDrawn() const { return Drawn(canvas->priority, kRed); }

    // A window of the visual screen, '#' for a drawn pixel and '.' for white,
    // one line a row.
    std::string art(int left, int top, int width, int height) const {
        std::string text;
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) text += visual(x, y) == kWhite ? '.' : '#';
            text += '\n';
        }
        return text;
    }

private:
    static Points Drawn(const std::uint8_t* screen, std::uint8_t background) {
        Points points;
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                if (screen[y * kPictureWidth + x] != background) points.insert({x, y});
        return points;
    }
};

// Draws as the interpreters of major version `major` do.
Drawing Draw(const Bytes& stream, int major = 2) {
    Drawing drawing;
    auto copy = std::make_unique<std::uint8_t[]>(stream.size());
    std::copy(stream.begin(), stream.end(), copy.get());
    drawing.result = DrawPicture(stream.empty() ? nullptr : copy.get(), stream.size(), major, *drawing.canvas);
    return drawing;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Horizontal and vertical segments, for the expected pixels of box outlines.
Points Segment(int x1, int y1, int x2, int y2) {
    Points points;
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) points.insert({x, y});
    return points;
}

Points Union(std::initializer_list<Points> parts) {
    Points all;
    for (const Points& part : parts) all.insert(part.begin(), part.end());
    return all;
}

const Bytes kVisualBlack = {0xF0, 0x00};

// ---------------------------------------------------------------------------
// The stream as a whole

TEST(PictureStream, StartsWhiteOverRedAndStopsAtTheEndCode) {
    Drawing drawing = Draw({0xF0, 0x01, 0xFF, 0xF6, 0x00, 0x00, 0x10, 0x00});
    EXPECT_TRUE(drawing.result.endCodeFound);
    EXPECT_EQ(3u, drawing.result.end);
    EXPECT_TRUE(drawing.visualDrawn().empty()) << "the line after the end code was drawn";
    EXPECT_TRUE(drawing.priorityDrawn().empty());
}

TEST(PictureStream, DrawsOverAnEarlierPicture) {
    auto owned = std::make_unique<PictureCanvas>();
    PictureCanvas& canvas = *owned;
    for (auto& pixel : canvas.visual) pixel = 3;
    for (auto& pixel : canvas.priority) pixel = 9;
    PictureDrawResult result = DrawPicture(nullptr, 0, 2, canvas);
    EXPECT_FALSE(result.endCodeFound);
    EXPECT_EQ(0u, result.end);
    for (std::uint8_t pixel : canvas.visual) ASSERT_EQ(kWhite, pixel);
    for (std::uint8_t pixel : canvas.priority) ASSERT_EQ(kRed, pixel);
}

// Bytes where a command belongs are skipped one by one, the unused command
// codes too; what follows them is drawn.
TEST(PictureStream, SkipsBytesThatAreNoCommand) {
    Drawing drawing = Draw({0x05, 0xFB, 0xFC, 0xF0, 0x01, 0x22, 0x33, 0xFD, 0xFE, 0xF6, 0x0A, 0x0B, 0xFF});
    EXPECT_EQ(Points({{10, 11}}), drawing.visualDrawn());
    EXPECT_EQ(1, drawing.visual(10, 11));
    EXPECT_TRUE(drawing.result.endCodeFound);
}

// A stream cut anywhere, also in the middle of a command, draws what its
// complete arguments give and stops at its end. Each prefix is drawn from
// a buffer of its own size.
TEST(PictureStream, CutStreamsStopSafely) {
    const Bytes full = {0xF0, 0x02, 0xF2, 0x05, 0xF9, 0x37, 0xFA, 0x10, 0x40, 0x40, 0x11, 0x50, 0x50,
                        0xF6, 0x00, 0x00, 0x9F, 0xA7, 0xF7, 0x20, 0x20, 0x35, 0xBD, 0xF4, 0x30, 0x30,
                        0x40, 0x50, 0xF5, 0x60, 0x60, 0x70, 0x80, 0xF8, 0x01, 0x01, 0x9E, 0x01, 0xFF};
    const Drawing whole = Draw(full);
    ASSERT_TRUE(whole.result.endCodeFound);
    ASSERT_EQ(full.size(), whole.result.end);
    for (std::size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE("cut after " + std::to_string(length) + " bytes");
        Drawing cut = Draw(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_FALSE(cut.result.endCodeFound);
        EXPECT_EQ(length, cut.result.end);
    }
    // A line's dangling x is dropped; the line before it stays.
    Drawing dangling = Draw({0xF0, 0x00, 0xF6, 0x0A, 0x0A, 0x0A, 0x0C, 0x14});
    EXPECT_EQ(Segment(10, 10, 10, 12), dangling.visualDrawn());
}

// ---------------------------------------------------------------------------
// Colours and screens

struct ScreenCase {
    const char* name;
    Bytes colours;          // commands before a line from (1, 1) to (3, 1)
    int visual, priority;   // the colours the line leaves, -1 for the background
};

TEST(PictureColours, TurnEachScreenOnAndOff) {
    const ScreenCase cases[] = {
        {"visual on", {0xF0, 0x06}, 6, -1},
        {"priority on", {0xF2, 0x0B}, -1, 11},
        {"both on", {0xF0, 0x06, 0xF2, 0x0B}, 6, 11},
        {"visual turned off again", {0xF0, 0x06, 0xF2, 0x0B, 0xF1}, -1, 11},
        {"priority turned off again", {0xF0, 0x06, 0xF2, 0x0B, 0xF3}, 6, -1},
        {"neither", {0xF0, 0x06, 0xF1}, -1, -1},
        {"the last colour counts", {0xF0, 0x06, 0xF0, 0x02}, 2, -1},
        {"colour 15 on the visual screen", {0xF0, 0x0F}, 15, -1},
        {"only the low nibble of a colour byte", {0xF0, 0x1A, 0xF2, 0xE3}, 10, 3},
    };
    for (const ScreenCase& test : cases) {
        SCOPED_TRACE(test.name);
        Drawing drawing = Draw(Concat({test.colours, {0xF6, 0x01, 0x01, 0x03, 0x01, 0xFF}}));
        for (int x = 1; x <= 3; ++x) {
            EXPECT_EQ(test.visual < 0 ? kWhite : test.visual, drawing.visual(x, 1));
            EXPECT_EQ(test.priority < 0 ? kRed : test.priority, drawing.priority(x, 1));
        }
        EXPECT_EQ(kWhite, drawing.visual(4, 1));
        EXPECT_EQ(kRed, drawing.priority(0, 1));
    }
}

// ---------------------------------------------------------------------------
// Lines

// The line of the AGI format's description, in floating point: one pixel
// a step along the longer axis, the other coordinate rounded to the nearest
// pixel, halves rounded away from the start, the end point drawn last.
Points ReferenceLine(int x1, int y1, int x2, int y2) {
    auto roundAway = [](double value, double direction) {
        double fraction = value - std::floor(value);
        if (direction < 0) return static_cast<int>(fraction <= 0.501 ? std::floor(value) : std::ceil(value));
        return static_cast<int>(fraction < 0.499 ? std::floor(value) : std::ceil(value));
    };
    Points points;
    int height = y2 - y1, width = x2 - x1;
    double addX = height == 0 ? height : static_cast<double>(width) / std::abs(height);
    double addY = width == 0 ? width : static_cast<double>(height) / std::abs(width);
    if (std::abs(width) > std::abs(height)) {
        double y = y1;
        int stepX = width > 0 ? 1 : -1;
        for (int x = x1; x != x2; x += stepX, y += addY) points.insert({x, roundAway(y, addY)});
    } else {
        double x = x1;
        int stepY = height > 0 ? 1 : height < 0 ? -1 : 0;
        for (int y = y1; y != y2; y += stepY, x += addX) points.insert({roundAway(x, addX), y});
    }
    points.insert({x2, y2});
    return points;
}

TEST(PictureLines, AHalfStepRoundsAwayFromTheStart) {
    // From (0, 0) to (4, 2) the rows change after the first and the third
    // pixel; drawn back from (4, 2) they change after the first and the
    // third pixel counted from there, so the two lines differ.
    EXPECT_EQ(Points({{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}),
              Draw({0xF0, 0x00, 0xF6, 0, 0, 4, 2}).visualDrawn());
    EXPECT_EQ(Points({{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}),
              Draw({0xF0, 0x00, 0xF6, 4, 2, 0, 0}).visualDrawn());
    EXPECT_EQ(Points({{5, 5}, {6, 6}, {6, 7}}), Draw({0xF0, 0x00, 0xF6, 5, 5, 6, 7}).visualDrawn());
    EXPECT_EQ(Points({{6, 7}, {5, 6}, {5, 5}}), Draw({0xF0, 0x00, 0xF6, 6, 7, 5, 5}).visualDrawn());
}

TEST(PictureLines, MatchTheRoundedLineInEveryDirection) {
    const int cx = 80, cy = 84;
    for (int dx = -24; dx <= 24; ++dx) {
        for (int dy = -24; dy <= 24; ++dy) {
            SCOPED_TRACE("to (" + std::to_string(cx + dx) + ", " + std::to_string(cy + dy) + ")");
            Drawing drawing = Draw({0xF0, 0x00, 0xF6, cx, cy, static_cast<std::uint8_t>(cx + dx),
                                    static_cast<std::uint8_t>(cy + dy)});
            ASSERT_EQ(ReferenceLine(cx, cy, cx + dx, cy + dy), drawing.visualDrawn());
        }
    }
    // Long lines across the whole screen.
    const int corners[][4] = {{0, 0, 159, 167}, {159, 0, 0, 167}, {0, 167, 159, 0}, {3, 160, 150, 5}, {0, 7, 159, 9}};
    for (const auto& c : corners) {
        Drawing drawing = Draw({0xF0, 0x00, 0xF6, static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                                static_cast<std::uint8_t>(c[2]), static_cast<std::uint8_t>(c[3])});
        EXPECT_EQ(ReferenceLine(c[0], c[1], c[2], c[3]), drawing.visualDrawn());
    }
}

TEST(PictureLines, AbsoluteLinesJoinTheirPointsAndDrawALoneStart) {
    EXPECT_EQ(Points({{7, 9}}), Draw({0xF0, 0x00, 0xF6, 7, 9}).visualDrawn());
    EXPECT_EQ(Union({Segment(10, 10, 20, 10), Segment(20, 10, 20, 15), Segment(12, 15, 20, 15)}),
              Draw({0xF0, 0x00, 0xF6, 10, 10, 20, 10, 20, 15, 12, 15, 0xFF}).visualDrawn());
}

TEST(PictureLines, CoordinatesBeyondTheScreenAreClippedToItsEdge) {
    struct ClipCase {
        const char* name;
        Bytes stream;
        Points expected;
    };
    const ClipCase cases[] = {
        {"x beyond 159", {0xF6, 200, 10, 200, 12}, Segment(159, 10, 159, 12)},
        {"y beyond 167", {0xF6, 10, 170, 12, 0xEF}, Segment(10, 167, 12, 167)},
        {"a lone point beyond both", {0xF6, 0xEF, 0xEF}, {{159, 167}}},
        {"a fill seed beyond both", {0xF8, 0xEF, 0xEF}, Segment(0, 0, 159, 167)},
        {"a corner beyond", {0xF5, 150, 3, 0xE0, 5}, Union({Segment(150, 3, 159, 3), Segment(159, 3, 159, 5)})},
        {"a plot beyond", {0xF9, 0x10, 0xFA, 0xEF, 0xEF}, {{159, 167}}},
    };
    for (const ClipCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.expected, Draw(Concat({kVisualBlack, test.stream})).visualDrawn());
    }
}

TEST(PictureLines, RelativeStepsCarryTheirSigns) {
    struct StepCase {
        std::uint8_t step;
        int dx, dy;
    };
    // High nibble: x step, sign bit 0x80; low nibble: y step, sign bit 0x08.
    const StepCase cases[] = {
        {0x35, 3, 5}, {0xB5, -3, 5}, {0x3D, 3, -5}, {0xBD, -3, -5}, {0x70, 7, 0},
        {0x07, 0, 7}, {0xE0, -6, 0}, {0x0F, 0, -7}, {0x88, 0, 0},   {0x00, 0, 0},
    };
    for (const StepCase& test : cases) {
        SCOPED_TRACE("step " + std::to_string(test.step));
        Drawing drawing = Draw({0xF0, 0x00, 0xF7, 50, 60, test.step});
        EXPECT_EQ(ReferenceLine(50, 60, 50 + test.dx, 60 + test.dy), drawing.visualDrawn());
    }
    // Steps go on from where the one before ended.
    EXPECT_EQ(Union({Segment(50, 60, 53, 60), Segment(53, 60, 53, 56), Segment(51, 56, 53, 56)}),
              Draw({0xF0, 0x00, 0xF7, 50, 60, 0x30, 0x0C, 0xA0, 0xFF}).visualDrawn());
}

TEST(PictureLines, RelativeStepsStopAtTheScreenEdge) {
    // From (1, 1) four left and four up end at (0, 0); the next step right
    // starts there.
    EXPECT_EQ(Union({{{1, 1}, {0, 0}}, Segment(0, 0, 2, 0)}),
              Draw({0xF0, 0x00, 0xF7, 1, 1, 0xCC, 0x20}).visualDrawn());
    EXPECT_EQ(Union({Segment(157, 165, 159, 165), Segment(159, 165, 159, 167)}),
              Draw({0xF0, 0x00, 0xF7, 157, 165, 0x70, 0x07}).visualDrawn());
}

TEST(PictureLines, CornersAlternateTheirAxes) {
    // 0xF4 moves along y first, 0xF5 along x first; each further byte is
    // the one coordinate that changes.
    EXPECT_EQ(Union({Segment(10, 10, 10, 20), Segment(10, 20, 30, 20), Segment(30, 20, 30, 40)}),
              Draw({0xF0, 0x00, 0xF4, 10, 10, 20, 30, 40, 0xFF}).visualDrawn());
    EXPECT_EQ(Union({Segment(10, 10, 20, 10), Segment(20, 10, 20, 30), Segment(20, 30, 40, 30)}),
              Draw({0xF0, 0x00, 0xF5, 10, 10, 20, 30, 40, 0xFF}).visualDrawn());
    EXPECT_EQ(Points({{10, 10}}), Draw({0xF0, 0x00, 0xF4, 10, 10}).visualDrawn());
}

// ---------------------------------------------------------------------------
// Fills

// A black box outline from (10, 10) to (20, 20), drawn on the visual screen
// only, and one from (40, 10) to (50, 20) drawn on the priority screen only
// (in colour 1).
const Bytes kTwoBoxes = {0xF0, 0x00, 0xF6, 10, 10, 20, 10, 20, 20, 10, 20, 10, 10, 0xF1,
                         0xF2, 0x01, 0xF6, 40, 10, 50, 10, 50, 20, 40, 20, 40, 10, 0xF3};

struct FillCase {
    const char* name;
    Bytes fill;              // the commands after kTwoBoxes
    int visualInside;        // colour inside the visual box afterwards
    int priorityInside;      // priority inside the visual box afterwards
    int visualOutside;       // colour outside both boxes afterwards
    int priorityOutside;     // priority outside both boxes afterwards
    int priorityBoxInside;   // priority inside the priority box
    int priorityBoxLine;     // priority of the priority box's line
};

TEST(PictureFill, FollowsTheInterpretersRules) {
    const FillCase cases[] = {
        // Visual on: white pixels are covered, whatever the priority screen holds.
        {"visual only", {0xF0, 0x02, 0xF8, 15, 15}, 2, kRed, kWhite, kRed, kRed, 1},
        {"visual and priority, bounded by the visual box",
         {0xF0, 0x02, 0xF2, 0x06, 0xF8, 15, 15}, 2, 6, kWhite, kRed, kRed, 1},
        {"visual and priority, a priority box is no wall",
         {0xF0, 0x02, 0xF2, 0x06, 0xF8, 45, 15}, kWhite, kRed, 2, 6, 6, 6},
        {"visual and priority red still fills", {0xF0, 0x02, 0xF2, 0x04, 0xF8, 0, 0}, kWhite, kRed, 2, kRed, kRed, kRed},
        // Visual off: red pixels of the priority screen are covered.
        {"priority only, bounded by the priority box", {0xF2, 0x06, 0xF8, 45, 15}, kWhite, kRed, kWhite, kRed, 6, 1},
        {"priority only, a visual box is no wall", {0xF2, 0x06, 0xF8, 15, 15}, kWhite, 6, kWhite, 6, kRed, 1},
        // Fills that change nothing.
        {"visual in white", {0xF0, 0x0F, 0xF8, 15, 15}, kWhite, kRed, kWhite, kRed, kRed, 1},
        {"visual in white with priority on", {0xF0, 0x0F, 0xF2, 0x06, 0xF8, 15, 15}, kWhite, kRed, kWhite, kRed, kRed, 1},
        {"priority only in red", {0xF2, 0x04, 0xF8, 15, 15, 45, 15}, kWhite, kRed, kWhite, kRed, kRed, 1},
        {"neither screen on", {0xF0, 0x02, 0xF1, 0xF8, 15, 15, 0, 0}, kWhite, kRed, kWhite, kRed, kRed, 1},
        {"a seed on the box's line", {0xF0, 0x02, 0xF8, 10, 15}, kWhite, kRed, kWhite, kRed, kRed, 1},
    };
    for (const FillCase& test : cases) {
        SCOPED_TRACE(test.name);
        Drawing drawing = Draw(Concat({kTwoBoxes, test.fill, {0xFF}}));
        for (Point p : Points{{11, 11}, {15, 15}, {19, 19}}) {
            EXPECT_EQ(test.visualInside, drawing.visual(p.first, p.second));
            EXPECT_EQ(test.priorityInside, drawing.priority(p.first, p.second));
        }
        for (Point p : Points{{0, 0}, {30, 15}, {159, 167}}) {
            EXPECT_EQ(test.visualOutside, drawing.visual(p.first, p.second));
            EXPECT_EQ(test.priorityOutside, drawing.priority(p.first, p.second));
        }
        EXPECT_EQ(test.priorityBoxInside, drawing.priority(45, 15));
        EXPECT_EQ(0, drawing.visual(10, 10)) << "the visual box's line changed";
        EXPECT_EQ(test.priorityBoxLine, drawing.priority(40, 10));
    }
}

TEST(PictureFill, CoversTheWholeScreenFromAnyCornerOrEdge) {
    for (Point seed : Points{{0, 0}, {159, 0}, {0, 167}, {159, 167}, {80, 0}, {0, 84}, {80, 84}}) {
        SCOPED_TRACE("seed (" + std::to_string(seed.first) + ", " + std::to_string(seed.second) + ")");
        Drawing drawing = Draw({0xF0, 0x09, 0xF2, 0x07, 0xF8, static_cast<std::uint8_t>(seed.first),
                                static_cast<std::uint8_t>(seed.second), 0xFF});
        for (int i = 0; i < kPictureWidth * kPictureHeight; ++i) {
            ASSERT_EQ(9, drawing.canvas->visual[i]) << "pixel " << i;
            ASSERT_EQ(7, drawing.canvas->priority[i]) << "pixel " << i;
        }
    }
}

// Walls one pixel apart with a gap at alternate ends: one long winding
// corridor, the shape that makes a span fill queue the most work.
TEST(PictureFill, FollowsAWindingCorridorToItsEnd) {
    Bytes stream = {0xF0, 0x00};
    for (int x = 1; x < kPictureWidth; x += 2) {
        bool gapAtTop = (x / 2) % 2 == 0;
        stream.insert(stream.end(), {0xF6, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(gapAtTop ? 1 : 0),
                                     static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(gapAtTop ? 167 : 166)});
    }
    stream.insert(stream.end(), {0xF0, 0x05, 0xF8, 0, 167, 0xFF});
    Drawing drawing = Draw(stream);
    int filled = 0;
    for (std::uint8_t pixel : drawing.canvas->visual) filled += pixel == 5;
    EXPECT_EQ(80 * 168 + 80, filled) << "every even column and one gap pixel per wall";
    EXPECT_EQ(5, drawing.visual(158, 0));
    EXPECT_EQ(5, drawing.visual(158, 167));
}

// Areas touch through edges, never through corners alone.
TEST(PictureFill, DoesNotLeakThroughADiagonal) {
    Drawing drawing = Draw({0xF0, 0x00, 0xF6, 0, 10, 10, 0, 0xF0, 0x03, 0xF8, 0, 0, 0xFF});
    EXPECT_EQ(3, drawing.visual(4, 4));
    EXPECT_EQ(3, drawing.visual(0, 9));
    EXPECT_EQ(kWhite, drawing.visual(6, 6));
    EXPECT_EQ(kWhite, drawing.visual(159, 167));
}

TEST(PictureFill, FillsAtEachOfItsPoints) {
    Drawing drawing = Draw(Concat({kTwoBoxes, {0xF0, 0x02, 0xF8, 15, 15, 0, 0, 0xFF}}));
    EXPECT_EQ(2, drawing.visual(15, 15));
    EXPECT_EQ(2, drawing.visual(100, 100));
}

// ---------------------------------------------------------------------------
// The pen

// The circle pens of the version 2 interpreters, sizes 0 to 7: s + 1
// columns, 2s + 1 rows.
const char* const kCircles[8] = {
    "#\n",
    "##\n##\n##\n",
    ".#.\n###\n###\n###\n.#.\n",
    ".##.\n.##.\n####\n####\n####\n.##.\n.##.\n",
    "..#..\n.###.\n#####\n#####\n#####\n#####\n#####\n.###.\n..#..\n",
    "..##..\n.####.\n.####.\n.####.\n######\n######\n######\n.####.\n.####.\n.####.\n..##..\n",
    "..###..\n.#####.\n.#####.\n.#####.\n#######\n#######\n#######\n#######\n#######\n.#####.\n.#####.\n"
    ".#####.\n..###..\n",
    "...##...\n..####..\n.######.\n.######.\n.######.\n########\n########\n########\n########\n########\n"
    ".######.\n.######.\n.######.\n..####..\n...##...\n",
};

// A plot at (80, 80) puts the shape's top left corner at x - ceil(s / 2), y - s.
TEST(PicturePen, CirclesAndSquaresOfEverySize) {
    for (int size = 0; size < 8; ++size) {
        SCOPED_TRACE("size " + std::to_string(size));
        const int left = 80 - (size + 1) / 2, top = 80 - size;
        Drawing circle = Draw({0xF0, 0x00, 0xF9, static_cast<std::uint8_t>(size), 0xFA, 80, 80, 0xFF});
        EXPECT_EQ(kCircles[size], circle.art(left, top, size + 1, 2 * size + 1));
        const std::string expected = kCircles[size];
        EXPECT_EQ(static_cast<std::size_t>(std::count(expected.begin(), expected.end(), '#')),
                  circle.visualDrawn().size())
            << "pixels outside the shape's box";
        Drawing square = Draw({0xF0, 0x00, 0xF9, static_cast<std::uint8_t>(0x10 | size), 0xFA, 80, 80, 0xFF});
        EXPECT_EQ(Segment(left, top, left + size, top + 2 * size), square.visualDrawn());
    }
}

// The version 3 interpreters' table differs in size 1 only: its top and
// bottom rows sample to nothing, leaving one row of two pixels.
TEST(PicturePen, Version3DrawsTheSize1CircleAsOneRow) {
    for (int size = 0; size < 8; ++size) {
        SCOPED_TRACE("size " + std::to_string(size));
        const Bytes plot = {0xF0, 0x00, 0xF9, static_cast<std::uint8_t>(size), 0xFA, 80, 80, 0xFF};
        Drawing version3 = Draw(plot, 3);
        if (size == 1) {
            EXPECT_EQ((Points{{79, 80}, {80, 80}}), version3.visualDrawn());
        } else {
            EXPECT_EQ(Draw(plot, 2).visualDrawn(), version3.visualDrawn());
        }
        // A square has no rows to leave out.
        const Bytes square = {0xF0, 0x00, 0xF9, static_cast<std::uint8_t>(0x10 | size), 0xFA, 80, 80, 0xFF};
        EXPECT_EQ(Draw(square, 2).visualDrawn(), Draw(square, 3).visualDrawn());
    }
    // Near the edges the shape moves in as a three-row one does: its row
    // is the middle one of the rows a version 2 pen would cover.
    EXPECT_EQ((Points{{0, 1}, {1, 1}}), Draw({0xF0, 0x00, 0xF9, 0x01, 0xFA, 0, 0, 0xFF}, 3).visualDrawn());
    EXPECT_EQ((Points{{158, 166}, {159, 166}}), Draw({0xF0, 0x00, 0xF9, 0x01, 0xFA, 159, 167, 0xFF}, 3).visualDrawn());
}

TEST(PicturePen, ShapesStayInsideTheScreen) {
    struct EdgeCase {
        std::uint8_t pen;
        int x, y;
        Points expected;
    };
    const EdgeCase cases[] = {
        {0x17, 0, 0, Segment(0, 0, 7, 14)},
        {0x17, 3, 160, Segment(0, 153, 7, 167)},
        // At the right edge a shape of size 2 or more starts at 160 - s and
        // loses the column that would lie beyond the screen.
        {0x17, 159, 0, Segment(153, 0, 159, 14)},
        {0x12, 159, 84, Segment(158, 82, 159, 86)},
        {0x11, 159, 84, Segment(158, 83, 159, 85)},
        {0x10, 159, 84, {{159, 84}}},
        {0x12, 158, 84, Segment(157, 82, 159, 86)},
    };
    for (const EdgeCase& test : cases) {
        SCOPED_TRACE("pen " + std::to_string(test.pen) + " at (" + std::to_string(test.x) + ", " +
                     std::to_string(test.y) + ")");
        Drawing drawing = Draw({0xF0, 0x00, 0xF9, test.pen, 0xFA, static_cast<std::uint8_t>(test.x),
                                static_cast<std::uint8_t>(test.y)});
        EXPECT_EQ(test.expected, drawing.visualDrawn());
    }
}

TEST(PicturePen, PlotsEveryPointAndChangesWithThePenCommand) {
    Drawing drawing = Draw({0xF0, 0x00, 0xFA, 10, 10, 20, 20, 0xF9, 0x11, 0xFA, 30, 30, 0xFF});
    EXPECT_EQ(Union({{{10, 10}, {20, 20}}, Segment(29, 29, 30, 31)}), drawing.visualDrawn());
}

// The texture as the interpreters make it: an 8-bit shift register with
// taps 0xB8, started at the pattern byte with its low bit set, stepped
// once for each pixel of the shape; the pixel is drawn when the register's
// low two bits are 2.
std::vector<bool> ReferenceTexture(std::uint8_t patternByte, int pixels) {
    std::uint8_t t = patternByte | 1;
    std::vector<bool> bits;
    for (int i = 0; i < pixels; ++i) {
        bool carry = t & 1;
        t >>= 1;
        if (carry) t ^= 0xB8;
        bits.push_back((t & 3) == 2);
    }
    return bits;
}

TEST(PicturePen, TexturedSquaresFollowThePatternNumber) {
    // Every pattern byte, a square of size 7: 8 x 15 pixels in reading order.
    for (int pattern = 0; pattern < 0xF0; ++pattern) {
        SCOPED_TRACE("pattern byte " + std::to_string(pattern));
        Drawing drawing = Draw({0xF0, 0x00, 0xF9, 0x37, 0xFA, static_cast<std::uint8_t>(pattern), 80, 80, 0xFF});
        std::vector<bool> expected = ReferenceTexture(static_cast<std::uint8_t>(pattern), 8 * 15);
        std::vector<bool> drawn;
        for (int y = 73; y <= 87; ++y)
            for (int x = 76; x <= 83; ++x) drawn.push_back(drawing.visual(x, y) != kWhite);
        ASSERT_EQ(expected, drawn);
        ASSERT_EQ(kWhite, drawing.visual(75, 80));
        ASSERT_EQ(kWhite, drawing.visual(84, 80));
    }
}

TEST(PicturePen, TexturedCirclesStepOnlyInsideTheShape) {
    // Size 2: .#. / ### / ### / ### / .#. takes 11 bits in reading order.
    for (std::uint8_t pattern : {0x00, 0x02, 0x51, 0xEE}) {
        SCOPED_TRACE("pattern byte " + std::to_string(pattern));
        Drawing drawing = Draw({0xF0, 0x00, 0xF9, 0x22, 0xFA, pattern, 80, 80, 0xFF});
        std::vector<bool> bits = ReferenceTexture(pattern, 11);
        Points expected;
        const Point shape[] = {{80, 78}, {79, 79}, {80, 79}, {81, 79}, {79, 80}, {80, 80},
                               {81, 80}, {79, 81}, {80, 81}, {81, 81}, {80, 82}};
        for (int i = 0; i < 11; ++i)
            if (bits[i]) expected.insert(shape[i]);
        EXPECT_EQ(expected, drawing.visualDrawn());
    }
}

TEST(PicturePen, TexturedPlotsReadAPatternBeforeEachPoint) {
    // Two plots of a textured size 7 square; the second with another pattern.
    Drawing drawing = Draw({0xF0, 0x00, 0xF9, 0x37, 0xFA, 0x00, 20, 20, 0x10, 100, 100, 0xFF});
    std::vector<bool> first = ReferenceTexture(0x00, 120), second = ReferenceTexture(0x10, 120);
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(first[i], drawing.visual(16 + i % 8, 13 + i / 8) != kWhite) << i;
        EXPECT_EQ(second[i], drawing.visual(96 + i % 8, 93 + i / 8) != kWhite) << i;
    }
    // A pattern byte with no point after it plots nothing.
    EXPECT_TRUE(Draw({0xF0, 0x00, 0xF9, 0x20, 0xFA, 0x00, 0xFF}).visualDrawn().empty());
}

TEST(PicturePen, TheColumnCutAtTheRightEdgeStillTakesItsTextureBit) {
    Drawing drawing = Draw({0xF0, 0x00, 0xF9, 0x37, 0xFA, 0x44, 159, 80, 0xFF});
    std::vector<bool> bits = ReferenceTexture(0x44, 120);
    Points expected;
    for (int i = 0; i < 120; ++i)
        if (bits[i] && i % 8 < 7) expected.insert({153 + i % 8, 73 + i / 8});
    EXPECT_EQ(expected, drawing.visualDrawn());
}

// A textured pen steps its texture only over the shape's pixels, so the
// two pixels of the version 3 size 1 circle take the first two bits.
TEST(PicturePen, Version3TexturedSize1CircleTakesTwoBits) {
    for (std::uint8_t pattern : {0x00, 0x02, 0x51, 0xEE}) {
        SCOPED_TRACE("pattern byte " + std::to_string(pattern));
        std::vector<bool> bits = ReferenceTexture(pattern, 2);
        Points expected;
        if (bits[0]) expected.insert({79, 80});
        if (bits[1]) expected.insert({80, 80});
        EXPECT_EQ(expected, Draw({0xF0, 0x00, 0xF9, 0x21, 0xFA, pattern, 80, 80, 0xFF}, 3).visualDrawn());
    }
}

}  // namespace
}  // namespace zemra
