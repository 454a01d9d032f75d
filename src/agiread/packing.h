// Volume scan and resource packing: every present resource of a game
// gathered into packedBuffer as a PackedResource record, expanded and with
// logic text decrypted.
#pragma once

#include "agiread/gameresources.h"
#include "agiread/gamespec.h"

namespace zemra {

// Sizing pass: decides for every slot whether its data comes from a loose
// file or its volume, drops what cannot be found, sets packedLength. Every
// resource dropped is noted in the game's report with the reason. Returns 1.
int SizeResources(const GameSpec& game, GameResources& resources);

// Packing pass: fills packedBuffer and points each present slot's offset at
// its record, noting in the report the resources a volume cuts short.
// Returns 0 when nothing was found (or the files changed since the sizing
// pass), with the reason in the report's failure. A damaged compressed
// resource ends the build with the LZW message, naming the resource in
// the detail.
int PackResources(const GameSpec& game, GameResources& resources);

// Forgets the volumes the sizing pass read for the packing pass, keeping
// their buffers for the next game. PackResources does it when it ends.
void ReleaseSizedVolumes(GameResources& resources);

}  // namespace zemra
