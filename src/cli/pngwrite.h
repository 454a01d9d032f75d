// Writing a drawn picture screen as a PNG file, as the PC shows it: every
// picture pixel two screen pixels wide, in the 16 EGA colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picdraw/picdraw.h"

namespace zemra {

constexpr int kPngWidth = 320;
constexpr int kPngHeight = 168;

// Writes the 160 x 168 screen `pixels` (colours 0 to 15, row by row) to
// `path` as a 320 x 168 paletted PNG of 4 bits a pixel, through the file
// layer's WriteFileReplacing: a failed write never leaves a half-written
// file, and a device is written in place. Returns the empty text on
// success, otherwise what went wrong.
std::string WritePicturePng(const std::string& path, const std::uint8_t* pixels);

// The same PNG file's bytes, for standard output; returns what went wrong,
// or the empty text.
std::string EncodePictureFile(const std::uint8_t* pixels, std::vector<std::uint8_t>& bytes);

// Writes `width` x `height` palette indices (one byte a pixel, row by row,
// each below palette.size(), at most 256 colours) as an 8-bit paletted PNG,
// as WritePicturePng writes its file.
std::string WriteIndexedPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels,
                            const std::vector<PictureColour>& palette);

// The same PNG file's bytes, for standard output.
std::string EncodeIndexedFile(int width, int height, const std::vector<std::uint8_t>& pixels,
                              const std::vector<PictureColour>& palette, std::vector<std::uint8_t>& bytes);

}  // namespace zemra
