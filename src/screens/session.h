// A session with the preview program: the emulator, run frame by frame with
// the program counter checked after every frame, and key presses that wait
// for the page they ask for.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "screens/emulator.h"
#include "screens/probe.h"

namespace zemra::screens {

// The program ran where no program belongs, or did not answer in time.
class ConsoleFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Session {
public:
    // Frames a page may take before the session gives up on it: far above
    // what any page should need, so that a hang is told from a slow page.
    static constexpr int kPatienceFrames = 600;

    // With the cartridge's save memory holding `save` (see Emulator).
    explicit Session(const std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& save = {})
        : emulator_(image, save) {}

    // Runs one frame. Throws ConsoleFault when the program counter then lies
    // outside the cartridge, IWRAM and EWRAM (and the BIOS, which the core
    // runs interrupts and system calls in).
    void runFrame();

    // Runs frames until the program has set up its probe block and drawn its
    // first page. Returns that page's probe.
    ZemraProbe waitForFirstPage();

    // Holds `keys` for one frame and releases them, running frames until a
    // page has been drawn that was not drawn before (the probe's drawCount
    // moved on and busy is clear) and then one frame more, the first that
    // shows the whole page. Returns the frames run, from the press frame to
    // that one.
    int press(std::uint32_t keys);
    // The same, waiting only `patience` frames: nullopt when no page was
    // drawn by then (a key the page does not act on).
    std::optional<int> tryPress(std::uint32_t keys, int patience);

    // Runs up to `frames` frames with no key held (what a user who waits
    // sees; a page that draws on must finish).
    void idle(int frames);

    ZemraProbe probe() const { return ReadProbe(emulator_); }
    Screen screen() const { return emulator_.screen(); }
    Emulator& emulator() { return emulator_; }

private:
    Emulator emulator_;
};

}  // namespace zemra::screens
