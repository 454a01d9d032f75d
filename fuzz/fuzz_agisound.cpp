// The sound reader over arbitrary records, read from a buffer of exactly
// the input's size so that any read past its end is caught. Every voice
// ends, with its notes' durations adding up to what the summary says, and
// the first voice to fault is the one it names.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "agisound/agisound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0xFFFF) return 0;  // a record holds at most 65535 bytes
    std::vector<std::uint8_t> record(data, data + size);
    const zemra::SoundSummary summary = zemra::SummarizeSound(record.data(), record.size());
    int firstFaulted = -1;
    for (int voice = 0; voice < zemra::kSoundVoices; ++voice) {
        zemra::SoundVoice reader(record.data(), record.size(), voice);
        zemra::SoundNote note;
        std::uint32_t ticks = 0;
        std::uint32_t notes = 0;
        while (reader.Next(note)) {
            ticks += note.duration;
            if (++notes > size / zemra::kSoundNoteSize || note.divisor > 0x3FF || note.attenuation > 15)
                __builtin_trap();
        }
        if (!reader.ended() || ticks != summary.voiceTicks[voice] || ticks > summary.ticks) __builtin_trap();
        if (reader.faulted() && firstFaulted < 0) firstFaulted = voice;
    }
    // A record too short for the offsets faults every voice.
    if (firstFaulted != (summary.headerCut ? 0 : summary.faultVoice)) __builtin_trap();
    return 0;
}
