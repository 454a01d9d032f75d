// AGI version 3 picture packing. The colour argument of the commands 0xF0
// (visual colour) and 0xF2 (priority colour) is stored as one nibble, which
// puts the rest of the stream half a byte out of step until the next colour
// command's nibble brings it back.
#include "agiread/picture.h"

namespace zemra {

namespace {

constexpr std::uint8_t kSetVisualColour = 0xF0;
constexpr std::uint8_t kSetPriorityColour = 0xF2;

}  // namespace

void ExpandPicture(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output, std::size_t length) {
    // A stream in shifted mode may need the nibble after its last stored
    // byte; bytes past the stored ones read as zero so that exactly
    // `length` bytes always come out and nothing outside is read.
    std::size_t position = 0;
    auto next = [&]() -> std::uint8_t {
        std::uint8_t byte = position < inputLength ? input[position] : 0;
        ++position;
        return byte;
    };

    bool shifted = false;
    std::uint8_t previous = 0;
    std::size_t written = 0;
    while (written < length) {
        std::uint8_t b = next();
        std::uint8_t value = shifted ? static_cast<std::uint8_t>(((previous & 0x0F) << 4) | (b >> 4)) : b;
        output[written++] = value;
        if (value == kSetVisualColour || value == kSetPriorityColour) {
            if (written == length) break;
            if (!shifted) {
                b = next();
                output[written++] = static_cast<std::uint8_t>(b >> 4);
                shifted = true;
            } else {
                output[written++] = static_cast<std::uint8_t>(b & 0x0F);
                shifted = false;
            }
        }
        previous = b;
    }
}

}  // namespace zemra
