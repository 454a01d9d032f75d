// One game's data block: twelve sections appended to the image, each at a
// console address that is a multiple of 4, and then the game's table entry.
//
//    1 packed resources          P bytes, then aligned
//  2-5 logic, picture, view and sound directory tables, 256 addresses each
//    6 object names              N bytes, then aligned
//    7 object name pointers      256 addresses
//    8 object rooms              256 bytes
//    9 word list                 W bytes (4 zero bytes without words), then aligned
//   10 letter index              26 addresses, a to z
//   11 word usage bitmaps        S bytes for each logic that has one, then aligned
//   12 bitmap pointer table      256 addresses
#pragma once

#include <cstdint>

#include "agiread/gameresources.h"
#include "agiread/gamespec.h"
#include "rombuild/buildstate.h"
#include "rombuild/romimage.h"
#include "rombuild/romoutput.h"
#include "wordlist/worddata.h"

namespace zemra {

// Writes zero bytes until romAddress is a multiple of 4.
void AlignRomAddress(RomOutput& out);

// Whether a block that starts at blockBase and holds blockSize bytes ends
// inside the cartridge's 32 MB (its last byte below 0x0A000000).
bool BlockFitsCartridge(std::uint32_t blockBase, std::uint64_t blockSize);

// Appends the game's block at romAddress and fills its table entry. Sets
// bit 15 of the numbers of the words the vocabulary flags, sets
// wordBitmapSize and runs the word usage analysis between the letter index
// and the bitmaps. A block that does not fit into the cartridge is cut off
// the file again and gets no table entry: GAME_TOO_LARGE. Otherwise GAME_ADDED.
AddGameResult WriteGameBlock(RomOutput& out, const GameSpec& currentGame, GameResources& resources, WordData& words);

}  // namespace zemra
