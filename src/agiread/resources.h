// Resource kinds and directory slots shared by every stage of a game.
#pragma once

#include <array>
#include <cstdint>

// The records resources are packed into are the image's own
// (kRecordMagic, kRecordHeaderSize).
#include "rombuild/imagelayout.h"

namespace zemra {

// The fixed order of directories, packing and the game block's address tables.
enum ResourceKind : int { LOGIC = 0, PICTURE = 1, VIEW = 2, SOUND = 3 };
constexpr int kResourceKinds = 4;
constexpr int kSlotsPerKind = 256;
constexpr int kVolumeCount = 16;
// Each kind's name as loose files and messages spell it: "logic.005",
// "1 logic", "3 logics".
constexpr const char* kResourceKindNames[kResourceKinds] = {"logic", "picture", "view", "sound"};

constexpr std::uint8_t VOLUME_LOOSE = 127;   // the resource comes from a loose file
constexpr std::uint8_t VOLUME_ABSENT = 0xFF;  // no resource

// One directory entry in memory. Before packing `offset` is the header's
// position in its volume file; after packing it is the PackedResource's
// position in packedBuffer. Presence is decided by `volume` alone.
struct ResourceSlot {
    std::uint32_t offset = 0xFFFFFFFF;
    std::uint8_t volume = VOLUME_ABSENT;
    std::uint16_t length = 0xFFFF;

    bool present() const { return volume != VOLUME_ABSENT; }
    void makeAbsent() { *this = ResourceSlot{}; }  // every byte 0xFF
};

using SlotTable = std::array<std::array<ResourceSlot, kSlotsPerKind>, kResourceKinds>;

}  // namespace zemra
