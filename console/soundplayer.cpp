#include "soundplayer.h"

#include "hardware.h"

namespace preview {

namespace {

using zemra::kNoiseVoice;
using zemra::kSoundClock;
using zemra::kSoundVoices;
using zemra::SoundNote;

// The sound registers (the console's four programmable sound channels).
constexpr uint32_t kSquare1Sweep = 0x04000060;      // SOUND1CNT_L
constexpr uint32_t kSquare1Envelope = 0x04000062;   // SOUND1CNT_H: duty, envelope
constexpr uint32_t kSquare1Frequency = 0x04000064;  // SOUND1CNT_X
constexpr uint32_t kSquare2Envelope = 0x04000068;   // SOUND2CNT_L
constexpr uint32_t kSquare2Frequency = 0x0400006C;  // SOUND2CNT_H
constexpr uint32_t kWaveSelect = 0x04000070;        // SOUND3CNT_L: on, bank
constexpr uint32_t kWaveVolume = 0x04000072;        // SOUND3CNT_H
constexpr uint32_t kWaveFrequency = 0x04000074;     // SOUND3CNT_X
constexpr uint32_t kNoiseEnvelope = 0x04000078;     // SOUND4CNT_L
constexpr uint32_t kNoiseFrequency = 0x0400007C;    // SOUND4CNT_H
constexpr uint32_t kSoundOutput = 0x04000080;       // SOUNDCNT_L: channels to the speakers, their volume
constexpr uint32_t kSoundMix = 0x04000082;          // SOUNDCNT_H
constexpr uint32_t kSoundMaster = 0x04000084;       // SOUNDCNT_X
constexpr uint32_t kSoundBias = 0x04000088;         // SOUNDBIAS
constexpr uint32_t kWaveRam = 0x04000090;           // 16 bytes: 32 samples of 4 bits

constexpr uint16_t kMasterOn = 0x0080;
constexpr uint16_t kAllChannelsBothSidesLoudest = 0xFF77;
constexpr uint16_t kChannelsFullVolume = 0x0002;
constexpr uint16_t kMidBias = 0x0200;  // the output's middle level, 9-bit resolution
constexpr uint16_t kSweepOff = 0x0008;
constexpr uint16_t kHalfDuty = 2 << 6;
constexpr uint16_t kRestart = 0x8000;
constexpr uint16_t kWaveOn = 0x0080;
constexpr uint16_t kWaveBankOne = 0x0040;
constexpr uint16_t kNoiseSevenBits = 0x0008;

// The square channels sound at 131072 / (2048 - n) Hz, the wave channel's
// 32 samples at 65536 / (2048 - n) Hz: n for a tone of divisor d, rounded.
uint16_t ChannelRate(uint32_t channelClock, uint16_t divisor) {
    const uint32_t period = (channelClock * divisor + kSoundClock / 2) / kSoundClock;
    return static_cast<uint16_t>(period >= 2048 ? 0 : period == 0 ? 2047 : 2048 - period);
}

// The wave channel has five volumes only: the one nearest 15 - a of 15.
uint16_t WaveVolume(int volume) {
    if (volume <= 0) return 0;
    if (volume <= 5) return 3 << 13;  // 25%
    if (volume <= 9) return 2 << 13;  // 50%
    if (volume <= 13) return 1 << 15;  // 75%
    return 1 << 13;                    // 100%
}

// The noise channel's divider and shift clock (SOUND4CNT_H bits 0-2 and
// 4-7) nearest to shifting `rateTimes` / `rateOver` times 111860 Hz: it
// shifts at 524288 / (d * 2^s) Hz, with d = 2r, or 1 for r = 0.
uint16_t NoiseClock(uint64_t rateTimes, uint64_t rateOver) {
    uint16_t best = 0xFFFF;
    uint64_t bestError = 0;
    uint64_t bestDivider = 1;
    for (uint32_t shift = 0; shift < 14; ++shift) {
        for (uint32_t ratio = 0; ratio < 8; ++ratio) {
            const uint64_t divider = static_cast<uint64_t>(ratio == 0 ? 1u : 2 * ratio) << shift;
            // The error relative to the rate wanted is error / (111860 * times
            // * divider): compared without a division.
            const uint64_t made = 524288ull * rateOver;
            const uint64_t wanted = kSoundClock * rateTimes * divider;
            const uint64_t error = made > wanted ? made - wanted : wanted - made;
            if (best == 0xFFFF || error * bestDivider < bestError * divider) {
                bestError = error;
                bestDivider = divider;
                best = static_cast<uint16_t>((shift << 4) | ratio);
            }
        }
    }
    return best;
}

void FillWaveBank() {
    // A square wave: 16 samples high, 16 low.
    for (uint32_t offset = 0; offset < 16; offset += 2) Reg16(kWaveRam + offset) = offset < 8 ? 0xFFFF : 0x0000;
}

}  // namespace

void SoundPlayer::Start(const uint8_t* data, uint16_t length, uint32_t frame) {
    Stop();
    Reg16(kSoundMaster) = kMasterOn;  // first: the other registers take writes only then
    Reg16(kSoundOutput) = kAllChannelsBothSidesLoudest;
    Reg16(kSoundMix) = kChannelsFullVolume;
    // The console's start-up code sets it so; emulators that start the
    // program without it may not.
    Reg16(kSoundBias) = kMidBias;
    Reg16(kSquare1Sweep) = kSweepOff;
    // The processor writes the wave bank that is not played: both, in turn.
    Reg16(kWaveSelect) = 0;
    FillWaveBank();
    Reg16(kWaveSelect) = kWaveBankOne;
    FillWaveBank();
    for (int voice = 0; voice < kSoundVoices; ++voice) {
        voices_[voice] = zemra::SoundVoice(data, length, voice);
        remaining_[voice] = 0;
    }
    thirdToneDivisor_ = 0;
    noiseOn_ = false;
    playing_ = true;
    frame_ = frame;
    Tick();  // the first tick sounds at once
}

void SoundPlayer::Stop() {
    for (int voice = 0; voice < kSoundVoices; ++voice) Silence(voice);
    Reg16(kSoundMaster) = 0;
    playing_ = false;
}

bool SoundPlayer::Advance(uint32_t frame) {
    if (!playing_) return false;
    while (playing_ && frame_ != frame) {
        ++frame_;
        Tick();
    }
    return !playing_;
}

void SoundPlayer::Tick() {
    bool sounding = false;
    for (int voice = 0; voice < kSoundVoices; ++voice) {
        if (remaining_[voice] == 0) {
            // Notes of no duration take no tick: the next note follows at once.
            SoundNote note;
            bool read = false;
            while (voices_[voice].Next(note)) {
                read = true;
                if (note.duration != 0) break;
            }
            if (read && note.duration != 0) {
                PlayNote(voice, note);
                remaining_[voice] = note.duration;
            } else {
                Silence(voice);
            }
        }
        if (remaining_[voice] == 0) continue;
        --remaining_[voice];
        sounding = true;
    }
    if (!sounding) Stop();
}

void SoundPlayer::PlayNote(int voice, const SoundNote& note) {
    const int volume = 15 - note.attenuation;
    if (voice == kNoiseVoice) {
        noiseNote_ = note;
        noiseOn_ = true;
        SoundNoise();
        return;
    }
    if (voice == 2) {
        thirdToneDivisor_ = note.divisor;
        if (noiseOn_ && (noiseNote_.noise & zemra::kNoiseRateMask) == zemra::kNoiseRateOfThirdTone) SoundNoise();
    }
    if (volume == 0 || note.divisor == 0) {
        Silence(voice);
        return;
    }
    const uint16_t envelope = static_cast<uint16_t>((volume << 12) | kHalfDuty);
    if (voice == 0) {
        Reg16(kSquare1Envelope) = envelope;
        Reg16(kSquare1Frequency) = kRestart | ChannelRate(131072, note.divisor);
    } else if (voice == 1) {
        Reg16(kSquare2Envelope) = envelope;
        Reg16(kSquare2Frequency) = kRestart | ChannelRate(131072, note.divisor);
    } else {
        Reg16(kWaveSelect) = kWaveOn;
        Reg16(kWaveVolume) = WaveVolume(volume);
        Reg16(kWaveFrequency) = kRestart | ChannelRate(65536, note.divisor);
    }
}

// The noise note now playing: white noise shifts at the chip's rate; the
// periodic noise, a pulse every 15 shifts, takes the channel's 7-bit
// sequence, which repeats every 127 shifts, shifting 127 / 15 as fast so
// that it keeps its pitch.
void SoundPlayer::SoundNoise() {
    const int volume = 15 - noiseNote_.attenuation;
    const int rate = noiseNote_.noise & zemra::kNoiseRateMask;
    const uint32_t over = rate == zemra::kNoiseRateOfThirdTone ? thirdToneDivisor_ : 16u << rate;
    if (volume == 0 || over == 0) {
        Reg16(kNoiseEnvelope) = 0;
        return;
    }
    const bool white = noiseNote_.noise & zemra::kNoiseWhite;
    const uint16_t clock = white ? NoiseClock(1, over) : NoiseClock(127, 15 * over);
    Reg16(kNoiseEnvelope) = static_cast<uint16_t>(volume << 12);
    Reg16(kNoiseFrequency) = static_cast<uint16_t>(kRestart | (white ? 0 : kNoiseSevenBits) | clock);
}

void SoundPlayer::Silence(int voice) {
    if (voice == kNoiseVoice) noiseOn_ = false;
    // An envelope of volume 0 going down switches a channel off.
    static constexpr uint32_t kOff[kSoundVoices] = {kSquare1Envelope, kSquare2Envelope, kWaveSelect,
                                                    kNoiseEnvelope};
    Reg16(kOff[voice]) = 0;
}

}  // namespace preview
