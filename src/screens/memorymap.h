// Where a program on the console may run: its cartridge, the fast internal
// work RAM and the external work RAM. A program counter anywhere else (the
// BIOS aside, which the core enters for interrupts and system calls) means
// the program has jumped into data or open bus.
#pragma once

#include <cstdint>

#include "rombuild/imagelayout.h"

namespace zemra::screens {

constexpr std::uint32_t kInternalRamStart = 0x03000000, kInternalRamEnd = 0x03008000;
constexpr std::uint32_t kExternalRamStart = 0x02000000, kExternalRamEnd = 0x02040000;
constexpr std::uint32_t kBiosEnd = 0x00004000;

inline bool InsideProgramMemory(std::uint32_t address) {
    return (address >= kCartridgeBase && address < kCartridgeEnd) ||
           (address >= kInternalRamStart && address < kInternalRamEnd) ||
           (address >= kExternalRamStart && address < kExternalRamEnd);
}

inline bool InsideBios(std::uint32_t address) { return address < kBiosEnd; }

}  // namespace zemra::screens
