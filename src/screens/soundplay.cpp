/*
 * Presses A and samples the emulated sound registers after each frame to time a sound from start
 * to end. Each pass of the loop runs one frame, sets the keys for the next, updates the timing and
 * then looks at the probe for a newly finished page. The session must already be on the sounds
 * page, as the first press acts on what is selected there.
 */
#include "screens/soundplay.h"

namespace zemra::screens {

namespace {

constexpr std::uint32_t kSoundMasterAddress = 0x04000084;  // SOUNDCNT_X, a word of its own

}  // namespace

SoundRegisters ReadSoundRegisters(const Emulator& emulator) {
    const std::uint32_t value = emulator.read32(kSoundMasterAddress);
    return SoundRegisters{(value & 0x80) != 0, value & 0x0F};
}

ChannelRegisters ReadChannelRegisters(const Emulator& emulator) {
    // The bus is read in aligned words: 0x04000062 reads the word at 0x04000060 and shifts it
    // right by 16.
    auto half = [&emulator](std::uint32_t address) {
        return static_cast<std::uint16_t>(emulator.read32(address & ~3u) >> (8 * (address & 2)));
    };
    return ChannelRegisters{half(0x04000062), half(0x04000064), half(0x04000068), half(0x0400006C),
                            half(0x04000072), half(0x04000074), half(0x04000078), half(0x0400007C)};
}

SoundPlay PlaySelectedSound(Session& session, int patience, int stopAfter) {
    SoundPlay play;
    Emulator& emulator = session.emulator();
    std::uint32_t drawCount = session.probe().drawCount;
    int pagesSeen = 0;  // 1 once the page after A is there, 2 once the page after the end is
    int onFrame = -1;
    int playingPageFrame = -1;
    emulator.holdKeys(KEY_A);
    for (int frame = 0; frame < patience; ++frame) {
        session.runFrame();
        // Keys set here act in the next frame: with the playing page seen at frame 4 and stopAfter
        // 10, A is held during frame 15.
        const bool stopNow = stopAfter >= 0 && playingPageFrame >= 0 && frame == playingPageFrame + stopAfter;
        emulator.holdKeys(stopNow ? std::uint32_t{KEY_A} : 0u);
        const SoundRegisters registers = ReadSoundRegisters(emulator);
        play.channelsSeen |= registers.channelsOn;
        if (registers.masterOn && onFrame < 0) onFrame = frame;
        // play.frames is at least 1 once set, so zero means that the end is not yet timed, and
        // later switching cannot overwrite it.
        if (!registers.masterOn && onFrame >= 0 && play.frames == 0) {
            play.frames = frame - onFrame;
            if (stopAfter >= 0 && playingPageFrame >= 0) play.stopDelay = frame - (playingPageFrame + stopAfter);
        }
        const ZemraProbe now = session.probe();
        if (now.busy || now.drawCount == drawCount) continue;
        drawCount = now.drawCount;
        if (now.page != kPageSounds)
            throw ConsoleFault("wanted the sounds page, but the program shows: " + DescribeProbe(now));
        if (pagesSeen == 0 && (now.sub & kSoundPlaying)) {
            play.started = true;
            playingPageFrame = frame;
            pagesSeen = 1;
            continue;
        }
        if (now.sub & kSoundPlaying) continue;
        play.endShown = true;
        play.offAfter = !registers.masterOn;
        session.runFrame();  // the whole page on the screen, and the key released
        return play;
    }
    return play;
}

}  // namespace zemra::screens
