// The AGI picture format: a stream of commands (bytes 0xF0 and above), each
// followed by its arguments (bytes below 0xF0), drawn onto two 160 x 168
// screens at once: the visual screen that the player sees and the priority
// screen that the interpreter uses for depth and walls.
//
// Commands: 0xF0 c visual colour on, 0xF1 visual off, 0xF2 c priority
// colour on, 0xF3 priority off, 0xF4/0xF5 corner lines starting with a y or
// an x step, 0xF6 absolute lines, 0xF7 relative lines, 0xF8 fills, 0xF9 p
// pen settings, 0xFA plots with the pen, 0xFF end. A command reads argument
// bytes until the next byte of 0xF0 or above, which it leaves for the
// command loop; the loop skips any byte that is no command, as the
// interpreters do with stray argument bytes and the unused codes 0xFB to
// 0xFE. The one-argument commands (0xF0, 0xF2, 0xF9) take the next byte
// whatever it is.
//
// Coordinates are clipped as they are read: x to 0..159, y to 0..167, and a
// relative step that would leave the screen stops at its edge.
#include "picdraw/picdraw.h"

namespace zemra {

namespace {

constexpr int kMaxX = kPictureWidth - 1;
constexpr int kMaxY = kPictureHeight - 1;
constexpr int kPixelCount = kPictureWidth * kPictureHeight;

constexpr uint8_t kFirstCommand = 0xF0;
constexpr uint8_t kEndCode = 0xFF;

constexpr uint8_t kWhite = 15;  // the visual screen's background: what a fill may cover
constexpr uint8_t kRed = 4;     // the priority screen's background

// Pen settings (0xF9): bits 0-2 the size, bit 4 a square in place of a
// circle, bit 5 a textured (splatter) pen whose plots each carry a pattern
// number before their coordinates.
constexpr uint8_t kPenSizeMask = 0x07;
constexpr uint8_t kPenSquare = 0x10;
constexpr uint8_t kPenTextured = 0x20;

// The circle pens: a pen of size s covers s + 1 columns and 2s + 1 rows;
// one byte a row, its top bit the leftmost column. The interpreters keep
// each row as a 16-bit mask in half pixels (in their data file AGIDATA.OVL)
// and plot the pixels of its even bits from the top; these are those
// pixels, alike in both generations but for size 1.
const uint8_t kCircleRows[] = {
    0x80,                                                                    // size 0
    0xC0, 0xC0, 0xC0,                                                        // size 1
    0x40, 0xE0, 0xE0, 0xE0, 0x40,                                            // size 2
    0x60, 0x60, 0xF0, 0xF0, 0xF0, 0x60, 0x60,                                // size 3
    0x20, 0x70, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0x70, 0x20,                    // size 4
    0x30, 0x78, 0x78, 0x78, 0xFC, 0xFC, 0xFC, 0x78, 0x78, 0x78, 0x30,        // size 5
    0x38, 0x7C, 0x7C, 0x7C, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0x7C, 0x7C, 0x7C,  // size 6
    0x38,                                                                    //
    0x18, 0x3C, 0x7E, 0x7E, 0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7E, 0x7E,  // size 7
    0x7E, 0x3C, 0x18,                                                        //
};
// Start of each size's rows in kCircleRows: s * s.
const uint8_t kCircleStart[8] = {0, 1, 4, 9, 16, 25, 36, 49};
// Size 1 of the version 3 interpreters (3.002.102 and 3.002.149): their
// table gives its top and bottom rows the mask 0x4000, a single half pixel
// that no plotted pixel samples, so only the middle row is drawn. The
// version 2 interpreters (2.440 to 2.936) give all three rows 0xE000.
const uint8_t kVersion3Size1Rows[3] = {0x00, 0xC0, 0x00};

// The texture of the splatter pen: a ring of 255 bits, read from the top
// bit of the first byte; each pixel of the pen's shape takes the next bit
// and is drawn when it is 1. The interpreters produce the same bits with an
// 8-bit shift register (taps 0xB8, a pixel drawn when its low two bits are
// 2); a plot starts at the bit where the register holds 2n + 1 for its
// pattern number n, given by kTextureStart.
const uint8_t kTextureBits[32] = {
    0x20, 0x94, 0x02, 0x24, 0x90, 0x82, 0xA4, 0xA2, 0x82, 0x09, 0x0A, 0x22, 0x12, 0x10, 0x42, 0x14,
    0x91, 0x4A, 0x91, 0x11, 0x08, 0x12, 0x25, 0x10, 0x22, 0xA8, 0x14, 0x24, 0x00, 0x50, 0x24, 0x04,
};
constexpr int kTextureLength = 255;
// Pattern numbers are the pattern byte shifted right once; bytes below 0xF0
// give 0 to 119.
const uint8_t kTextureStart[120] = {
    0,   24,  48,  196, 220, 101, 235, 72,  96,  189, 137, 4,   10,  244, 125, 109, 133, 176, 142, 149,
    31,  34,  13,  223, 42,  120, 213, 115, 28,  180, 64,  161, 185, 60,  202, 88,  146, 52,  204, 206,
    215, 66,  144, 15,  139, 127, 50,  237, 92,  157, 200, 153, 173, 78,  86,  166, 247, 104, 183, 37,
    130, 55,  58,  81,  105, 38,  56,  82,  158, 154, 79,  167, 67,  16,  128, 238, 61,  89,  53,  207,
    121, 116, 181, 162, 177, 150, 35,  224, 190, 5,   245, 110, 25,  197, 102, 73,  240, 209, 84,  169,
    112, 75,  164, 226, 230, 229, 171, 228, 210, 170, 76,  227, 6,   111, 198, 74,  117, 163, 151, 225,
};

struct Reader {
    Reader(const uint8_t* bytes, size_t size) : data(bytes), length(bytes ? size : 0) {}
    const uint8_t* data;
    size_t length;
    size_t position = 0;

