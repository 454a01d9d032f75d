// The console's I/O registers and memory areas the preview program uses.
#pragma once

#include <stdint.h>

namespace preview {

inline volatile uint16_t& Reg16(uint32_t address) { return *reinterpret_cast<volatile uint16_t*>(address); }

constexpr uint32_t kDisplayControl = 0x04000000;   // DISPCNT
constexpr uint32_t kDisplayStatus = 0x04000004;    // DISPSTAT
constexpr uint32_t kKeyInput = 0x04000130;         // KEYINPUT, a bit is 0 while its key is held
constexpr uint32_t kInterruptEnable = 0x04000200;  // IE
constexpr uint32_t kWaitControl = 0x04000204;      // WAITCNT
constexpr uint32_t kInterruptMaster = 0x04000208;  // IME

constexpr uint32_t kDma3Source = 0x040000D4;       // DMA3SAD
constexpr uint32_t kDma3Destination = 0x040000D8;  // DMA3DAD
constexpr uint32_t kDma3Control = 0x040000DC;      // DMA3CNT: count in the low half, control in the high half
// Enabled at once, 32-bit units, source fixed, destination incrementing.
constexpr uint32_t kDmaFixedSourceWords = 0x85000000;
// Enabled at once, 32-bit units, source and destination incrementing.
constexpr uint32_t kDmaWords = 0x84000000;

constexpr uint16_t kMode3Background2 = 0x0403;  // 240 x 160 direct colour bitmap, background 2 on
constexpr uint16_t kVBlankInterruptRequest = 0x0008;
constexpr uint16_t kVBlankInterrupt = 0x0001;
// ROM wait states 3,1 for the first and sequential accesses of both ROM
// windows, and the prefetch buffer on: the program reads pictures from ROM.
constexpr uint16_t kFastRomWaits = 0x4317;

inline uint16_t* ScreenPixels() { return reinterpret_cast<uint16_t*>(0x06000000); }

enum Key : uint16_t {
    kKeyA = 1 << 0,
    kKeyB = 1 << 1,
    kKeySelect = 1 << 2,
    kKeyStart = 1 << 3,
    kKeyRight = 1 << 4,
    kKeyLeft = 1 << 5,
    kKeyUp = 1 << 6,
    kKeyDown = 1 << 7,
    kKeyR = 1 << 8,
    kKeyL = 1 << 9,
};

}  // namespace preview
