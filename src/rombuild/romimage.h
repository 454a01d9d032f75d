// The image as a whole: the shell (interpreter image, fill, header and game
// table, as rombuild/imagelayout.h lays them out) and the table entries.
// The layout is the contract with the interpreter on the console: every
// integer little-endian, every pointer an absolute console address.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "agiread/gamespec.h"
#include "rombuild/imagelayout.h"
#include "rombuild/imagebuffer.h"

namespace zemra {

// The console addresses of the twelve sections of a game block, in the order
// the table entry stores them.
struct BlockAddresses {
    std::uint32_t blockBase = 0;
    std::uint32_t logicDir = 0;
    std::uint32_t pictureDir = 0;
    std::uint32_t viewDir = 0;
    std::uint32_t soundDir = 0;
    std::uint32_t objectNames = 0;
    std::uint32_t objectNamePtrs = 0;
    std::uint32_t objectRooms = 0;
    std::uint32_t wordList = 0;
    std::uint32_t letterIndex = 0;
    std::uint32_t wordBitmaps = 0;
    std::uint32_t wordBitmapPtrs = 0;

    std::array<std::uint32_t, kSectionCount> words() const;
};

// Appends the interpreter image, the 0xFF fill to 128 KB, the header with
// gameCount and a zeroed table of gameCount entries to an empty image. The
// interpreter image may not be larger than its area; the driver refuses
// bigger ones.
void WriteImageShell(ImageBuffer& image, const std::vector<std::uint8_t>& interpreter, int gameCount);

// Fills table entry `entry` (counted from 0) from the game's profile and
// display name and its block addresses.
void WriteGameTableEntry(ImageBuffer& image, int entry, const GameSpec& spec, const BlockAddresses& addresses);

}  // namespace zemra
