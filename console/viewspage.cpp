// The views page: a view's cels one at a time, loop by loop, drawn by the
// view decoder the host tools share, composed off the screen and then shown
// whole, so that the page before stays until the new one replaces it.
#include "celview.h"
#include "font.h"
#include "hardware.h"
#include "pages.h"
#include "probe.h"
#include "screen.h"
#include "textbuilder.h"
#include "viewdraw/viewdraw.h"
#include "viewrule.h"

namespace preview {
namespace {

// The page being composed.
uint16_t gComposed[ZEMRA_SCREEN_WIDTH * ZEMRA_SCREEN_HEIGHT] __attribute__((section(".ewram")));

// The low 16 bits of `sub` hold the loop in the low byte and the cel from bit kViewCelShift up.
// WithCel replaces both and keeps bits 16 and up; it does not mask its arguments, so a loop or cel
// above 255 would spill into its neighbours.
int Loop(int sub) { return sub & 0xFF; }
int Cel(int sub) { return (sub >> kViewCelShift) & 0xFF; }
int WithCel(int sub, int loop, int cel) { return (sub & ~0xFFFF) | loop | (cel << kViewCelShift); }

// The view's frame: its widest and its tallest cel.
void MeasureFrame(const Record& view, int& width, int& height) {
    // Set before any read, so a view whose header faults yields a 0 x 0 frame.
    width = 0;
    height = 0;
    zemra::ViewHeader header;
    if (zemra::ReadViewHeader(view.data, view.length, header) != zemra::ViewFault::kNone) return;
    for (int loop = 0; loop < header.loopCount; ++loop) {
        int cels = 0;
        zemra::CountCels(view.data, view.length, loop, cels);
        for (int cel = 0; cel < cels; ++cel) {
            zemra::ViewCel info;
            // A faulty cel is left out, and the others still set the frame.
            if (zemra::ReadCel(view.data, view.length, loop, cel, info) != zemra::ViewFault::kNone) continue;
            // Width and height are taken separately: cels of 10 x 40 and 30 x 20 give a frame of
            // 30 x 40, which neither of them fills.
            if (info.width > width) width = info.width;
            if (info.height > height) height = info.height;
        }
    }
}

// The description from text line `firstLine` on, in at most `lines` lines
// (viewrule.h).
void DrawDescription(const char* text, int length, int firstLine, int lines) {
    int start = 0;
    for (int line = 0; line < lines && start < length; ++line) {
        const bool last = line + 1 == lines;
        // The last line gets one character more than it can hold when the text goes on, so that
        // DrawTextIn is handed a text too long for its columns. `shown` has room for that
        // character and the terminator.
        const int end = last ? (length - start > kTextColumns ? start + kTextColumns + 1 : length)
                             : DescriptionLineEnd(text, length, start);
        Text<kTextColumns + 2> shown;
        // The cast keeps bytes from 0x80 up from comparing as negative and turning into spaces.
        for (int i = start; i < end; ++i) shown.AddChar(static_cast<uint8_t>(text[i]) < ' ' ? ' ' : text[i]);
        DrawTextIn(0, firstLine + line, shown.text(), 0, kTextColumns, kInk);
        start = DescriptionNextStart(text, length, end);
    }
}

}  // namespace

Record Pages::ViewRecord(int number) const {
    return ResourceRecord(ReadAlignedWord(game().section[kViewDir] + 4 * number));
}

// Finds the next present view in the direction of `step`, wrapping round the 256 directory slots;
// a zero word marks an absent one. Adding 256 keeps the sum positive: from 0 with step -1 it gives
// 255. The last try is `from` itself, so a lone view leads back to itself, and -1 means that the
// directory has none.
int Pages::StepView(int from, int step) const {
    const uint32_t table = game().section[kViewDir];
    int number = from;
    for (int tries = 0; tries < 256; ++tries) {
        number = (number + step + 256) & 255;
        if (ReadAlignedWord(table + 4 * number) != 0) return number;
    }
    return -1;
}

void Pages::DrawViews() {
    DrawInto(gComposed);
    FillRectangle(0, 0, ZEMRA_SCREEN_WIDTH, ZEMRA_SCREEN_HEIGHT, kPaper);
    const int column = DrawText(0, 0, "Views");
    DrawText(column + 1, 0, NameOf(game()), kDim);
    if (item_ < 0) {
        DrawText(0, 2, "This game has no views.");
        DrawText(0, kTextLines - 1, "B: back", kDim);
    } else {
        DrawView();
    }
    DrawInto(nullptr);
    ShowComposedPage(gComposed);
}

void Pages::DrawView() {
    const Record view = ViewRecord(item_);
    zemra::ViewHeader header;
    zemra::ViewFault fault = zemra::ReadViewHeader(view.data, view.length, header);
    const char* description = nullptr;
    size_t descriptionLength = 0;
    // Kept apart from `fault`, so that a bad description does not stop the cel from being drawn.
    const zemra::ViewFault textFault = zemra::ReadDescription(view.data, view.length, description, descriptionLength);
    const int loop = Loop(sub_), cel = Cel(sub_);
    int cels = 0;
    if (fault == zemra::ViewFault::kNone && header.loopCount > 0) fault = zemra::CountCels(view.data, view.length, loop, cels);
    Text<48> where;
    where.Add("View ").AddDecimal(item_);
    if (header.loopCount == 0) {
        where.Add("  no loops");
    } else {
        where.Add("  loop ").AddDecimal(loop).Add(" of ").AddDecimal(header.loopCount);
        if (cels == 0)
            where.Add("  no cels");
        else
            where.Add("  cel ").AddDecimal(cel).Add(" of ").AddDecimal(cels);
    }
    DrawText(0, 1, where.text());
    zemra::ViewCel info;
    if (fault == zemra::ViewFault::kNone && cels > 0) fault = zemra::ReadCel(view.data, view.length, loop, cel, info);
    // `info` is filled only when this holds; the code below reads it under no other condition.
    const bool drawable = fault == zemra::ViewFault::kNone && cels > 0;
    const bool hasText = description && descriptionLength > 0;
    const bool wholeText = hasText && sub_ & kViewWholeText;
    if (drawable) {
        int frameWidth, frameHeight;
        MeasureFrame(view, frameWidth, frameHeight);
        const ZemraViewBox box = PlaceViewFrame(frameWidth, frameHeight, hasText);
        // Painted also under the whole text, which covers it, so that the
        // page tells a damaged cel either way.
        fault = PaintCel(gComposed, view.data, view.length, info, box);
        // Clears from the area's top to the box's bottom. With a description the area is 90 rows,
        // so a box 80 rows tall starts at row 35 and 85 rows are cleared, 30 to 114.
        if (wholeText) FillRectangle(0, ZEMRA_VIEW_AREA_TOP, ZEMRA_SCREEN_WIDTH, box.top + box.height - ZEMRA_VIEW_AREA_TOP, kPaper);
    }
    // A fault of the header, loop or cel goes before one of the description, as only one is shown.
    if (fault == zemra::ViewFault::kNone) fault = textFault;
    // Set or cleared anew at each drawing, so the flag speaks for the cel now on the page.
    sub_ = fault == zemra::ViewFault::kNone ? sub_ & ~kViewDamaged : sub_ | kViewDamaged;
    if (fault != zemra::ViewFault::kNone) {
        DrawText(0, 2, zemra::DescribeViewFault(fault), kWarn);
    } else if (drawable) {
        Text<48> size;
        size.AddDecimal(info.width).Add(" x ").AddDecimal(info.height);
        if (info.mirrored) size.Add("  mirrored");
        if (sub_ & kViewAnimating) size.Add("  animating");
        DrawText(0, 2, size.text(), kDim);
    }
    if (wholeText)
        DrawDescription(description, static_cast<int>(descriptionLength), 3,
                        ZEMRA_DESCRIPTION_LINE + ZEMRA_DESCRIPTION_LINES - 3);
    else if (hasText)
        DrawDescription(description, static_cast<int>(descriptionLength), ZEMRA_DESCRIPTION_LINE,
                        ZEMRA_DESCRIPTION_LINES);
    DrawText(0, kTextLines - 2, "L/R: view  Up/Dn: loop  Lt/Rt: cel", kDim);
    const char* keys = wholeText ? "A: animate  Select: cel  B: back"
                       : hasText ? "A: animate  Select: text  B: back"
                                 : "A: animate  B: back";
    DrawText(0, kTextLines - 1, keys, kDim);
}

void Pages::PressViews(uint16_t keys) {
    // Tested before `item_`, so that B also leaves the page of a game without views.
    if (keys & kKeyB) {
        BackToGame();
        Show();
        return;
    }
    if (item_ < 0) return;
    const Record view = ViewRecord(item_);
    zemra::ViewHeader header;
    zemra::ReadViewHeader(view.data, view.length, header);
    const int loop = Loop(sub_), cel = Cel(sub_);
    int cels = 0;
    zemra::CountCels(view.data, view.length, loop, cels);
    if (keys & (kKeyR | kKeyL)) {
        item_ = StepView(item_, keys & kKeyR ? 1 : -1);
        // Back to loop 0 and cel 0 with the whole text off; only the animation carries over to the
        // new view.
        sub_ &= kViewAnimating;
    } else if (keys & kKeyDown && loop + 1 < header.loopCount) {
        sub_ = WithCel(sub_, loop + 1, 0);
    } else if (keys & kKeyUp && loop > 0) {
        sub_ = WithCel(sub_, loop - 1, 0);
    } else if (keys & kKeyRight && cel + 1 < cels) {
        sub_ = WithCel(sub_, loop, cel + 1);
    } else if (keys & kKeyLeft && cel > 0) {
        sub_ = WithCel(sub_, loop, cel - 1);
    } else if (keys & kKeyA) {
        sub_ ^= kViewAnimating;
        animationFrames_ = 0;
    } else if (keys & kKeySelect && header.descriptionOffset != 0) {
        sub_ ^= kViewWholeText;
    } else {
        // Nothing changed, so the page is not drawn again.
        return;
    }
    Show();
}

void Pages::TickViews() {
    if (page_ != kPageViews || item_ < 0 || !(sub_ & kViewAnimating)) return;
    if (++animationFrames_ < ZEMRA_VIEW_ANIMATION_FRAMES) return;
    // Restarted before the cel count is looked at, so a loop with fewer than two cels is looked at
    // again only after a full interval.
    animationFrames_ = 0;
    const Record view = ViewRecord(item_);
    int cels = 0;
    zemra::CountCels(view.data, view.length, Loop(sub_), cels);
    if (cels < 2) return;
    // Wraps within the loop: after cel 3 of 4 comes (3 + 1) % 4 = 0.
    sub_ = WithCel(sub_, Loop(sub_), (Cel(sub_) + 1) % cels);
    Show();
}

}  // namespace preview
