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
#include <optional>

#include "agiread/gamedata.h"
#include "rombuild/imagebuffer.h"
#include "rombuild/romimage.h"
#include "wordlist/worddata.h"

namespace zemra {

// Whether a block that starts at blockBase and holds blockSize bytes ends
// inside the cartridge's 32 MB (its last byte below 0x0A000000).
bool BlockFitsCartridge(std::uint32_t blockBase, std::uint64_t blockSize);

// Lays out the block of the game as read and of the words computed from it,
// to start at file offset `offset`, and returns the addresses of its
// sections, for the game's table entry. Section 1 is the game's records as
// they are (game.packedBuffer), which go to the image from the game's own
// memory; `tables` is restarted after them and gets the rest of the block,
// from the alignment after the records to the end of section 12. None when
// the block would end past the cartridge.
std::optional<BlockAddresses> LayOutGameBlock(const GameData& game, const WordData& words, std::size_t offset,
                                              ImageBuffer& tables);

}  // namespace zemra
