// The preview program's font on the host: where its glyphs stand in their
// cells. (What each character reads back as is checked on the console's
// screen by the screens tests.)
#include <gtest/gtest.h>

#include "console/font.h"

namespace {

bool Lit(const std::uint8_t* rows, int row, int column) { return rows[row] & (0x10 >> column); }

// Row 0 stays dark in every cell, so that no accent touches the descenders
// of the line above; the sixth column stays dark, so that letters never run
// together.
TEST(PreviewFont, EveryGlyphLeavesTheLineGapAndTheColumnGapDark) {
    for (int character = 0x20; character <= 0xFF; ++character) {
        const std::uint8_t* rows = preview::GlyphRows(static_cast<std::uint8_t>(character));
        EXPECT_EQ(0, rows[0]) << "character 0x" << std::hex << character;
        for (int row = 0; row < preview::kCellHeight; ++row)
            EXPECT_EQ(0, rows[row] & ~0x1F) << "character 0x" << std::hex << character << " row " << row;
    }
}

// An accented capital keeps its accent above the letter, inside its cell:
// the accent in rows 1 and 2, the letter in rows 3 to 8, as tall as the
// letter is in its own six rows.
TEST(PreviewFont, AccentedCapitalsStandBelowTheirAccentsInsideTheCell) {
    struct Case {
        std::uint8_t character;
        char base;
    };
    const Case cases[] = {{0xC0, 'A'}, {0xC5, 'A'}, {0xC9, 'E'}, {0xD1, 'N'}, {0xD6, 'O'},
                          {0xDD, 'Y'}, {0x8A, 'S'}, {0x8E, 'Z'}, {0x9F, 'Y'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        const std::uint8_t* accented = preview::GlyphRows(c.character);
        const std::uint8_t* base = preview::GlyphRows(static_cast<std::uint8_t>(c.base));
        EXPECT_NE(0, accented[1] | accented[2]) << "no accent";
        EXPECT_EQ(base[8], accented[8]) << "the letter's foot moved";
        EXPECT_NE(0, accented[3]) << "the letter does not start below its accent";
        EXPECT_EQ(0, base[1]) << "the plain letter reaches into the accent's rows";
        for (int column = 0; column < 5; ++column) EXPECT_FALSE(Lit(accented, 9, column));
    }
    // Å and Â differ: the ring is not the circumflex.
    for (int row = 0; row < preview::kCellHeight; ++row)
        if (preview::GlyphRows(0xC5)[row] != preview::GlyphRows(0xC2)[row]) return;
    ADD_FAILURE() << "A with ring and A with circumflex share a glyph";
}

}  // namespace
