// The AGI sound reader, shared by the desktop tools and the console preview
// program: the PC sounds of AGI versions 2 and 3, written for the PCjr's
// sound chip (three tone generators and a noise generator). Freestanding:
// no allocation, no exceptions, no standard library beyond fixed-width
// types, and no byte read outside the record it is given.
//
// A sound starts with four 16-bit little-endian offsets into the record,
// one for each voice: the three tones, then the noise. A voice is a list of
// 5-byte notes:
//   bytes 0-1  the duration in ticks of 1/60 s, little-endian; 0xFFFF ends
//              the voice (and takes only these two bytes)
//   byte 2     the frequency divisor's upper 6 bits (bits 0-5)
//   byte 3     its lower 4 bits (bits 0-3) after the chip's register bits;
//              for the noise voice bits 0-2 are the noise control: bit 2
//              white noise (else periodic), bits 0-1 the rate
//   byte 4     the attenuation in bits 0-3: 0 loudest, 15 silent
// A tone sounds at 111860 / divisor Hz (the chip's clock over 32); divisor
// 0 is silence. The noise generator shifts at 111860 / 16, / 32 or / 64 Hz
// for rates 0 to 2, and with the third tone voice's frequency for rate 3.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace zemra {

constexpr int kSoundVoices = 4;  // the three tones, then the noise
constexpr int kNoiseVoice = 3;
constexpr uint32_t kSoundHeaderSize = 2 * kSoundVoices;
constexpr uint32_t kSoundNoteSize = 5;
constexpr uint16_t kSoundVoiceEnd = 0xFFFF;
constexpr uint32_t kSoundClock = 111860;  // Hz: a tone's frequency is this over its divisor
constexpr int kSoundTicksPerSecond = 60;

// The noise control of a noise note (SoundNote::noise).
constexpr uint8_t kNoiseWhite = 0x04;
constexpr uint8_t kNoiseRateMask = 0x03;
constexpr uint8_t kNoiseRateOfThirdTone = 3;

struct SoundNote {
    uint16_t duration;    // ticks of 1/60 s
    uint16_t divisor;     // 10 bits; 0 is silence
    uint8_t attenuation;  // 0 loudest .. 15 silent
    uint8_t noise;        // bits 0-2 of byte 3: the noise voice's control
};

// One voice's notes, read one at a time. A voice ends at its end mark; one
// that runs past the record first (its offset, a duration or a note cut by
// the record's end) ends there too, marked faulted.
class SoundVoice {
public:
    SoundVoice() = default;
    // Voice `voice` (0-3) of the sound `data` of `length` bytes.
    SoundVoice(const uint8_t* data, size_t length, int voice);

    // The next note; false at the voice's end or its fault.
    bool Next(SoundNote& note);
    bool ended() const { return ended_; }
    bool faulted() const { return faulted_; }
    // Where the voice ran past the record: its offset in the record.
    uint32_t faultOffset() const { return at_; }

private:
    void Fault();

    const uint8_t* data_ = nullptr;
    size_t length_ = 0;
    uint32_t at_ = 0;
    bool ended_ = true;
    bool faulted_ = false;
};

// What a whole sound amounts to.
struct SoundSummary {
    uint32_t voiceTicks[kSoundVoices];  // each voice's notes' durations, up to its end or fault
    uint32_t notes[kSoundVoices];       // its notes, those of duration 0 included
    uint32_t ticks;                     // the longest voice's
    // The record is shorter than the four offsets: no voice can be read.
    bool headerCut;
    // The first voice, from 0, that ran past the record (-1: none), and where.
    int faultVoice;
    uint32_t faultOffset;

    bool faulted() const { return headerCut || faultVoice >= 0; }
};

// Reads every voice of the sound. The work is bounded by the record's
// length: each voice reads each of its bytes at most once.
SoundSummary SummarizeSound(const uint8_t* data, size_t length);

// A sound's length as it is shown: tenths of a second, rounded. In two
// steps, since the longest record's ticks times ten would not fit 32 bits.
constexpr uint32_t SoundTenths(uint32_t ticks) {
    return ticks / kSoundTicksPerSecond * 10 +
           ((ticks % kSoundTicksPerSecond) * 10 + kSoundTicksPerSecond / 2) / kSoundTicksPerSecond;
}

}  // namespace zemra
