// How the preview program's views page shows a view's cels on the 240 x 160
// screen. Plain C, shared by the program and by the host tools that compare
// its screen with the host's view decoder.
//
// The frame: every cel of a view is placed in one frame as wide as its
// widest cel and as tall as its tallest (at most the AGI screen's 160 x 168:
// larger cels are cut there), at the frame's bottom-left corner, as the
// interpreter places an object by its bottom-left corner, so that stepping
// or animating the cels of a loop keeps their feet in place.
//
// The box: the frame is shown in a box of screen pixels centred in the cel
// area, which takes the rows from ZEMRA_VIEW_AREA_TOP down to the
// description's lines (or to the key hints, for a view without a
// description). Each cel pixel is z screen rows tall and one and a half times
// z columns wide, as AGI's pixels are wider than tall, for the largest whole
// zoom z up to ZEMRA_VIEW_MAX_ZOOM at which the box fits the area; a frame
// too large for zoom 1 is squeezed into the area in the dimension that does
// not fit. Screen pixel (x, y) of the box shows frame pixel
// ((x - left) * frameWidth / width, (y - top) * frameHeight / height).
//
// Colours: a cel pixel of the cel's transparent colour shows the checker,
// squares of 4 x 4 screen pixels in two dark blues that are no EGA colour,
// so that transparency is told from black and from the page; the frame
// outside the cel, and the area outside the box, show the page's colour.
#ifndef ZEMRA_CONSOLE_VIEWRULE_H
#define ZEMRA_CONSOLE_VIEWRULE_H

#include <stdint.h>

#include "screenrule.h"

#define ZEMRA_VIEW_AREA_TOP 30
#define ZEMRA_VIEW_MAX_ZOOM 8
#define ZEMRA_CEL_GRID_WIDTH 160  /* the largest cel shown whole: the AGI screen */
#define ZEMRA_CEL_GRID_HEIGHT 168
#define ZEMRA_DESCRIPTION_LINE 12 /* the text line of the description's first line */
#define ZEMRA_DESCRIPTION_LINES 2
#define ZEMRA_VIEW_PAPER ZEMRA_RGB15(0, 0, 10) /* the page's colour */
#define ZEMRA_CHECKER_DARK ZEMRA_RGB15(3, 3, 12)
#define ZEMRA_CHECKER_LIGHT ZEMRA_RGB15(6, 6, 16)

/* The rows of the cel area: above the description when there is one. */
static inline int ViewAreaHeight(int hasDescription) {
    return (hasDescription ? ZEMRA_DESCRIPTION_LINE * 10 : 140) - ZEMRA_VIEW_AREA_TOP;
}

struct ZemraViewBox {
    int left, top, width, height;     /* on the screen */
    int frameWidth, frameHeight;      /* in cel pixels */
};

static inline struct ZemraViewBox PlaceViewFrame(int frameWidth, int frameHeight, int hasDescription) {
    struct ZemraViewBox box;
    const int areaHeight = ViewAreaHeight(hasDescription);
    int zoom = ZEMRA_VIEW_MAX_ZOOM;
    if (frameWidth > ZEMRA_CEL_GRID_WIDTH) frameWidth = ZEMRA_CEL_GRID_WIDTH;
    if (frameHeight > ZEMRA_CEL_GRID_HEIGHT) frameHeight = ZEMRA_CEL_GRID_HEIGHT;
    if (frameHeight > 0 && areaHeight / frameHeight < zoom) zoom = areaHeight / frameHeight;
    if (frameWidth > 0 && 2 * ZEMRA_SCREEN_WIDTH / (3 * frameWidth) < zoom)
        zoom = 2 * ZEMRA_SCREEN_WIDTH / (3 * frameWidth);
    box.frameWidth = frameWidth;
    box.frameHeight = frameHeight;
    box.width = (3 * frameWidth * (zoom ? zoom : 1) + 1) / 2;
    box.height = frameHeight * (zoom ? zoom : 1);
    if (box.width > ZEMRA_SCREEN_WIDTH) box.width = ZEMRA_SCREEN_WIDTH;
    if (box.height > areaHeight) box.height = areaHeight;
    box.left = (ZEMRA_SCREEN_WIDTH - box.width) / 2;
    box.top = ZEMRA_VIEW_AREA_TOP + (areaHeight - box.height) / 2;
    return box;
}

/* The frame column of screen column x and the frame row of screen row y,
   both inside the box. */
static inline int FrameColumnOfScreenColumn(const struct ZemraViewBox* box, int x) {
    return (x - box->left) * box->frameWidth / box->width;
}
static inline int FrameRowOfScreenRow(const struct ZemraViewBox* box, int y) {
    return (y - box->top) * box->frameHeight / box->height;
}

static inline uint16_t ViewCheckerColour(int x, int y) {
    return ((x >> 2) ^ (y >> 2)) & 1 ? ZEMRA_CHECKER_LIGHT : ZEMRA_CHECKER_DARK;
}

/* The description's lines: each takes what fits of the text's 40 columns,
   broken after the last space that lets it fit (a word longer than a line
   is broken at the line's end); a byte below 0x20 counts as a space and is
   shown as one. The last line that has room shows the rest of the text,
   whole when it fits and else its first 39 characters and the mark of a
   text that goes on. The end of the line that starts at `start` of the
   `length` bytes: */
static inline int DescriptionLineEnd(const char* text, int length, int start) {
    int end = start + 40;
    if (end >= length) return length;
    while (end > start && (unsigned char)text[end] > ' ') --end;
    return end > start ? end : start + 40;
}
/* and where the next line starts: after the space a line was broken at. */
static inline int DescriptionNextStart(const char* text, int length, int end) {
    return end < length && (unsigned char)text[end] <= ' ' ? end + 1 : end;
}

#endif
