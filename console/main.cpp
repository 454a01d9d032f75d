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

// A held key of a list repeats after a short delay, as a keyboard's does:
// with nothing but single presses, scrolling a long list took a press a line.
constexpr uint16_t kRepeatingKeys = kKeyUp | kKeyDown | kKeyLeft | kKeyRight | kKeyL | kKeyR;
constexpr uint32_t kRepeatDelayFrames = 20;
constexpr uint32_t kRepeatFrames = 5;

class KeyRepeat {
public:
    // The presses to act on this frame: those made, and a repeat of the
    // repeating key pressed last while it stays held alone of them.
    uint16_t Take(uint16_t pressed, uint16_t held, uint32_t frame) {
        if (pressed & kRepeatingKeys) {
            key_ = pressed & kRepeatingKeys & -(pressed & kRepeatingKeys);  // one key: the lowest
            due_ = frame + kRepeatDelayFrames;
            return pressed;
        }
        if (!key_ || (held & kRepeatingKeys) != key_) {
            key_ = 0;
            return pressed;
        }
        if (frame - due_ >= 0x80000000u) return pressed;  // not yet due
        due_ = frame + kRepeatFrames;
        return static_cast<uint16_t>(pressed | key_);
    }

private:
    uint16_t key_ = 0;
    uint32_t due_ = 0;
};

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
    KeyRepeat repeat;
    for (;;) {
        WaitForVBlank();
        const uint16_t pressed =
            repeat.Take(TakeKeyPresses(), static_cast<uint16_t>(gKeyState[0]), gProbe.frame);
        if (pressed) pages.Press(pressed);
        pages.Tick();
    }
}
