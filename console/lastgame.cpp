#include "lastgame.h"

#include "lastgamelayout.h"

namespace preview {

namespace {

// Emulators and flash cartridges look for this tag, word-aligned, in the
// program to learn that it keeps SRAM (32 KB, no flash or EEPROM protocol).
__attribute__((used, aligned(4), section(".savetype"))) const char kSaveTypeTag[12] = "SRAM_V113";

constexpr char kSignature[] = ZEMRA_LAST_GAME_SIGNATURE;

volatile uint8_t* Sram() { return reinterpret_cast<volatile uint8_t*>(ZEMRA_SRAM_ADDRESS); }

// FNV-1a over the header and the game table: what tells one image from another.
uint32_t IdentifyImage(const Image& image) {
    const uint32_t end = kHeaderAddress + zemra::kHeaderSize + image.gameCount * zemra::kGameTableEntrySize;
    uint32_t hash = 2166136261u;
    for (uint32_t address = kHeaderAddress; address < end; ++address) hash = (hash ^ ReadByte(address)) * 16777619u;
    return hash;
}

// The bytes that keep `game` for `image`.
void Compose(const Image& image, int game, uint8_t (&bytes)[ZEMRA_LAST_GAME_SIZE]) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(kSignature[i]);
    const uint32_t identity = IdentifyImage(image);
    for (int i = 0; i < 4; ++i) bytes[ZEMRA_LAST_GAME_IMAGE + i] = static_cast<uint8_t>(identity >> (8 * i));
    bytes[ZEMRA_LAST_GAME_INDEX] = static_cast<uint8_t>(game);
    bytes[ZEMRA_LAST_GAME_CHECK] = static_cast<uint8_t>(~game);
}

bool Holds(const uint8_t (&bytes)[ZEMRA_LAST_GAME_SIZE]) {
    const volatile uint8_t* sram = Sram();
    for (int i = 0; i < ZEMRA_LAST_GAME_SIZE; ++i)
        if (sram[i] != bytes[i]) return false;
    return true;
}

}  // namespace

int ReadLastGame(const Image& image) {
    const volatile uint8_t* sram = Sram();
    const int game = sram[ZEMRA_LAST_GAME_INDEX];
    if (game >= image.gameCount) return 0;
    uint8_t expected[ZEMRA_LAST_GAME_SIZE];
    Compose(image, game, expected);
    return Holds(expected) ? game : 0;
}

void KeepLastGame(const Image& image, int game) {
    uint8_t bytes[ZEMRA_LAST_GAME_SIZE];
    Compose(image, game, bytes);
    volatile uint8_t* sram = Sram();
    for (int i = 0; i < ZEMRA_LAST_GAME_SIZE; ++i)
        if (sram[i] != bytes[i]) sram[i] = bytes[i];
}

}  // namespace preview
