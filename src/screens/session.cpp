#include "screens/session.h"

#include <cstdio>

#include "screens/memorymap.h"

namespace zemra::screens {

namespace {

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

bool PageDrawn(const ZemraProbe& probe, std::uint32_t drawCountBefore) {
    return probe.magic == ZEMRA_PROBE_MAGIC && probe.busy == 0 && probe.drawCount != drawCountBefore;
}

}  // namespace

void Session::runFrame() {
    emulator_.runFrame();
    std::uint32_t pc = emulator_.programCounter();
    if (!InsideProgramMemory(pc) && !InsideBios(pc))
        throw ConsoleFault("the program counter is at " + Hex(pc) + " after frame " +
                           std::to_string(emulator_.frames()) + ", outside the cartridge and work RAM");
}

ZemraProbe Session::waitForFirstPage() {
    for (int frame = 0; frame < kPatienceFrames; ++frame) {
        runFrame();
        if (!PageDrawn(probe(), 0)) continue;
        runFrame();  // the first frame that shows the whole page
        return probe();
    }
    throw ConsoleFault("no page was drawn within " + std::to_string(kPatienceFrames) + " frames of power-on (" +
                       DescribeProbe(probe()) + ")");
}

int Session::press(std::uint32_t keys) {
    std::optional<int> frames = tryPress(keys, kPatienceFrames);
    if (!frames)
        throw ConsoleFault("no new page was drawn within " + std::to_string(kPatienceFrames) +
                           " frames of a key press (" + DescribeProbe(probe()) + ")");
    return *frames;
}

std::optional<int> Session::tryPress(std::uint32_t keys, int patience) {
    std::uint32_t before = probe().drawCount;
    emulator_.holdKeys(keys);
    for (int frame = 1; frame <= patience; ++frame) {
        runFrame();
        emulator_.holdKeys(0);
        if (!PageDrawn(probe(), before)) continue;
        // A page finished during a frame was partly scanned out before it
        // was done; the next frame is the first to show all of it. That
        // frame also lets the program see the keys released, as it must
        // before the next press.
        runFrame();
        return frame + 1;
    }
    return std::nullopt;
}

void Session::idle(int frames) {
    for (int i = 0; i < frames; ++i) runFrame();
}

}  // namespace zemra::screens
