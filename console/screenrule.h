// How the preview program shows a 160 x 168 picture on the 240 x 160 screen.
// Plain C, shared by the program and by the host tools that compare its
// screen with the desktop renderer.
//
// The rule: screen row y (0..159) shows picture row y * 21 / 20 (integer
// division, so y + y / 20): rows 20, 41, 62, 83, 104, 125, 146 and 167 are
// not shown. Screen column x from 40 to 199 shows picture column x - 40, one
// screen pixel per picture pixel; the 40 columns on each side are the
// page's border (the left one carries the picture's number). Each picture
// pixel's colour 0..15 becomes the screen colour kEgaScreenColours[colour],
// in the console's 15-bit form (red in bits 0-4, green 5-9, blue 10-14).
#ifndef ZEMRA_CONSOLE_SCREENRULE_H
#define ZEMRA_CONSOLE_SCREENRULE_H

#include <stdint.h>

#define ZEMRA_SCREEN_WIDTH 240
#define ZEMRA_SCREEN_HEIGHT 160
#define ZEMRA_PICTURE_LEFT 40 /* first screen column of the picture */

static inline int SourceRowOfScreenRow(int y) { return y + y / 20; }

/* The picture column a screen column shows, or -1 for the border. */
static inline int SourceColumnOfScreenColumn(int x) {
    return (x >= ZEMRA_PICTURE_LEFT && x < ZEMRA_PICTURE_LEFT + 160) ? x - ZEMRA_PICTURE_LEFT : -1;
}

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
