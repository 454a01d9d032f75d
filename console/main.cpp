// The preview program: shows what an image built by the ZEMRA Injection
// Utility holds, page by page, for emulators and for checking images.
#include "hardware.h"
#include "image.h"
#include "pages.h"
#include "probeblock.h"

namespace preview {

volatile ZemraProbe gProbe __attribute__((section(".probe")));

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

uint16_t HeldKeys() { return static_cast<uint16_t>(~Reg16(kKeyInput) & 0x3FF); }

void CopyFaultToProbe(const Fault& fault) {
    gProbe.errorCode = fault.code;
    gProbe.errorAddress = fault.address;
    gProbe.errorGame = fault.game;
    for (unsigned i = 0; i < sizeof gProbe.errorText; ++i) gProbe.errorText[i] = fault.text[i];
}

}  // namespace
}  // namespace preview

int main() {
    using namespace preview;
    gProbe.busy = 1;
    gProbe.magic = ZEMRA_PROBE_MAGIC;
    SetUpConsole();
    const ImageState state = ReadImage(gImage, gFault);
    CopyFaultToProbe(gFault);
    Pages pages(gImage, state, gFault);
    pages.Start();
    uint16_t held = HeldKeys();
    for (;;) {
        WaitForVBlank();
        const uint16_t now = HeldKeys();
        const uint16_t pressed = now & ~held;
        held = now;
        if (pressed) pages.Press(pressed);
    }
}
