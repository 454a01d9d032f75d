/*
 * Steps through a sound record voice by voice and totals it. A SoundVoice takes its start from the
 * header's offset table and then only moves forward, and SummarizeSound runs a fresh one for each
 * voice until Next returns false. The end mark and a fault both stop a reader for good; faulted()
 * tells them apart.
 */
#include "agisound/agisound.h"

namespace zemra {

namespace {

uint16_t ReadLE16(const uint8_t* data, uint32_t at) { return static_cast<uint16_t>(data[at] | (data[at + 1] << 8)); }

}  // namespace

SoundVoice::SoundVoice(const uint8_t* data, size_t length, int voice) : data_(data), length_(length), ended_(false) {
    if (length < kSoundHeaderSize || voice < 0 || voice >= kSoundVoices) {
        at_ = 0;
        Fault();
        return;
    }
    at_ = ReadLE16(data, 2 * static_cast<uint32_t>(voice));
}

void SoundVoice::Fault() {
    ended_ = true;
    faulted_ = true;
}

bool SoundVoice::Next(SoundNote& note) {
    if (ended_) return false;
    // Compared as remaining bytes, so that no sum can wrap round.
    if (at_ > length_ || length_ - at_ < 2) {
        // at_ stays where the unreadable duration begins, which is what faultOffset() then
        // reports.
        Fault();
        return false;
    }
    const uint16_t duration = ReadLE16(data_, at_);
    // Tested before the five-byte check, because the end mark may be the record's last two bytes.
    if (duration == kSoundVoiceEnd) {
        ended_ = true;
        return false;
    }
    if (length_ - at_ < kSoundNoteSize) {
        Fault();
        return false;
    }
    const uint8_t high = data_[at_ + 2];
    const uint8_t low = data_[at_ + 3];
    note.duration = duration;
    // High 0x0F and low 0x8E give 0xF0 | 0x0E = 254, a tone of about 440 Hz.
    note.divisor = static_cast<uint16_t>(((high & 0x3F) << 4) | (low & 0x0F));
    note.attenuation = data_[at_ + 4] & 0x0F;
    note.noise = low & 0x07;
    at_ += kSoundNoteSize;
    return true;
}

SoundSummary SummarizeSound(const uint8_t* data, size_t length) {
    // Each field set on its own: a cleared structure would take a memset,
    // which a freestanding build has not.
    SoundSummary summary;
    summary.ticks = 0;
    summary.headerCut = length < kSoundHeaderSize;
    summary.faultVoice = -1;
    summary.faultOffset = 0;
    for (int voice = 0; voice < kSoundVoices; ++voice) {
        uint32_t ticks = 0;
        uint32_t notes = 0;
        if (!summary.headerCut) {
            SoundVoice reader(data, length, voice);
            SoundNote note;
            while (reader.Next(note)) {
                ticks += note.duration;
                ++notes;
            }
            // Only the first faulting voice is named, but the notes read before a fault still
            // count.
            if (reader.faulted() && summary.faultVoice < 0) {
                summary.faultVoice = voice;
                summary.faultOffset = reader.faultOffset();
            }
        }
        summary.voiceTicks[voice] = ticks;
        summary.notes[voice] = notes;
        if (ticks > summary.ticks) summary.ticks = ticks;
    }
    return summary;
}

}  // namespace zemra
