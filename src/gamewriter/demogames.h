// The demo games bundled with the tool.
#pragma once

#include "gamewriter/gamewriter.h"

namespace zemra::gamewriter {

// A version 2 game with DOS-style upper-case names: four logics (one of
// them a loose file), pictures, views and sounds (one on every voice) in
// vol.0 and vol.1, an encrypted OBJECT, a WORDS.TOK with synonyms,
// agidata.ovl "2.917".
Game DemoVersion2Game();

// The same game as version 3 with game ID DQ: LZW-compressed logics and
// views, nibble-packed pictures and some plain resources in DQVOL.0 and
// DQVOL.1, a plain OBJECT, agidata.ovl "3.002.149".
Game DemoVersion3Game();

}  // namespace zemra::gamewriter
