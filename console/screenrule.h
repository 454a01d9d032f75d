// How the preview program shows a 160 x 168 picture on the 240 x 160 screen.
// Plain C, shared by the program and by the host tools that compare its
// screen with the desktop renderer.
//
// Columns: the picture fills the screen's width, each picture pixel one and
// a half screen pixels wide as the AGI screen's pixels are wider than tall:
// of each two picture columns the even one takes two screen columns and the
// odd one one, so screen column x shows picture column x / 3 * 2 + (x % 3 ==
// 2). (A pattern of doubled columns keeps every pixel sharp; spreading the
// odd columns' half pixels would blur them.)
//
// Rows, in one of two views: the whole picture squeezed into the screen's
// 160 rows, screen row y showing picture row y + y / 20 (rows 20, 41, 62,
// 83, 104, 125, 146 and 167 left out), or the rows one to one from row
// `top` (0 to 8), screen row y showing picture row y + top, which shows
// every row at one of the two tops.
//
// The label: the top-left text cells hold the picture's number and the view
// (ZemraPictureLabel below) unless it is hidden; those cells show the label,
// not the picture. With the label, the page's keys take the whole width of
// the bottom two text lines, from screen row ZEMRA_KEY_BARS_TOP on.
// Each picture pixel's colour 0..15 becomes the screen
// colour kEgaScreenColours[colour], in the console's 15-bit form (red in
// bits 0-4, green 5-9, blue 10-14).
#ifndef ZEMRA_CONSOLE_SCREENRULE_H
#define ZEMRA_CONSOLE_SCREENRULE_H

#include <stdint.h>

#define ZEMRA_SCREEN_WIDTH 240
#define ZEMRA_SCREEN_HEIGHT 160
#define ZEMRA_LAST_TOP 8 /* the last first row of the one-to-one view: 168 - 160 */
#define ZEMRA_KEY_BARS_TOP 140 /* the first screen row of the keys' bars */

static inline int SourceColumnOfScreenColumn(int x) { return x / 3 * 2 + (x % 3 == 2 ? 1 : 0); }

/* The picture row of screen row y: squeezed (`top` < 0) or one to one from `top`. */
static inline int SourceRowOfScreenRow(int y, int top) { return top < 0 ? y + y / 20 : y + top; }

/* The 16 EGA colours: 0x00, 0xAA, 0x55 and 0xFF channel levels become 0, 21,
   10 and 31 of 31. */
#define ZEMRA_RGB15(r, g, b) ((uint16_t)((r) | ((g) << 5) | ((b) << 10)))
static const uint16_t kEgaScreenColours[16] = {
    ZEMRA_RGB15(0, 0, 0),    ZEMRA_RGB15(0, 0, 21),   ZEMRA_RGB15(0, 21, 0),   ZEMRA_RGB15(0, 21, 21),
    ZEMRA_RGB15(21, 0, 0),   ZEMRA_RGB15(21, 0, 21),  ZEMRA_RGB15(21, 10, 0),  ZEMRA_RGB15(21, 21, 21),
    ZEMRA_RGB15(10, 10, 10), ZEMRA_RGB15(10, 10, 31), ZEMRA_RGB15(10, 31, 10), ZEMRA_RGB15(10, 31, 31),
    ZEMRA_RGB15(31, 10, 10), ZEMRA_RGB15(31, 10, 31), ZEMRA_RGB15(31, 31, 10), ZEMRA_RGB15(31, 31, 31),
};

#endif
