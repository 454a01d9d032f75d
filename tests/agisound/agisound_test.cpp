// The sound reader: notes as the chip's bytes give them, each voice's
// length, and voices that run past their record ending there, marked.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "agisound/agisound.h"

namespace zemra {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A note as a sound holds it: the duration, the divisor split over bytes 2
// and 3 behind the chip's register bits of tone voice `voice`, and the
// attenuation behind its volume register bits.
Bytes Note(std::uint16_t duration, std::uint16_t divisor, std::uint8_t attenuation, int voice = 0) {
    return {static_cast<std::uint8_t>(duration), static_cast<std::uint8_t>(duration >> 8),
            static_cast<std::uint8_t>(divisor >> 4), static_cast<std::uint8_t>(0x80 | (voice << 5) | (divisor & 0x0F)),
            static_cast<std::uint8_t>(0x90 | (voice << 5) | attenuation)};
}

Bytes NoiseNote(std::uint16_t duration, std::uint8_t control, std::uint8_t attenuation) {
    return {static_cast<std::uint8_t>(duration), static_cast<std::uint8_t>(duration >> 8), 0x00,
            static_cast<std::uint8_t>(0xE0 | control), static_cast<std::uint8_t>(0xF0 | attenuation)};
}

const Bytes kEnd = {0xFF, 0xFF};

// A sound of the four voices given, each in turn after the offsets.
Bytes Sound(const std::vector<Bytes>& voices) {
    Bytes sound(kSoundHeaderSize);
    for (std::size_t voice = 0; voice < voices.size(); ++voice) {
        sound[2 * voice] = static_cast<std::uint8_t>(sound.size());
        sound[2 * voice + 1] = static_cast<std::uint8_t>(sound.size() >> 8);
        sound.insert(sound.end(), voices[voice].begin(), voices[voice].end());
    }
    return sound;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

std::vector<SoundNote> NotesOf(const Bytes& sound, int voice, bool* faulted = nullptr) {
    SoundVoice reader(sound.data(), sound.size(), voice);
    std::vector<SoundNote> notes;
    SoundNote note;
    while (reader.Next(note)) notes.push_back(note);
    EXPECT_TRUE(reader.ended());
    if (faulted) *faulted = reader.faulted();
    return notes;
}

TEST(SoundReader, ReadsEachNoteOfEachVoice) {
    const Bytes sound = Sound({Join({Note(30, 0x3FF, 0), Note(0, 0x155, 15), Note(12, 0x2AA, 7), kEnd}),
                               Join({Note(100, 1, 3, 1), kEnd}), kEnd,
                               Join({NoiseNote(20, 0x04, 2), NoiseNote(5, 0x03, 9), kEnd})});
    std::vector<SoundNote> tone = NotesOf(sound, 0);
    ASSERT_EQ(3u, tone.size());
    EXPECT_EQ(30, tone[0].duration);
    EXPECT_EQ(0x3FF, tone[0].divisor);
    EXPECT_EQ(0, tone[0].attenuation);
    EXPECT_EQ(0, tone[1].duration);
    EXPECT_EQ(0x155, tone[1].divisor);
    EXPECT_EQ(15, tone[1].attenuation);
    EXPECT_EQ(0x2AA, tone[2].divisor);
    EXPECT_EQ(7, tone[2].attenuation);
    std::vector<SoundNote> second = NotesOf(sound, 1);
    ASSERT_EQ(1u, second.size());
    EXPECT_EQ(1, second[0].divisor) << "the register bits of the second voice are no part of the divisor";
    EXPECT_EQ(3, second[0].attenuation);
    EXPECT_TRUE(NotesOf(sound, 2).empty());
    std::vector<SoundNote> noise = NotesOf(sound, kNoiseVoice);
    ASSERT_EQ(2u, noise.size());
    EXPECT_EQ(kNoiseWhite, noise[0].noise);
    EXPECT_EQ(2, noise[0].attenuation);
    EXPECT_EQ(kNoiseRateOfThirdTone, noise[1].noise & kNoiseRateMask);
    EXPECT_EQ(0, noise[1].noise & kNoiseWhite);

    SoundSummary summary = SummarizeSound(sound.data(), sound.size());
    EXPECT_FALSE(summary.faulted());
    EXPECT_EQ(42u, summary.voiceTicks[0]);
    EXPECT_EQ(3u, summary.notes[0]) << "a note of no duration is a note";
    EXPECT_EQ(100u, summary.voiceTicks[1]);
    EXPECT_EQ(0u, summary.voiceTicks[2]);
    EXPECT_EQ(25u, summary.voiceTicks[3]);
    EXPECT_EQ(100u, summary.ticks) << "a sound lasts as long as its longest voice";
}

// Voices may share their notes and need not follow each other in order.
TEST(SoundReader, VoicesMayShareTheirNotes) {
    Bytes sound = Join({{0, 0, 0, 0, 0, 0, 0, 0}, Note(10, 200, 4), Note(20, 300, 5), kEnd});
    const std::uint8_t offsets[] = {13, 8, 18, 8};  // the second note, the first, the end, the first
    for (int voice = 0; voice < 4; ++voice) sound[2 * voice] = offsets[voice];
    SoundSummary summary = SummarizeSound(sound.data(), sound.size());
    EXPECT_FALSE(summary.faulted());
    EXPECT_EQ(20u, summary.voiceTicks[0]);
    EXPECT_EQ(30u, summary.voiceTicks[1]);
    EXPECT_EQ(0u, summary.voiceTicks[2]);
    EXPECT_EQ(30u, summary.voiceTicks[3]);
}

struct Damage {
    const char* name;
    Bytes sound;
    int faultVoice;
    std::uint32_t faultOffset;
    std::uint32_t ticks;  // of the notes before the fault, the longest voice's
};

std::ostream& operator<<(std::ostream& out, const Damage& damage) { return out << damage.name; }

const Bytes kWhole = Sound({Join({Note(30, 100, 0), kEnd}), kEnd, kEnd, kEnd});

Bytes Cut(Bytes sound, std::size_t size) {
    sound.resize(size);
    return sound;
}

Bytes WithOffset(Bytes sound, int voice, std::uint16_t offset) {
    sound[2 * voice] = static_cast<std::uint8_t>(offset);
    sound[2 * voice + 1] = static_cast<std::uint8_t>(offset >> 8);
    return sound;
}

const Damage kDamages[] = {
    // The record ends right after the first voice's note: no end mark.
    {"end_mark_missing", Sound({kEnd, kEnd, kEnd, Note(30, 100, 0)}), 3, 19, 30},
    // ... one byte of the end mark only.
    {"end_mark_cut", Cut(kWhole, 14), 0, 13, 30},
    // ... inside the note.
    {"note_cut", Cut(kWhole, 11), 0, 8, 0},
    {"offset_past_the_record", WithOffset(kWhole, 2, 0x00FF), 2, 0xFF, 30},
    {"offset_at_the_largest", WithOffset(kWhole, 3, 0xFFFF), 3, 0xFFFF, 30},
    {"offset_on_the_last_byte", WithOffset(kWhole, 1, static_cast<std::uint16_t>(kWhole.size() - 1)), 1,
     static_cast<std::uint32_t>(kWhole.size() - 1), 30},
};

class SoundDamage : public testing::TestWithParam<Damage> {};

// The voice that runs past its record ends there, faulted, with the notes
// read before; the other voices are read as they are.
TEST_P(SoundDamage, EndsTheVoiceWhereItRunsPastTheRecord) {
    const Damage& damage = GetParam();
    // Exactly the record's bytes, so that the sanitizer sees any read past them.
    std::vector<std::uint8_t> record(damage.sound);
    SoundSummary summary = SummarizeSound(record.data(), record.size());
    EXPECT_TRUE(summary.faulted());
    EXPECT_FALSE(summary.headerCut);
    EXPECT_EQ(damage.faultVoice, summary.faultVoice);
    EXPECT_EQ(damage.faultOffset, summary.faultOffset);
    EXPECT_EQ(damage.ticks, summary.ticks);
    bool faulted = false;
    NotesOf(record, damage.faultVoice, &faulted);
    EXPECT_TRUE(faulted);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundDamage, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(SoundReader, ARecordShorterThanTheOffsetsHasNoVoice) {
    for (std::size_t size = 0; size < kSoundHeaderSize; ++size) {
        Bytes record(kWhole.begin(), kWhole.begin() + static_cast<std::ptrdiff_t>(size));
        SoundSummary summary = SummarizeSound(record.data(), record.size());
        EXPECT_TRUE(summary.headerCut) << size;
        EXPECT_TRUE(summary.faulted()) << size;
        EXPECT_EQ(0u, summary.ticks) << size;
        SoundVoice voice(record.data(), record.size(), 0);
        SoundNote note;
        EXPECT_FALSE(voice.Next(note)) << size;
        EXPECT_TRUE(voice.faulted()) << size;
    }
    SoundSummary none = SummarizeSound(nullptr, 0);
    EXPECT_TRUE(none.headerCut);
}

// The longest voice a record can hold: every note of the largest duration,
// and no sum wraps round.
TEST(SoundReader, CountsTheLongestRecordWithoutWrapping) {
    const int notes = (0xFFFF - kSoundHeaderSize - 2) / kSoundNoteSize;
    Bytes sound = {8, 0};
    const std::uint16_t end = static_cast<std::uint16_t>(kSoundHeaderSize + notes * kSoundNoteSize);
    for (int voice = 1; voice < kSoundVoices; ++voice) {
        sound.push_back(static_cast<std::uint8_t>(end));
        sound.push_back(static_cast<std::uint8_t>(end >> 8));
    }
    for (int i = 0; i < notes; ++i) {
        Bytes note = Note(0xFFFE, 1, 0);
        sound.insert(sound.end(), note.begin(), note.end());
    }
    sound.insert(sound.end(), kEnd.begin(), kEnd.end());
    ASSERT_EQ(0xFFFFu, sound.size());
    SoundSummary summary = SummarizeSound(sound.data(), sound.size());
    EXPECT_FALSE(summary.faulted());
    EXPECT_EQ(static_cast<std::uint32_t>(notes), summary.notes[0]);
    const std::uint32_t ticks = static_cast<std::uint32_t>(notes) * 0xFFFE;
    EXPECT_EQ(ticks, summary.ticks);
    EXPECT_EQ(ticks / 6, SoundTenths(ticks)) << "the longest sound's length in tenths";
}

TEST(SoundReader, GivesALengthInTenthsOfASecondRounded) {
    EXPECT_EQ(0u, SoundTenths(0));
    EXPECT_EQ(0u, SoundTenths(2));
    EXPECT_EQ(1u, SoundTenths(3));  // 0.05 s
    EXPECT_EQ(10u, SoundTenths(60));
    EXPECT_EQ(15u, SoundTenths(89));
}

}  // namespace
}  // namespace zemra
