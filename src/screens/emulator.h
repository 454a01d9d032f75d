// A Game Boy Advance running headless in mGBA's emulator core: an image
// boots from memory, frames run one at a time, keys are held and released
// between frames, and the screen, the CPU's program counter, the bus and
// the cartridge's save memory can be read after any frame. No sound, no
// window, no file is written: save memory is handed in and taken out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zemra::screens {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 160;

// The console's buttons, as bits of the key mask.
enum Key : std::uint32_t {
    KEY_A = 1u << 0,
    KEY_B = 1u << 1,
    KEY_SELECT = 1u << 2,
    KEY_START = 1u << 3,
    KEY_RIGHT = 1u << 4,
    KEY_LEFT = 1u << 5,
    KEY_UP = 1u << 6,
    KEY_DOWN = 1u << 7,
    KEY_R = 1u << 8,
    KEY_L = 1u << 9,
};

// One frame of the screen, 8-bit red, green and blue a pixel, row by row.
struct Screen {
    std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(kScreenWidth * kScreenHeight * 3);

    // The pixel as the console's 15-bit colour (red in bits 0-4, green 5-9,
    // blue 10-14), which is what its palette holds.
    std::uint16_t colour555(int x, int y) const;
};

class Emulator {
public:
    // Boots `image` (a .gba file's bytes) with the cartridge's save memory
    // holding `save` (none: a cartridge never written). Throws
    // std::runtime_error when the core refuses it.
    explicit Emulator(const std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& save = {});
    ~Emulator();
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    // Runs to the end of the next frame with the keys held now.
    void runFrame();
    // Frames run since boot.
    std::uint32_t frames() const { return frames_; }

    // Holds exactly the keys of `mask` from the next frame on.
    void holdKeys(std::uint32_t mask);

    Screen screen() const;
    // The CPU's program counter (r15) as it stands between two frames.
    std::uint32_t programCounter() const;
    // A 32-bit read from the console's bus (little-endian, as the CPU sees it).
    std::uint32_t read32(std::uint32_t address) const;
    // The save memory as it stands, to boot another Emulator with: what the
    // program wrote, or `save` as given while it wrote nothing.
    std::vector<std::uint8_t> saveData() const;

private:
    struct Core;
    std::unique_ptr<Core> core_;
    std::uint32_t frames_ = 0;
};

}  // namespace zemra::screens
