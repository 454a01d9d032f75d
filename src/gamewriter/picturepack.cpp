// AGI version 3 picture packing. The colour argument of the picture
// commands 0xF0 (visual colour) and 0xF2 (priority colour) is stored as a
// single nibble, so the stored bytes run half a byte out of step from one
// colour command to the next. Writing the picture as a stream of nibbles,
// two per byte and one per colour, gives exactly that layout.
#include "gamewriter/bytewriter.h"
#include "gamewriter/gamewriter.h"

namespace zemra::gamewriter {

namespace {

class NibbleWriter {
public:
    void put(std::uint8_t nibble) {
        if (half_) {
            out_.back() |= nibble;
        } else {
            out_.push_back(static_cast<std::uint8_t>(nibble << 4));
        }
        half_ = !half_;
    }
    Bytes finish() { return std::move(out_); }

private:
    Bytes out_;
    bool half_ = false;
};

}  // namespace

Bytes PackPictureNibbles(const Bytes& picture) {
    NibbleWriter out;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        std::uint8_t value = picture[i];
        out.put(value >> 4);
        out.put(value & 0x0F);
        // A colour command as the very last byte has no colour to pack;
        // the expansion stops before it would read one.
        if ((value == 0xF0 || value == 0xF2) && i + 1 < picture.size()) {
            std::uint8_t colour = picture[++i];
            Require(colour <= 15, "picture colour " + std::to_string(colour) + " at byte " + std::to_string(i) +
                                      " does not fit a nibble");
            out.put(colour);
        }
    }
    return out.finish();
}

}  // namespace zemra::gamewriter
