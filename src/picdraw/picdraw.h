// The AGI picture renderer, shared by the desktop tools and the console
// preview program. It is freestanding: no allocation, no exceptions, no
// standard library beyond fixed-width types, and it never reads outside the
// stream it is given nor writes outside the canvas its caller owns.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace zemra {

constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 168;

// Everything one drawing needs: both screens, one byte a pixel (colour 0 to
// 15, row by row, 160 pixels a row), and the work room of the fill, so that
// a caller on the console can place it where memory allows.
struct PictureCanvas {
    uint8_t visual[kPictureWidth * kPictureHeight];
    uint8_t priority[kPictureWidth * kPictureHeight];
    uint16_t fillQueue[kPictureWidth * kPictureHeight];
};

// The 16 colours of the screens, the EGA palette of the PC interpreters:
// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light
// grey, 8 dark grey, 9 to 14 the light blue, green, cyan, red, magenta and
// yellow, 15 white. Eight bits a component.
struct PictureColour {
    uint8_t red, green, blue;
};
constexpr PictureColour kEgaPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Where a drawing stopped. A picture that ends without its end code (a cut
// record) is drawn as far as it goes; callers that care can tell.
struct PictureDrawResult {
    size_t end;         // bytes of the stream read: up to and including the end code, or `length`
    bool endCodeFound;  // false when the stream ran out before the end code 0xFF
};

// Clears both screens (visual white, priority red, as the interpreters start
// a picture) and draws the picture stream `data` of `length` bytes onto them.
// Stops at the end code 0xFF or at the end of the stream. `data` may be null
// when `length` is 0. The work done is bounded by the stream's length: every
// byte is read once and a fill paints each pixel at most once.
//
// `interpreterMajor` is the major version (2 or 3) of the interpreter the
// game runs on: the two generations draw the circle pen of size 1 in
// different shapes (see picdraw.cpp). Any value but 3 draws as version 2.
PictureDrawResult DrawPicture(const uint8_t* data, size_t length, int interpreterMajor, PictureCanvas& canvas);

}  // namespace zemra
