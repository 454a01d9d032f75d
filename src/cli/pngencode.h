// A PNG encoder of our own for the builds that have no libpng: Debian ships
// none for the Windows cross-compiler, but zlib (libz-mingw-w64-dev). It
// writes the same picture as the libpng path (320 x 168, 4-bit palette of
// the 16 EGA colours), its image data compressed by zlib.
#pragma once

#include <cstdint>
#include <vector>

#include "picdraw/picdraw.h"

namespace zemra {

// The whole PNG file of the 160 x 168 screen `pixels` (colours 0 to 15,
// row by row), each picture pixel two PNG pixels wide.
std::vector<std::uint8_t> EncodePicturePng(const std::uint8_t* pixels);

// The whole PNG file of `width` x `height` palette indices, 8 bits a pixel.
std::vector<std::uint8_t> EncodeIndexedPng(int width, int height, const std::vector<std::uint8_t>& pixels,
                                           const std::vector<PictureColour>& palette);

}  // namespace zemra
