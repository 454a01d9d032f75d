// Reading a built cartridge image back: the header, the game table and
// each game's block, checked against the layout the console interpreter
// expects. Nothing in the image is trusted: every address is tested before
// it is followed, so a damaged or foreign file gives a fault, not a crash.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "rombuild/imagelayout.h"

namespace zemra {

// No image the console can map is larger than its 32 MB cartridge space.
constexpr std::uint64_t kLargestImage = kCartridgeSize;

// Describes the image on `out` as it goes and returns the first layout
// fault found, or the empty text for a sound image. A fault ends the
// description where it was found.
std::string InspectImage(const std::vector<std::uint8_t>& image, std::ostream& out);

}  // namespace zemra
