/* Where the preview program keeps the game opened last: the first bytes of
   the cartridge's SRAM (0x0E000000, an 8-bit bus read and written a byte at
   a time). Plain C, so that a harness that hands the emulator its save data
   knows the layout too.

   A kept game counts only with the signature, the identity of the image it
   was kept for (FNV-1a over the header and the game table, so that the
   SRAM an emulator kept for another image is not taken for this one's),
   and a check byte that is the index's complement; the index must also be
   one of the image's games. Anything else starts the menu at game 1. */
#ifndef ZEMRA_CONSOLE_LASTGAMELAYOUT_H
#define ZEMRA_CONSOLE_LASTGAMELAYOUT_H

#define ZEMRA_SRAM_ADDRESS 0x0E000000u
#define ZEMRA_LAST_GAME_SIGNATURE "ZLG1" /* 4 bytes at offset 0 */
#define ZEMRA_LAST_GAME_IMAGE 4          /* the image's identity, 4 bytes little-endian */
#define ZEMRA_LAST_GAME_INDEX 8          /* the game's index in the table, from 0 */
#define ZEMRA_LAST_GAME_CHECK 9          /* the index's complement */
#define ZEMRA_LAST_GAME_SIZE 10

#endif
