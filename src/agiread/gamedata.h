// One game as read from its folder: the model that the word list, the
// usage maps and the image writer are computed from. ReadGame makes it;
// nothing changes it afterwards, and it lives for one game of a build.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "agiread/gamereport.h"
#include "agiread/resources.h"
#include "agiread/wordstok.h"

namespace zemra {

struct GameData {
    // Each present slot's offset is the position of its record in packedBuffer.
    SlotTable slotTable;
    // Records of every present resource, back to back.
    std::vector<std::uint8_t> packedBuffer;

    // A copy of the object file's names area.
    std::vector<std::uint8_t> inventoryNames;
    // Position of object i's name relative to the start of inventoryNames.
    // Damaged files may give positions outside the buffer; they are kept as
    // distances and never dereferenced, which is all the image needs.
    std::array<std::optional<std::int32_t>, 256> inventoryNamePtrs;
    std::array<std::uint8_t, 256> inventoryRooms{};

    // WORDS.TOK, decoded.
    Dictionary dictionary;

    // What reading found missing or wrong: the game's warnings.
    GameReport report;
};

}  // namespace zemra
