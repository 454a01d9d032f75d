// Playing a sound on the preview program's sounds page, watched through the
// console's sound registers: the sound circuit's master switch and the
// channels' on flags (SOUNDCNT_X), read from the emulated bus after every
// frame from the key press on.
#pragma once

#include <cstdint>

#include "screens/session.h"

namespace zemra::screens {

struct SoundRegisters {
    bool masterOn = false;         // SOUNDCNT_X bit 7
    std::uint32_t channelsOn = 0;  // its bits 0-3: square 1, square 2, wave, noise
};

SoundRegisters ReadSoundRegisters(const Emulator& emulator);

// The channels' settings as last written (the bus gives back what the
// program wrote, less the restart bits): each channel's envelope or volume
// register, then its rate register.
struct ChannelRegisters {
    std::uint16_t square1Envelope, square1Rate;  // SOUND1CNT_H, SOUND1CNT_X
    std::uint16_t square2Envelope, square2Rate;  // SOUND2CNT_L, SOUND2CNT_H
    std::uint16_t waveVolume, waveRate;          // SOUND3CNT_H, SOUND3CNT_X
    std::uint16_t noiseEnvelope, noiseClock;     // SOUND4CNT_L, SOUND4CNT_H
};

ChannelRegisters ReadChannelRegisters(const Emulator& emulator);

struct SoundPlay {
    bool started = false;            // the page after A showed the sound playing
    std::uint32_t channelsSeen = 0;  // the channels found on in any frame
    // Frames from the first with the sound circuit on to the first with it
    // off again (0: it never came on).
    int frames = 0;
    // With `stopAfter`: frames from the press that stopped it to the first
    // with the circuit off.
    int stopDelay = -1;
    bool endShown = false;  // a page was drawn after it that shows it no longer playing
    bool offAfter = false;  // the circuit was off once that page was there
};

// On the sounds page with a sound selected: presses A and runs until the
// page is drawn again without the sound playing, which must come within
// `patience` frames; with `stopAfter` given, presses A again that many
// frames after the page showed it playing. Throws ConsoleFault when the
// program shows another page.
SoundPlay PlaySelectedSound(Session& session, int patience, int stopAfter = -1);

}  // namespace zemra::screens
