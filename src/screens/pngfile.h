// PNG files of what the console shows, through libpng.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zemra::screens {

// Writes an 8-bit RGB image of width x height pixels (rgb holds 3 bytes a
// pixel, row by row) to `path`, replacing it. Throws std::runtime_error
// naming the file when it cannot be written; no partial file is left then.
void WritePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace zemra::screens
