// Plays an AGI sound on the console's sound channels: the three tone voices
// on square channel 1, square channel 2 and the wave channel (holding one
// square wave), the noise voice on the noise channel. A tone's divisor d
// sounds at 111860 / d Hz; the attenuation a (0 loudest, 15 silent) sets
// the volume 15 - a. The frame loop advances it a tick per vertical blank,
// which is the 60 Hz of AGI's durations; a frame that a long drawing took
// is caught up with the frame counter, so the sound keeps its time.
#pragma once

#include <stdint.h>

#include "agisound/agisound.h"

namespace preview {

class SoundPlayer {
public:
    // Starts the sound `data` of `length` bytes at frame `frame`: the sound
    // circuit on, every voice at its first note.
    void Start(const uint8_t* data, uint16_t length, uint32_t frame);
    // Silences every channel and switches the sound circuit off.
    void Stop();
    // Plays on up to frame `frame`. Returns true when the sound has come to
    // its end in this call (every voice at its end, or at its fault): it is
    // stopped then.
    bool Advance(uint32_t frame);
    bool playing() const { return playing_; }

private:
    void Tick();
    void PlayNote(int voice, const zemra::SoundNote& note);
    void Silence(int voice);
    void SoundNoise();

    zemra::SoundVoice voices_[zemra::kSoundVoices];
    uint32_t remaining_[zemra::kSoundVoices] = {};  // ticks left of each voice's note
    uint16_t thirdToneDivisor_ = 0;                 // the noise's rate 3 follows it
    zemra::SoundNote noiseNote_ = {};
    bool noiseOn_ = false;
    uint32_t frame_ = 0;                            // the frame played up to
    bool playing_ = false;
};

}  // namespace preview
