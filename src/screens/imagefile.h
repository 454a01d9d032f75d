// Reading the image a session boots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zemra::screens {

// The whole file. Throws std::runtime_error naming it when it cannot be read.
std::vector<std::uint8_t> ReadImageFile(const std::filesystem::path& path);

}  // namespace zemra::screens
