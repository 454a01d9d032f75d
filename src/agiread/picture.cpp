// AGI version 3 picture packing. The colour argument of the commands 0xF0
// (visual colour) and 0xF2 (priority colour) is stored as one nibble, which
// puts the rest of the stream half a byte out of step until the next colour
// command's nibble brings it back.
#include "agiread/picture.h"

#include <algorithm>

namespace zemra {

namespace {

constexpr std::uint8_t kSetVisualColour = 0xF0;
constexpr std::uint8_t kSetPriorityColour = 0xF2;

}  // namespace

std::size_t ExpandPicture(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output,
                          std::size_t length) {
    // A stream in shifted mode may need the nibble after its last stored
    // byte; bytes past the stored ones read as zero so that exactly
    // `length` bytes always come out and nothing outside is read.
    std::size_t position = 0;
    auto next = [&]() -> std::uint8_t {
        std::uint8_t byte = position < inputLength ? input[position] : 0;
        ++position;
        return byte;
    };
    auto isColourCommand = [](std::uint8_t value) { return value == kSetVisualColour || value == kSetPriorityColour; };

    std::size_t written = 0;
    while (written < length) {
        // Aligned: stored bytes are copied whole up to and including the
        // next colour command.
        const std::size_t stored = position < inputLength ? inputLength - position : 0;
        const std::size_t run = std::min(length - written, stored);
        const std::uint8_t* from = run > 0 ? input + position : input;
        const std::uint8_t* command = std::find_if(from, from + run, isColourCommand);
        const std::size_t copied = static_cast<std::size_t>(command - from) + (command < from + run ? 1 : 0);
        std::copy_n(from, copied, output + written);
        position += copied;
        written += copied;
        if (command == from + run) {
            // No colour command before the output or the stored bytes end:
            // the rest of the output reads zeros.
            while (written < length) output[written++] = next();
            return position;
        }
        if (written == length) return position;
        std::uint8_t previous = next();
        output[written++] = static_cast<std::uint8_t>(previous >> 4);

        // Shifted: every value takes the low half of one stored byte and
        // the high half of the next, until a colour command's nibble brings
        // the stream back into step.
        while (written < length) {
            const std::uint8_t b = next();
            const std::uint8_t value = static_cast<std::uint8_t>(((previous & 0x0F) << 4) | (b >> 4));
            output[written++] = value;
            if (isColourCommand(value)) {
                if (written < length) output[written++] = static_cast<std::uint8_t>(b & 0x0F);
                break;
            }
            previous = b;
        }
    }
    return position;
}

}  // namespace zemra
