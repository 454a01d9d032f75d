// The preview program's image checks over arbitrary images: the input is
// the image from its header at 0x08020000 on, behind a program part with a
// cartridge header of its own. Reads past the input's end answer with open
// bus or with zeros (the first input byte chooses), as cartridges do. The
// checks must end, read nothing outside the cartridge window, and read
// 16- and 32-bit values only from addresses of their alignment.
#include <cstddef>
#include <cstdint>
#include <vector>

#define ZEMRA_PREVIEW_HOST 1
#include "../console/image.cpp"

namespace {

std::vector<std::uint8_t> gCartridge;
bool gZerosPastEnd = false;

}  // namespace

namespace preview {

uint8_t HostCartridgeByte(uint32_t address) {
    if (address < kCartridgeBase || address >= kCartridgeEnd) __builtin_trap();
    const std::size_t offset = address - kCartridgeBase;
    if (offset < gCartridge.size()) return gCartridge[offset];
    if (gZerosPastEnd) return 0;
    const uint32_t bus = (address >> 1) & 0xFFFF;
    return static_cast<uint8_t>((address & 1) ? bus >> 8 : bus);
}

void HostCheckAlignment(uint32_t address, uint32_t size) {
    if (address % size != 0) __builtin_trap();
}

}  // namespace preview

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    gZerosPastEnd = data[0] & 1;
    gCartridge.assign(0x20000, 0xFF);
    for (std::size_t i = 0; i < 0xC0; ++i) gCartridge[i] = static_cast<std::uint8_t>(i * 37 + 11);
    gCartridge.insert(gCartridge.end(), data + 1, data + size);
    static preview::Image image;
    preview::Fault fault;
    preview::ImageState state = preview::ReadImage(image, fault);
    if (state == preview::ImageState::kGood && (image.gameCount < 1 || image.gameCount > preview::kMaxGames))
        __builtin_trap();
    if (state == preview::ImageState::kDamaged && fault.code == kFaultNone) __builtin_trap();
    // A game marked damaged has its fault, and only a game of the table is.
    for (int game = 0; state == preview::ImageState::kGood && game < preview::kMaxGames; ++game) {
        const bool marked = preview::IsDamaged(image, game);
        if (marked && (game >= image.gameCount || image.gameFaults[game].code == kFaultNone)) __builtin_trap();
    }
    return 0;
}
