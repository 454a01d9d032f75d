// Reading a built cartridge image back: the header, the game table and
// each game's block, checked by the shared image checks against the layout
// the console interpreter expects. Nothing in the image is trusted, so a
// damaged or foreign file gives a fault, not a crash.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "imagecheck/imagecheck.h"

namespace zemra {

// No image the console can map is larger than its 32 MB cartridge space.
constexpr std::uint64_t kLargestImage = kCartridgeSize;

// What the checks found of an image that passed them.
struct CheckedImage {
    imagecheck::Header header;
    std::array<imagecheck::Game, kMaxGames> games;
};

// Describes the image on `out` as it goes and returns the first layout
// fault found, or the empty text for a sound image. A fault ends the
// description where it was found.
std::string InspectImage(const std::vector<std::uint8_t>& image, std::ostream& out);

// The same checks without the description; `checked` holds their findings.
std::string CheckImage(const std::vector<std::uint8_t>& image, CheckedImage& checked);

// The text `zemra inspect` gives for a fault the checks found in an image.
std::string DescribeFault(const imagecheck::Fault& fault, const imagecheck::Game* games);

}  // namespace zemra
