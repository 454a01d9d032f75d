// Logic word-usage analysis over arbitrary logic records.
//
// Input: 2 bytes giving the map size (1 to 300), then records, each
//   logic number, offset mode, record length (LE16), data bytes
// where the data (as much of the record length as the input still holds)
// opens with the logic's own code length. Offset mode 0 points the slot at
// the record; any other value points it somewhere in or just past the
// packed buffer, as a damaged slot would.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "agiread/gamedata.h"
#include "wordusage/logicscan.h"
#include "wordlist/worddata.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    zemra::GameData resources;
    zemra::WordData words;
    words.wordBitmapSize = 1 + (static_cast<std::uint32_t>(data[0] | (data[1] << 8)) % 300);

    std::vector<std::pair<int, std::uint8_t>> strayOffsets;
    std::size_t at = 2;
    while (size - at >= 4) {
        const int logic = data[at];
        const std::uint8_t mode = data[at + 1];
        const std::uint16_t length = static_cast<std::uint16_t>(data[at + 2] | (data[at + 3] << 8));
        at += 4;
        const std::size_t present = std::min<std::size_t>(length, size - at);

        zemra::ResourceSlot& slot = resources.slotTable[zemra::LOGIC][static_cast<std::size_t>(logic)];
        slot.offset = static_cast<std::uint32_t>(resources.packedBuffer.size());
        slot.volume = 0;
        slot.length = static_cast<std::uint16_t>(zemra::kRecordHeaderSize + length);
        resources.packedBuffer.insert(resources.packedBuffer.end(),
                                      {0x34, 0x12, 0x00, data[at - 2], data[at - 1]});
        resources.packedBuffer.insert(resources.packedBuffer.end(), data + at, data + at + present);
        at += present;
        if (mode != 0) strayOffsets.emplace_back(logic, mode);
    }
    const std::size_t packedSize = resources.packedBuffer.size();
    for (const auto& [logic, mode] : strayOffsets)
        resources.slotTable[zemra::LOGIC][static_cast<std::size_t>(logic)].offset =
            static_cast<std::uint32_t>((mode * 37u) % (packedSize + 8));

    zemra::BuildWordUsageBitmaps(resources, words);

    for (const auto& map : words.logicBitmaps)
        if (map && map->size() != words.wordBitmapSize) std::abort();
    return 0;
}
