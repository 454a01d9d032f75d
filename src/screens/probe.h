// The preview program's probe block, read from the emulated memory.
#pragma once

#include <string>

#include "console/probe.h"
#include "screens/emulator.h"

namespace zemra::screens {

// A copy of the block as it stands between two frames.
ZemraProbe ReadProbe(const Emulator& emulator);

// The error text, cut at its zero byte or at the end of its field.
std::string ErrorText(const ZemraProbe& probe);

// "menu, game 1 highlighted", "picture 5 of game 2", "error page: fault 4 at
// 0x08020040 in game 1 of the table: ...", games counted from 1 as the menu
// and `zemra inspect` count them.
std::string DescribeProbe(const ZemraProbe& probe);

}  // namespace zemra::screens
