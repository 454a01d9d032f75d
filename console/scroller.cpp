/*
 * Moves a window of `width_` columns along a text, Tick counting `wait_` down between redraws.
 * Start draws nothing and keeps only the pointer, so the text must stay valid until Stop or the
 * next Start.
 */
#include "scroller.h"

#include "font.h"
#include "screen.h"

namespace preview {

void LineScroller::Start(int column, int line, int width, const char* text, uint16_t ink, uint16_t paper) {
    int length = 0;
    while (text[length]) ++length;
    text_ = length > width ? text : nullptr;
    column_ = column;
    line_ = line;
    width_ = width;
    // 30 characters in 20 columns give 10.
    lastOffset_ = length - width;
    offset_ = 0;
    wait_ = kHoldFrames;
    ink_ = ink;
    paper_ = paper;
}

void LineScroller::Tick() {
    if (!text_ || --wait_ > 0) return;
    if (offset_ == lastOffset_) {
        offset_ = 0;
        wait_ = kHoldFrames;
    } else {
        ++offset_;
        wait_ = offset_ == lastOffset_ ? kEndFrames : kStepFrames;
    }
    Draw();
}

void LineScroller::Draw() {
    // DrawTextIn leaves the background as it is, so the previous step's characters must be wiped
    // first.
    FillRectangle(column_ * kCellWidth, line_ * kCellHeight, width_ * kCellWidth, kCellHeight, paper_);
    DrawTextIn(column_, line_, text_, offset_, width_, ink_);
}

}  // namespace preview
