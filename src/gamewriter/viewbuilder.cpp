/*
 * Builds the bytes of an AGI view from cels drawn as rows of hexadecimal digits. The setters only
 * record loops, timing and description; build() lays out header, loop offset table, loops and
 * description, and run-length codes the cels. A mirrored loop stores no cels: its table entry
 * points at its source loop, whose cel headers carry the mirror bits. The source must therefore be
 * added before its mirror.
 */
#include <algorithm>
#include <string>

#include "gamewriter/bytewriter.h"
#include "gamewriter/gamewriter.h"

namespace zemra::gamewriter {

namespace {

int ColourOf(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    Require(false, std::string("a view cel's pixel is no hexadecimal digit: ") + digit);
    return 0;
}

// The cel's header and rows; `flags` carries the mirror bits.
void AppendCel(Bytes& out, const ViewCelArt& cel, int flags) {
    // The longest row sets the width; shorter rows count as transparent at the right.
    std::size_t width = 0;
    for (const std::string& row : cel.rows) width = std::max(width, row.size());
    Require(width <= 255 && cel.rows.size() <= 255, "a view cel is larger than 255 pixels");
    out.push_back(static_cast<std::uint8_t>(width));
    out.push_back(static_cast<std::uint8_t>(cel.rows.size()));
    out.push_back(static_cast<std::uint8_t>(flags | (cel.transparent & 0x0F)));
    for (const std::string& row : cel.rows) {
        // Transparent pixels at the end of a row are not stored. With transparent 0, the row
        // 2233300 becomes 22 33 00.
        std::size_t end = row.size();
        while (end > 0 && ColourOf(row[end - 1]) == cel.transparent) --end;
        for (std::size_t x = 0; x < end;) {
            const int colour = ColourOf(row[x]);
            // The count has four bits, so 20 pixels of colour 4 become 4F 45. It is at least 1, so
            // a run of colour 0 is never mistaken for the zero that ends the row.
            int count = 0;
            while (x < end && count < 15 && ColourOf(row[x]) == colour) ++x, ++count;
            out.push_back(static_cast<std::uint8_t>(colour << 4 | count));
        }
        out.push_back(0);
    }
}

}  // namespace

ViewBuilder& ViewBuilder::stepAndCycle(int stepSize, int cycleTime) {
    stepSize_ = stepSize;
    cycleTime_ = cycleTime;
    return *this;
}

ViewBuilder& ViewBuilder::loop(const std::vector<ViewCelArt>& cels) {
    loops_.push_back({cels, -1, false});
    return *this;
}

ViewBuilder& ViewBuilder::mirrorOf(int source) {
    // A mirror of a mirror is refused, since that loop has no cels to share.
    Require(source >= 0 && source < static_cast<int>(loops_.size()) && loops_[source].source < 0,
            "a mirrored loop needs a loop with cels of its own before it");
    Require(source <= 7, "a view's cels name their loop in three bits");
    loops_[source].mirrored = true;
    loops_.push_back({{}, source, false});
    return *this;
}

ViewBuilder& ViewBuilder::description(const std::string& text) {
    description_ = text;
    return *this;
}

Bytes ViewBuilder::build() const {
    // The last two bytes are the description's offset and stay 0 without one.
    Bytes out{static_cast<std::uint8_t>(stepSize_), static_cast<std::uint8_t>(cycleTime_),
              static_cast<std::uint8_t>(loops_.size()), 0, 0};
    out.resize(5 + 2 * loops_.size());
    std::vector<std::size_t> loopAt(loops_.size());
    for (std::size_t l = 0; l < loops_.size(); ++l) {
        const Loop& loop = loops_[l];
        if (loop.source >= 0) continue;
        loopAt[l] = out.size();
        out.push_back(static_cast<std::uint8_t>(loop.cels.size()));
        const std::size_t offsets = out.size();
        out.resize(out.size() + 2 * loop.cels.size());
        for (std::size_t c = 0; c < loop.cels.size(); ++c) {
            // Cel offsets count from the loop's own count byte: with two cels the first lies at 1
            // + 4 = 5.
            SetLE16(out, offsets + 2 * c, static_cast<std::uint16_t>(out.size() - loopAt[l]));
            // For mirrored loop 2 the flags are 0x80 | 0x20 = 0xA0, leaving the low bits for the
            // transparent colour.
            AppendCel(out, loop.cels[c], loop.mirrored ? 0x80 | static_cast<int>(l) << 4 : 0);
        }
    }
    // Loop offsets are filled in once every stored loop has its place, so mirrors can copy theirs.
    for (std::size_t l = 0; l < loops_.size(); ++l) {
        if (loops_[l].source >= 0) loopAt[l] = loopAt[static_cast<std::size_t>(loops_[l].source)];
        SetLE16(out, 5 + 2 * l, static_cast<std::uint16_t>(loopAt[l]));
    }
    if (!description_.empty()) {
        SetLE16(out, 3, static_cast<std::uint16_t>(out.size()));
        out.insert(out.end(), description_.begin(), description_.end());
        out.push_back(0);
    }
    // No offset written above exceeds the final size, so this check covers their narrowing to 16
    // bits too.
    Require(out.size() <= 0xFFFF, "a view is larger than 64 KB");
    return out;
}

}  // namespace zemra::gamewriter
