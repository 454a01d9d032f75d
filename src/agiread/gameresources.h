// The game reading stages' share of one game's working storage: the slots,
// the packed resources and the inventory tables. Owned by the game being
// built; reset before and released after every game.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "agiread/gamereport.h"
#include "agiread/resources.h"
#include "agiread/volumefile.h"

namespace zemra {

struct GameResources {
    SlotTable slotTable;
    std::array<bool, kVolumeCount> volumeInUse{};

    // The volumes as the sizing pass read them, for the packing pass to use
    // instead of reading them again when they have not changed since; the
    // packing pass releases them.
    std::array<VolumeFile, kVolumeCount> sizedVolumes;

    // Records of every present resource, back to back; empty until packed.
    std::vector<std::uint8_t> packedBuffer;
    std::uint32_t packedLength = 0;

    // A copy of the object file's names area.
    std::vector<std::uint8_t> inventoryNames;
    // Position of object i's name relative to the start of inventoryNames.
    // Damaged files may give positions outside the buffer; they are kept as
    // distances and never dereferenced, which is all the image needs.
    std::array<std::optional<std::int32_t>, 256> inventoryNamePtrs;
    std::array<std::uint8_t, 256> inventoryRooms{};

    // What the stages found missing or wrong, and why one gave up.
    GameReport report;
};

}  // namespace zemra
