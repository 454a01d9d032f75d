// The forms at other DPIs than their own 96: lengths, whole layouts and
// text widths, as the Windows front end scales them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addgame/addgame.h"
#include "mainwindow/formmain.h"
#include "platform/docking.h"
#include "platform/scaling.h"

namespace zemra {
namespace {

// 96 is the form's own DPI, so it gives a factor of exactly 1; the others give 1.25, 1.5, 1.75 and
// 2. None is below 96, and the round trip below needs that: at 72, lengths 2 and 3 both become 2
// pixels, so no way back could tell them apart.
const std::vector<int> kDpis = {96, 120, 144, 168, 192};

TEST(Scaling, LengthsRoundToTheNearestPixel) {
    struct Case {
        int length, dpi, scaled;
    };
    const std::vector<Case> cases = {
        {536, 96, 536}, {536, 120, 670}, {536, 144, 804}, {344, 120, 430}, {13, 120, 16},  // 16.25
        {2, 120, 3},                                                                       // 2.5 goes up
        {21, 144, 32},                                                                     // 31.5 goes up
        {-11, 144, -17},                                                                   // and away from 0
        {0, 144, 0},     {11, 72, 8},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaleLength(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi;
    // The arguments are the height, the DPI it was made for and the DPI wanted. -11 times 1.5 is
    // -16.5, which goes away from 0 to -17; the next case shrinks, -15 times 0.8.
    EXPECT_EQ(ScaleFontHeight(-11, 96, 144), -17);
    EXPECT_EQ(ScaleFontHeight(-15, 120, 96), -12);
    EXPECT_EQ(ScaleFontHeight(-12, 96, 96), -12);
}

TEST(Scaling, AWindowsSizeSurvivesTheWayToTheScreenAndBack) {
    // WM_SIZE gives the client area in pixels; the window keeps it in the
    // form's. A size that drifted by a pixel at each change would wander.
    for (int dpi : kDpis)
        for (int length = 0; length <= 2000; ++length)
            ASSERT_EQ(UnscaleLength(ScaleLength(length, dpi), dpi), length) << length << " at " << dpi;
}

TEST(Scaling, TextIsNeverCutByTheWayBackToTheForm) {
    for (int dpi : kDpis)
        for (int pixels = 0; pixels <= 1000; ++pixels) {
            // The length must be rounded up: 101 pixels at 120 are 80.8, and 80 would scale back
            // to only 100.
            int inForm = TextLengthInForm(pixels, dpi);
            ASSERT_GE(ScaleLength(inForm, dpi), pixels) << pixels << " at " << dpi;
            // One unit less may come out at most one pixel above the text. The exact cases after
            // the loop are stricter.
            ASSERT_LE(ScaleLength(inForm - 1, dpi), pixels + 1) << "no more than needed: " << pixels << " at " << dpi;
        }
    EXPECT_EQ(TextLengthInForm(100, 120), 80);
    // The margin counts in the form's units and is added after the rounding up.
    EXPECT_EQ(TextLengthInForm(101, 120, 2), 83) << "80.8 is 81, and the margin";
}

// Every control of a form where the docking puts it, in the window's
// coordinates, with its name.
struct Placed {
    std::string name;
    Rect rect;
};

// Appends to `out` without clearing it, each parent before its children, and lays the children out
// within their parent's rectangle.
void Place(const std::vector<ControlSpec>& controls, const Rect& area, std::vector<Placed>& out) {
    std::vector<DockedChild> docked;
    // Undocked controls go in too, so that `places[i]` belongs to `controls[i]`; their place is
    // then replaced by their own geometry, moved by the area's corner.
    for (const ControlSpec& control : controls) docked.push_back({control.dock, control.extent});
    std::vector<Rect> places = LayOutDocked(docked, area);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlSpec& control = controls[i];
        Rect rect = places[i];
        if (control.dock == Dock::None)
            rect = {area.x + control.geometry.x, area.y + control.geometry.y, control.geometry.width,
                    control.geometry.height};
        out.push_back({control.name, rect});
        Place(control.children, rect, out);
    }
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x 10 and one starting there are apart.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Shared edges count as inside, so a control that fills its area passes.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

TEST(Scaling, AScaledFormKeepsItsControlsApartAndTouchingWhereTheyWere) {
    for (const FormSpec& form : {TFormMain::Layout(), TFormAddGame::Layout()}) {
        const Rect client{0, 0, form.clientWidth, form.clientHeight};
        std::vector<Placed> designed;
        // The docking runs once, in the form's units; each DPI below scales these finished
        // rectangles and does not dock again.
        Place(form.controls, client, designed);
        for (int dpi : kDpis) {
            const Rect scaledClient = ScaleRect(client, dpi);
            EXPECT_EQ(scaledClient.width, ScaleLength(form.clientWidth, dpi));
            for (std::size_t i = 0; i < designed.size(); ++i) {
                const Placed& a = designed[i];
                Rect scaledA = ScaleRect(a.rect, dpi);
                // A control that already reaches past the client area in the design is not held to
                // it when scaled.
                if (Inside(a.rect, client)) {
                    EXPECT_TRUE(Inside(scaledA, scaledClient)) << form.name << " " << a.name << " at " << dpi;
                }
                // Each pair is compared once. Parents and their children are among the pairs, and
                // must go on overlapping if they did.
                for (std::size_t j = i + 1; j < designed.size(); ++j) {
                    const Placed& b = designed[j];
                    Rect scaledB = ScaleRect(b.rect, dpi);
                    EXPECT_EQ(Overlap(a.rect, b.rect), Overlap(scaledA, scaledB))
                        << form.name << " " << a.name << "/" << b.name << " at " << dpi;
                    // Neighbours that meet in the form meet on the screen: no
                    // seam of the background shows between them.
                    if (a.rect.x + a.rect.width == b.rect.x) {
                        // This holds only if the edges are scaled, not the position and width
                        // apart. At 120, x 2 and width 2 each become 3 and would end at 6, while a
                        // neighbour at 4 starts at 5.
                        EXPECT_EQ(scaledA.x + scaledA.width, scaledB.x) << a.name << "|" << b.name;
                    }
                    if (a.rect.y + a.rect.height == b.rect.y) {
                        EXPECT_EQ(scaledA.y + scaledA.height, scaledB.y) << a.name << "/" << b.name;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace zemra
