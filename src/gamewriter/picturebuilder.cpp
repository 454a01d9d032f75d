// AGI picture streams: a command byte (0xF0 and up) followed by its
// arguments, each one byte below 0xF0; the stream ends with 0xFF.
#include "gamewriter/bytewriter.h"
#include "gamewriter/gamewriter.h"

namespace zemra::gamewriter {

namespace {

constexpr std::uint8_t kVisualOn = 0xF0, kVisualOff = 0xF1, kPriorityOn = 0xF2, kPriorityOff = 0xF3;
constexpr std::uint8_t kAbsoluteLine = 0xF6, kFill = 0xF8, kPen = 0xF9, kPlot = 0xFA, kEnd = 0xFF;

// The limit of 15 also lets PackPictureNibbles store the colour as one nibble.
std::uint8_t Colour(int colour) {
    Require(colour >= 0 && colour <= 15, "a picture colour is 0 to 15");
    return static_cast<std::uint8_t>(colour);
}

}  // namespace

PictureBuilder& PictureBuilder::visual(int colour) {
    stream_.push_back(kVisualOn);
    stream_.push_back(Colour(colour));
    return *this;
}

PictureBuilder& PictureBuilder::visualOff() {
    stream_.push_back(kVisualOff);
    return *this;
}

PictureBuilder& PictureBuilder::priority(int colour) {
    stream_.push_back(kPriorityOn);
    stream_.push_back(Colour(colour));
    return *this;
}

PictureBuilder& PictureBuilder::priorityOff() {
    stream_.push_back(kPriorityOff);
    return *this;
}

// Writes bare coordinates with no command byte, so it continues the arguments of whatever command
// came last; line, fill and plot rely on that. The limits keep both bytes below 0xF0, where they
// cannot be taken for a command.
PictureBuilder& PictureBuilder::point(PicturePoint at) {
    Require(at.x >= 0 && at.x <= 159 && at.y >= 0 && at.y <= 167, "a picture point lies in 0..159 x 0..167");
    stream_.push_back(static_cast<std::uint8_t>(at.x));
    stream_.push_back(static_cast<std::uint8_t>(at.y));
    return *this;
}

// No point count is written: the list runs until the next command byte.
PictureBuilder& PictureBuilder::line(const std::vector<PicturePoint>& points) {
    Require(!points.empty(), "a line has at least one point");
    stream_.push_back(kAbsoluteLine);
    for (PicturePoint at : points) point(at);
    return *this;
}

// The first corner is repeated to close the outline, so the command takes 11 bytes.
PictureBuilder& PictureBuilder::rectangle(int left, int top, int right, int bottom) {
    return line({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
}

PictureBuilder& PictureBuilder::fill(const std::vector<PicturePoint>& points) {
    Require(!points.empty(), "a fill has at least one point");
    stream_.push_back(kFill);
    for (PicturePoint at : points) point(at);
    return *this;
}

PictureBuilder& PictureBuilder::pen(int size, bool circle, bool textured) {
    Require(size >= 0 && size <= 7, "a pen size is 0 to 7");
    // A textured square pen of size 3 gives 0x03 | 0x10 | 0x20 = 0x33.
    stream_.push_back(kPen);
    // Bits 0-2 the size, bit 4 set for a square, bit 5 set for a textured pen.
    stream_.push_back(static_cast<std::uint8_t>(size | (circle ? 0 : 0x10) | (textured ? 0x20 : 0)));
    // plot() must know this, because the pen decides whether its points carry a texture byte. Call
    // pen() before the plots it is meant for.
    texturedPen_ = textured;
    return *this;
}

PictureBuilder& PictureBuilder::plot(const std::vector<PicturePoint>& points, int texture) {
    Require(!points.empty(), "a plot has at least one point");
    // 119 doubled is 238 (0xEE), the last even value below the command bytes; 120 would give 0xF0.
    // The range is checked even when the pen is not textured and the value goes unused.
    Require(texture >= 0 && texture <= 119, "a plot texture is 0 to 119");
    stream_.push_back(kPlot);
    for (PicturePoint at : points) {
        // With a textured pen each point takes three bytes: texture 5 at (10, 20) gives 0A 0A 14.
        // Otherwise just the two coordinates are written.
        if (texturedPen_) stream_.push_back(static_cast<std::uint8_t>(texture * 2));
        point(at);
    }
    return *this;
}

Bytes PictureBuilder::build() const {
    // The end byte goes into a copy, so more commands can be added after a build.
    Bytes stream = stream_;
    stream.push_back(kEnd);
    return stream;
}

}  // namespace zemra::gamewriter
