// The selected line's text, when it is longer than its place, scrolls
// through that place so that all of it can be read: it stands at its start
// for a while, moves on a character a step until its end shows, stands
// there, and starts again. The frame loop drives it; it redraws only its
// own place, and is no new page.
#pragma once

#include <stdint.h>

namespace preview {

class LineScroller {
public:
    static constexpr int kHoldFrames = 45;  // at the start, before the first step
    static constexpr int kStepFrames = 6;   // between steps
    static constexpr int kEndFrames = 60;   // with the end shown

    void Stop() { text_ = nullptr; }
    // `text` fills `width` columns from `column` of `line`, on `paper`.
    void Start(int column, int line, int width, const char* text, uint16_t ink, uint16_t paper);
    // Once a frame.
    void Tick();

private:
    void Draw();

    const char* text_ = nullptr;
    int column_ = 0;
    int line_ = 0;
    int width_ = 0;
    int lastOffset_ = 0;  // the offset that shows the text's end
    int offset_ = 0;
    int wait_ = 0;
    uint16_t ink_ = 0;
    uint16_t paper_ = 0;
};

}  // namespace preview
