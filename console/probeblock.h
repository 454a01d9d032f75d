// The program's probe block (probe.h), placed by the linker at 0x02000000.
#pragma once

#include "probe.h"

namespace preview {

extern volatile ZemraProbe gProbe;

inline void BeginPage() { gProbe.busy = 1; }

inline void FinishPage(uint32_t page, uint32_t game, uint32_t item, uint32_t sub) {
    gProbe.page = page;
    gProbe.game = game;
    gProbe.item = item;
    gProbe.sub = sub;
    gProbe.readyFrame = gProbe.frame;
    gProbe.drawCount = gProbe.drawCount + 1;
    gProbe.busy = 0;
}

}  // namespace preview
