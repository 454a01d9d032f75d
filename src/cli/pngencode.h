// A PNG encoder of our own for the builds that have no libpng: Debian ships
// none for the Windows cross-compiler. It writes the same picture as the
// libpng path (320 x 168, 4-bit palette of the 16 EGA colours) with the
// image data in stored, uncompressed deflate blocks, which every PNG reader
// takes; the file is about 27 KB instead of a few.
#pragma once

#include <cstdint>
#include <vector>

namespace zemra {

// The whole PNG file of the 160 x 168 screen `pixels` (colours 0 to 15,
// row by row), each picture pixel two PNG pixels wide.
std::vector<std::uint8_t> EncodePicturePng(const std::uint8_t* pixels);

}  // namespace zemra
