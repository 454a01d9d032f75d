// The output image as a whole: the interpreter image, 0xFF fill up to
// 128 KB, the header, the game table and one block per game.
//
//   file offset   console address        content
//   0             0x08000000             interpreter image, L bytes
//   L             0x08000000 + L         0xFF up to 0x20000
//   0x20000       0x08020000             RomHeader, 32 bytes
//   0x20020       0x08020020             n GameTableEntry records, 80 bytes each
//   0x20020 + 80n                        the game blocks, one after another
//
// The layout is the contract with the interpreter on the console: every
// integer little-endian, every pointer an absolute console address.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <vector>

#include "agiread/gamespec.h"
#include "rombuild/imagelayout.h"
#include "rombuild/romoutput.h"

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

// Copies the interpreter image, fills to 128 KB, writes the header with
// gameCount and a zeroed table of gameCount entries. Leaves romAddress at
// the first game block and tableCursor at the first entry. The image may
// not be larger than the interpreter area; the driver refuses bigger ones.
void WriteImageShell(RomOutput& out, std::istream& image, int gameCount);
// The same with the image's bytes read already.
void WriteImageShell(RomOutput& out, const std::vector<std::uint8_t>& image, int gameCount);

// Fills the entry at tableCursor from the game's profile and display name
// and its block addresses, advances tableCursor by one entry and puts the
// stream back where it was. romAddress does not move: the table's bytes
// were counted when the zeroed table was written.
void WriteGameTableEntry(RomOutput& out, const GameSpec& spec, const BlockAddresses& addresses);

}  // namespace zemra
