// What the preview program must show at power-on for an image, worked out on
// the host by the image checks the program shares with the tools, over the
// cartridge as this harness's emulator presents it: the file's bytes, then
// zeros up to the end of the cartridge space, or, for a file whose size is a
// power of two, open bus and copies of its start, where the program's own
// search puts the image's end.
#pragma once

#include <cstdint>
#include <vector>

#include "console/probe.h"

namespace zemra::screens {

struct StartPage {
    std::uint32_t page = kPageNoData;  // kPageNoData, kPageError or kPageMenu
    std::uint32_t fault = kFaultNone;  // on the error page: the probe's errorCode,
    std::uint32_t address = 0;         // errorAddress
    std::uint32_t game = 0;            // and errorGame
};

StartPage ExpectStartPage(const std::vector<std::uint8_t>& image);

}  // namespace zemra::screens