    bool atEnd() const { return position >= length; }

    // The next byte, or the end code once the stream is used up, so that a
    // cut stream ends like a finished one.
    uint8_t next() { return position < length ? data[position++] : kEndCode; }

    // Takes the next byte when it is an argument (below 0xF0); leaves a
    // command, and the end of the stream, for the command loop.
    bool argument(int& value) {
        if (position >= length || data[position] >= kFirstCommand) return false;
        value = data[position++];
        return true;
    }
};

// A picture starts with both screens off and a circle pen of size 0.
struct DrawState {
    explicit DrawState(PictureCanvas& target) : canvas(target) {}
    PictureCanvas& canvas;
    bool visualOn = false;
    bool priorityOn = false;
    uint8_t visualColour = kWhite;
    uint8_t priorityColour = kRed;
    uint8_t pen = 0;
    bool version3Pens = false;
};

int ClampInt(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

bool ReadX(Reader& reader, int& x) {
    if (!reader.argument(x)) return false;
    if (x > kMaxX) x = kMaxX;
    return true;
}

bool ReadY(Reader& reader, int& y) {
    if (!reader.argument(y)) return false;
    if (y > kMaxY) y = kMaxY;
    return true;
}

bool ReadPoint(Reader& reader, int& x, int& y) { return ReadX(reader, x) && ReadY(reader, y); }

void PaintAt(DrawState& state, int at) {
    if (state.visualOn) state.canvas.visual[at] = state.visualColour;
    if (state.priorityOn) state.canvas.priority[at] = state.priorityColour;
}

// Callers pass coordinates inside the screen.
void PutPixel(DrawState& state, int x, int y) { PaintAt(state, y * kPictureWidth + x); }

// The interpreters' line: from (x1, y1) along the longer axis one pixel a
// step, the other coordinate the exact one rounded to the nearest pixel, a
// tie going away from the start. The error term starts at half the longer
// distance, which is that rounding without fractions or division.
void DrawLine(DrawState& state, int x1, int y1, int x2, int y2) {
    int deltaX = x2 - x1, deltaY = y2 - y1;
    const int stepX = deltaX < 0 ? -1 : 1, stepY = deltaY < 0 ? -1 : 1;
    if (deltaX < 0) deltaX = -deltaX;
    if (deltaY < 0) deltaY = -deltaY;
    const int steps = deltaX > deltaY ? deltaX : deltaY;
    int errorX = deltaX > deltaY ? 0 : steps >> 1;
    int errorY = deltaX > deltaY ? steps >> 1 : 0;
    int x = x1, y = y1;
    PutPixel(state, x, y);
    for (int i = 0; i < steps; ++i) {
        errorX += deltaX;
        if (errorX >= steps) {
            errorX -= steps;
            x += stepX;
        }
        errorY += deltaY;
        if (errorY >= steps) {
            errorY -= steps;
            y += stepY;
        }
        PutPixel(state, x, y);
    }
}

// 0xF6: a start point, then each further point joined to the one before.
void DrawAbsoluteLines(DrawState& state, Reader& reader) {
    int x1, y1, x2, y2;
    if (!ReadPoint(reader, x1, y1)) return;
    PutPixel(state, x1, y1);
    while (ReadPoint(reader, x2, y2)) {
        DrawLine(state, x1, y1, x2, y2);
        x1 = x2;
        y1 = y2;
    }
}

// 0xF7: a start point, then one byte a step: the high nibble the x step,
// the low nibble the y step, each a sign bit (8) over a distance of 0 to 7.
void DrawRelativeLines(DrawState& state, Reader& reader) {
    int x1, y1, step;
    if (!ReadPoint(reader, x1, y1)) return;
    PutPixel(state, x1, y1);
    while (reader.argument(step)) {
        const int dx = (step & 0x80) ? -((step >> 4) & 0x07) : (step >> 4) & 0x07;
        const int dy = (step & 0x08) ? -(step & 0x07) : step & 0x07;
        const int x2 = ClampInt(x1 + dx, 0, kMaxX), y2 = ClampInt(y1 + dy, 0, kMaxY);
        DrawLine(state, x1, y1, x2, y2);
        x1 = x2;
        y1 = y2;
    }
}

// 0xF4 (first step along y) and 0xF5 (first step along x): a start point,
// then single coordinates, each a horizontal or vertical line to it, the
// axis alternating.
void DrawCornerLines(DrawState& state, Reader& reader, bool yFirst) {
    int x, y, to;
    if (!ReadPoint(reader, x, y)) return;
    PutPixel(state, x, y);
    bool alongY = yFirst;
    while (alongY ? ReadY(reader, to) : ReadX(reader, to)) {
        if (alongY) {
            DrawLine(state, x, y, x, to);
            y = to;
        } else {
            DrawLine(state, x, y, to, y);
            x = to;
        }
        alongY = !alongY;
    }
}

// What a fill may cover, as the interpreters decide it: with the visual
// screen on, white pixels of the visual screen, unless the colour is white
// itself (a fill that changes nothing could never mark its progress); with
// only the priority screen on, red pixels of the priority screen, unless
// the colour is red; with neither, nothing.
// Painting a pixel makes it no longer fillable, so the painted pixels mark
// the fill's progress.
struct Fill {
    // Members set one by one: a braced start would zero the padding, which
    // compilers do with a call to memset that the console lacks.
    explicit Fill(DrawState& drawing) : state(drawing), queue(drawing.canvas.fillQueue) {}

    DrawState& state;
    const uint8_t* screen = nullptr;  // the screen that decides, or null for a fill that does nothing
    uint8_t background = 0;           // its colour where the fill may go
    uint16_t* queue;
    int tail = 0;

    bool fillable(int at) const { return screen[at] == background; }

    // Queue entries hold the row in the high byte and x in the low byte,
    // which spares the console a division to split a pixel index.
    void paintAndQueue(int x, int row) {
        PaintAt(state, row * kPictureWidth + x);
        queue[tail++] = static_cast<uint16_t>((row << 8) | x);
    }
};

Fill StartFill(DrawState& state) {
    PictureCanvas& canvas = state.canvas;
    Fill fill(state);
    if (state.visualOn) {
        if (state.visualColour != kWhite) fill.screen = canvas.visual, fill.background = kWhite;
    } else if (state.priorityOn && state.priorityColour != kRed) {
        fill.screen = canvas.priority, fill.background = kRed;
    }
    return fill;
}

// Queues the first pixel of every fillable run of `row` between left and right.
void QueueRuns(Fill& fill, int row, int left, int right) {
    const int rowStart = row * kPictureWidth;
    bool inRun = false;
    for (int x = left; x <= right; ++x) {
        if (!fill.fillable(rowStart + x)) {
            inRun = false;
        } else if (!inRun) {
            inRun = true;
            fill.paintAndQueue(x, row);
        }
    }
}

// A flood fill of the 4-connected area around (x, y), span by span. Every
// queued pixel is painted as it is queued, so no pixel is queued twice and
// the queue of one entry a pixel can never overflow.
void FloodFill(DrawState& state, int x, int y) {
    Fill fill = StartFill(state);
    if (fill.screen == nullptr || !fill.fillable(y * kPictureWidth + x)) return;
    fill.paintAndQueue(x, y);
    for (int head = 0; head < fill.tail; ++head) {
        const int row = fill.queue[head] >> 8;
        const int rowStart = row * kPictureWidth;
        int left = fill.queue[head] & 0xFF, right = left;
        while (left > 0 && fill.fillable(rowStart + left - 1)) PaintAt(state, rowStart + --left);
        while (right < kMaxX && fill.fillable(rowStart + right + 1)) PaintAt(state, rowStart + ++right);
        if (row > 0) QueueRuns(fill, row - 1, left, right);
        if (row < kMaxY) QueueRuns(fill, row + 1, left, right);
    }
}

// 0xF8: one fill at each point.
void DrawFills(DrawState& state, Reader& reader) {
    int x, y;
    while (ReadPoint(reader, x, y)) FloodFill(state, x, y);
}

bool TextureBit(int bit) { return (kTextureBits[bit >> 3] >> (7 - (bit & 7))) & 1; }

// One plot of the pen centred on (x, y): the shape's top left corner is
// x - ceil(s / 2), y - s, moved inwards where the shape would leave the
// screen. The interpreters move it in only as far as x = 160 - s, so at the
// right edge a pen of size 2 or more has its last column beyond the screen;
// that column is not drawn, though a textured pen still takes its bits.
void PlotPen(DrawState& state, int x, int y, int pattern) {
    const int size = state.pen & kPenSizeMask;
    const int left = ClampInt(2 * x - size, 0, 2 * kPictureWidth - 2 * size) >> 1;
    const int top = ClampInt(y - size, 0, kMaxY - 2 * size);
    const bool square = (state.pen & kPenSquare) != 0;
    const bool textured = (state.pen & kPenTextured) != 0;
    int bit = kTextureStart[pattern];
    const uint8_t* rows = size == 1 && state.version3Pens ? kVersion3Size1Rows : kCircleRows + kCircleStart[size];
    for (int row = 0; row <= 2 * size; ++row) {
        for (int column = 0; column <= size; ++column) {
            if (!square && !((rows[row] << column) & 0x80)) continue;
            bool draw = true;
            if (textured) {
                draw = TextureBit(bit);
                if (++bit == kTextureLength) bit = 0;
            }
            if (draw && left + column <= kMaxX) PutPixel(state, left + column, top + row);
        }
    }
}

// 0xFA: plots, each its pattern byte when the pen is textured, then x, y.
void DrawPlots(DrawState& state, Reader& reader) {
    int pattern = 0, x, y;
    for (;;) {
        if (state.pen & kPenTextured) {
            if (!reader.argument(pattern)) return;
            pattern >>= 1;
        }
        if (!ReadPoint(reader, x, y)) return;
        PlotPen(state, x, y, pattern);
    }
}

// Plain stores, so that the compiler has no call to make for them.
void ClearScreens(PictureCanvas& canvas) {
    volatile uint8_t* visual = canvas.visual;
    volatile uint8_t* priority = canvas.priority;
    for (int i = 0; i < kPixelCount; ++i) {
        visual[i] = kWhite;
        priority[i] = kRed;
    }
}

// Filled field by field: a braced result would have its padding zeroed,
// which compilers do with a call to memset that the console lacks.
PictureDrawResult DrawResult(size_t end, bool endCodeFound) {
    PictureDrawResult result;
    result.end = end;
    result.endCodeFound = endCodeFound;
    return result;
}

}  // namespace

PictureDrawResult DrawPicture(const uint8_t* data, size_t length, int interpreterMajor, PictureCanvas& canvas) {
    ClearScreens(canvas);
    Reader reader(data, length);
    DrawState state(canvas);
    state.version3Pens = interpreterMajor == 3;
    while (!reader.atEnd()) {
        switch (reader.next()) {
            case 0xF0:
                state.visualColour = reader.next() & 0x0F;
                state.visualOn = true;
                break;
            case 0xF1:
                state.visualOn = false;
                break;
            case 0xF2:
                state.priorityColour = reader.next() & 0x0F;
                state.priorityOn = true;
                break;
            case 0xF3:
                state.priorityOn = false;
                break;
            case 0xF4:
                DrawCornerLines(state, reader, true);
                break;
            case 0xF5:
                DrawCornerLines(state, reader, false);
                break;
            case 0xF6:
                DrawAbsoluteLines(state, reader);
                break;
            case 0xF7:
                DrawRelativeLines(state, reader);
                break;
            case 0xF8:
                DrawFills(state, reader);
                break;
            case 0xF9:
                state.pen = reader.next();
                break;
            case 0xFA:
                DrawPlots(state, reader);
                break;
            case kEndCode:
                return DrawResult(reader.position, true);
            default:
                break;  // no command: skipped
        }
    }
    return DrawResult(reader.position, false);
}

}  // namespace zemra
