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

// A fault as the probe's error fields give it.
struct ForeseenFault {
    std::uint32_t fault = kFaultNone;  // errorCode
    std::uint32_t address = 0;         // errorAddress
    std::uint32_t game = 0;            // errorGame
};

struct StartPage {
    std::uint32_t page = kPageNoData;  // kPageNoData, kPageError or kPageMenu
    ForeseenFault error;               // on the error page: the fault of the header or table
    // On the menu: the probe's damagedGames, and each damaged game's fault,
    // which its page (kPageGameError) shows.
    std::uint32_t damagedGames = 0;
    std::vector<ForeseenFault> gameFaults;  // one per game of the table, code kFaultNone for a sound one
};

StartPage ExpectStartPage(const std::vector<std::uint8_t>& image);

}  // namespace zemra::screens
