// The game opened last, kept in the cartridge's SRAM so that the menu
// starts on it at the next power-on (the layout is lastgamelayout.h).
#pragma once

#include "image.h"

namespace preview {

// The index of the game kept for this image, or 0 when none is kept for it.
int ReadLastGame(const Image& image);

// Keeps `game` as the one opened last, writing only what changes.
void KeepLastGame(const Image& image, int game);

}  // namespace preview
