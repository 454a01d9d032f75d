// The preview program: shows what an image built by the ZEMRA Injection
// Utility holds, page by page, for emulators and for checking images.
#include "hardware.h"
#include "image.h"
#include "pages.h"
#include "probeblock.h"

namespace preview {

volatile ZemraProbe gProbe __attribute__((section(".probe")));

}  // namespace preview

// Kept by the interrupt handler: the keys held at the last vertical blank
// and the keys pressed since the program last took them.
extern "C" volatile uint32_t gKeyState[2];
volatile uint32_t gKeyState[2];

namespace preview {

namespace {

Image gImage;
Fault gFault;

void SetUpConsole() {
    Reg16(kWaitControl) = kFastRomWaits;
    Reg16(kDisplayControl) = kMode3Background2;
    Reg16(kDisplayStatus) = kVBlankInterruptRequest;
    Reg16(kInterruptEnable) = kVBlankInterrupt;
    Reg16(kInterruptMaster) = 1;
}

void WaitForVBlank() {
    const uint32_t frame = gProbe.frame;
    while (gProbe.frame == frame) {
    }
}

uint16_t TakeKeyPresses() {
    Reg16(kInterruptMaster) = 0;
    const uint16_t presses = static_cast<uint16_t>(gKeyState[1]);
    gKeyState[1] = 0;
    Reg16(kInterruptMaster) = 1;
    return presses;
}

}  // namespace
}  // namespace preview

int main() {
    using namespace preview;
    gProbe.busy = 1;
    gProbe.magic = ZEMRA_PROBE_MAGIC;
    SetUpConsole();
    const ImageState state = ReadImage(gImage, gFault);
    gProbe.damagedGames = gImage.damaged;
    Pages pages(gImage, state, gFault);
    pages.Start();
    TakeKeyPresses();  // keys held at power-on are no presses
    for (;;) {
        WaitForVBlank();
        const uint16_t pressed = TakeKeyPresses();
        if (pressed) pages.Press(pressed);
        pages.Tick();
    }
}
