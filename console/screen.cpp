/*
 * Draws text and filled rectangles, 240 pixels to a row, into one shared target: the screen, or a
 * page in memory given to DrawInto. The target holds until the next DrawInto, so a page is
 * composed between DrawInto(pixels) and DrawInto(nullptr); ShowComposedPage then copies it to the
 * screen whatever the target is. Text goes through DrawGlyph cell by cell, and rectangles as wide
 * as the screen through FillRows.
 */
#include "screen.h"

#include "font.h"
#include "hardware.h"

namespace preview {

namespace {

// Where the drawing functions draw: the screen, or a page composed off it.
uint16_t* gTarget = nullptr;

uint16_t* Target() { return gTarget ? gTarget : ScreenPixels(); }

// Fills whole screen rows with DMA channel 3, 32 bits at a time: clearing
// the screen pixel by pixel from code in ROM takes more than a frame.
void FillRows(int y, int rows, uint16_t colour) {
    // The DMA reads this word from memory for every word it writes; volatile keeps the store ahead
    // of the transfer's start. `rows` must be at least 1, as channel 3 takes a count of 0 for
    // 65536 words.
    static volatile uint32_t fill;
    fill = colour | (static_cast<uint32_t>(colour) << 16);
    *reinterpret_cast<volatile uint32_t*>(kDma3Source) = reinterpret_cast<uint32_t>(&fill);
    *reinterpret_cast<volatile uint32_t*>(kDma3Destination) = reinterpret_cast<uint32_t>(Target() + y * 240);
    *reinterpret_cast<volatile uint32_t*>(kDma3Control) = (rows * 240 / 2) | kDmaFixedSourceWords;
}

}  // namespace

// Nothing is clipped here: the rectangle must lie within the 240 x 160 target.
void FillRectangle(int x, int y, int width, int height, uint16_t colour) {
    if (x == 0 && width == 240) {
        FillRows(y, height, colour);
        return;
    }
    uint16_t* pixels = Target();
    for (int row = y; row < y + height; ++row) {
        uint16_t* to = pixels + row * 240 + x;
        for (int column = 0; column < width; ++column) to[column] = colour;
    }
}

void DrawInto(uint16_t* pixels) { gTarget = pixels; }

void ShowComposedPage(const uint16_t* pixels) {
    *reinterpret_cast<volatile uint32_t*>(kDma3Source) = reinterpret_cast<uint32_t>(pixels);
    *reinterpret_cast<volatile uint32_t*>(kDma3Destination) = reinterpret_cast<uint32_t>(ScreenPixels());
    *reinterpret_cast<volatile uint32_t*>(kDma3Control) = (240 * 160 / 2) | kDmaWords;
}

void ClearScreen() { FillRectangle(0, 0, 240, 160, kPaper); }

// Paints over the whole line, so the line's text has to be drawn afterwards.
void HighlightLine(int line) { FillRectangle(0, line * kCellHeight, 240, kCellHeight, kHighlight); }

static void DrawGlyph(int x, int y, uint8_t character, uint16_t ink, uint16_t paper, bool opaque) {
    const uint8_t* rows = GlyphRows(character);
    uint16_t* pixels = Target();
    for (int row = 0; row < kCellHeight; ++row) {
        uint16_t* to = pixels + (y + row) * 240 + x;
        const uint8_t bits = rows[row];
        for (int column = 0; column < kCellWidth; ++column) {
            // A glyph row holds five pixels, bit 4 leftmost; the sixth column stays unlit and
            // parts the characters.
            const bool lit = column < 5 && (bits & (0x10 >> column));
            if (lit) {
                to[column] = ink;
            } else if (opaque) {
                to[column] = paper;
            }
        }
    }
}

int DrawText(int column, int line, const char* text, uint16_t ink) {
    if (line < 0 || line >= kTextLines) return column;
    for (; *text && column < kTextColumns; ++text, ++column) {
        DrawGlyph(column * kCellWidth, line * kCellHeight, static_cast<uint8_t>(*text), ink, 0, false);
    }
    return column;
}

bool DrawTextIn(int column, int line, const char* text, int offset, int width, uint16_t ink) {
    text += offset;
    // Counts to width + 1 at most, enough to tell whether the text fits: with a width of 10, 11
    // remaining characters show as nine and the mark.
    int length = 0;
    while (length <= width && text[length]) ++length;
    if (length <= width) {
        DrawText(column, line, text, ink);
        return false;
    }
    for (int i = 0; i + 1 < width; ++i) {
        DrawGlyph((column + i) * kCellWidth, line * kCellHeight, static_cast<uint8_t>(text[i]), ink, 0, false);
    }
    DrawGlyph((column + width - 1) * kCellWidth, line * kCellHeight, static_cast<uint8_t>(kMoreMark), kDim, 0, false);
    return true;
}

void DrawTextAt(int x, int y, const char* text, uint16_t ink, uint16_t paper) {
    for (; *text && x + kCellWidth <= 240 && y + kCellHeight <= 160; ++text, x += kCellWidth) {
        DrawGlyph(x, y, static_cast<uint8_t>(*text), ink, paper, true);
    }
}

}  // namespace preview
