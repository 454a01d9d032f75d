/*
 * Turns screen pixels back into text by exact glyph lookup. A table from glyph rows to characters
 * is built from the font on first use; each screen cell is reduced to rows of the same form and
 * looked up there, and 0x7F stands for a cell without a match. The line and page readers are loops
 * over the cell reader. Expected text can be sent through the same table, so that both sides of a
 * comparison lose the same distinctions.
 */
#include "screens/screentext.h"

#include <array>
#include <cstring>
#include <map>

#include "font.h"

namespace zemra::screens {

namespace {

using GlyphBits = std::array<std::uint8_t, preview::kCellHeight>;

GlyphBits BitsOf(std::uint8_t character) {
    GlyphBits bits;
    std::memcpy(bits.data(), preview::GlyphRows(character), bits.size());
    return bits;
}

// Each glyph with the first character that has it, in byte order.
struct Glyphs {
    std::map<GlyphBits, char> characterOf;

    Glyphs() {
        // From the marks of lists at 0x1E and 0x1F on.
        for (int character = 0x1E; character <= 0xFF; ++character) {
            // 0x7F is the mark for no match, so it must not also be a glyph's character.
            if (character == 0x7F) continue;
            // emplace leaves an existing key alone, so the lowest byte wins where characters share
            // a glyph.
            characterOf.emplace(BitsOf(static_cast<std::uint8_t>(character)), static_cast<char>(character));
        }
    }
};

const Glyphs& FontGlyphs() {
    static const Glyphs glyphs;
    return glyphs;
}

char ReadCell(const Screen& screen, int x, int y) {
    // The background is the colour most of the cell shows: a glyph lights
    // fewer than half of its 60 pixels.
    std::map<std::uint16_t, int> counts;
    for (int row = 0; row < preview::kCellHeight; ++row)
        for (int column = 0; column < preview::kCellWidth; ++column) ++counts[screen.colour555(x + column, y + row)];
    std::uint16_t background = 0;
    int most = -1;
    // On a tie the lowest colour value wins, as the map is walked in order.
    for (auto [colour, count] : counts)
        if (count > most) background = colour, most = count;
    GlyphBits bits{};
    for (int row = 0; row < preview::kCellHeight; ++row) {
        if (screen.colour555(x + 5, y + row) != background) return '\x7F';  // the gap column is never lit
        // Column 0 is bit 4 and column 4 is bit 0: a row lit at both ends gives 0x11.
        for (int column = 0; column < 5; ++column)
            if (screen.colour555(x + column, y + row) != background)
                bits[row] |= static_cast<std::uint8_t>(0x10 >> column);
    }
    auto found = FontGlyphs().characterOf.find(bits);
    return found == FontGlyphs().characterOf.end() ? '\x7F' : found->second;
}

}  // namespace

std::string ReadTextAt(const Screen& screen, int x, int y, int count) {
    std::string text;
    for (int cell = 0; cell < count; ++cell) {
        int left = x + cell * preview::kCellWidth;
        // Stops before a cell that would cross the right or bottom edge, so the text may be
        // shorter than `count`.
        if (left + preview::kCellWidth > kScreenWidth || y + preview::kCellHeight > kScreenHeight) break;
        text.push_back(ReadCell(screen, left, y));
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string ReadTextLine(const Screen& screen, int line) {
    return ReadTextAt(screen, 0, line * preview::kCellHeight, kTextColumns);
}

std::string ReadScreenText(const Screen& screen) {
    std::string text;
    for (int line = 0; line < kTextLines; ++line) text += ReadTextLine(screen, line) + "\n";
    return text;
}

std::string AsRead(const std::string& text) {
    std::string read;
    for (char character : text) {
        auto found = FontGlyphs().characterOf.find(BitsOf(static_cast<std::uint8_t>(character)));
        read.push_back(found == FontGlyphs().characterOf.end() ? '\x7F' : found->second);
    }
    return read;
}

}  // namespace zemra::screens
