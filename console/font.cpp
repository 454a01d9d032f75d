// The glyphs are drawn below as text, '#' for a lit pixel, and turned into
// bit rows when compiling. A glyph's eight rows fill rows 2 to 9 of its cell:
// capitals and digits stand in rows 2 to 8, small letters in rows 4 to 8,
// descenders reach row 9, and rows 0 and 1 are the gap between lines, where
// the accents of capitals go. Small letters carry theirs in rows 2 and 3.
#include "font.h"

namespace preview {
namespace {

struct GlyphArt {
    char character;
    const char* art;  // eight rows of five, separated by one space
};

// clang-format off
constexpr GlyphArt kAsciiArt[] = {
    {' ', "..... ..... ..... ..... ..... ..... ..... ....."},
    {'!', "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#.. ....."},
    {'"', ".#.#. .#.#. ..... ..... ..... ..... ..... ....."},
    {'#', ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#. ....."},
    {'$', "..#.. .#### #.#.. .###. ..#.# ####. ..#.. ....."},
    {'%', "##... ##..# ...#. ..#.. .#... #..## ...## ....."},
    {'&', ".##.. #..#. #.#.. .#... #.#.# #..#. .##.# ....."},
    {'\'', "..#.. ..#.. .#... ..... ..... ..... ..... ....."},
    {'(', "...#. ..#.. .#... .#... .#... ..#.. ...#. ....."},
    {')', ".#... ..#.. ...#. ...#. ...#. ..#.. .#... ....."},
    {'*', "..... ..#.. #.#.# .###. #.#.# ..#.. ..... ....."},
    {'+', "..... ..#.. ..#.. ##### ..#.. ..#.. ..... ....."},
    {',', "..... ..... ..... ..... ..... .##.. ..#.. .#..."},
    {'-', "..... ..... ..... ##### ..... ..... ..... ....."},
    {'.', "..... ..... ..... ..... ..... .##.. .##.. ....."},
    {'/', "..... ....# ...#. ..#.. .#... #.... ..... ....."},
    {'0', ".###. #...# #..## #.#.# ##..# #...# .###. ....."},
    {'1', "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###. ....."},
    {'2', ".###. #...# ....# ...#. ..#.. .#... ##### ....."},
    {'3', "##### ...#. ..#.. ...#. ....# #...# .###. ....."},
    {'4', "...#. ..##. .#.#. #..#. ##### ...#. ...#. ....."},
    {'5', "##### #.... ####. ....# ....# #...# .###. ....."},
    {'6', "..##. .#... #.... ####. #...# #...# .###. ....."},
    {'7', "##### ....# ...#. ..#.. .#... .#... .#... ....."},
    {'8', ".###. #...# #...# .###. #...# #...# .###. ....."},
    {'9', ".###. #...# #...# .#### ....# ...#. .##.. ....."},
    {':', "..... .##.. .##.. ..... .##.. .##.. ..... ....."},
    {';', "..... .##.. .##.. ..... .##.. ..#.. .#... ....."},
    {'<', "...#. ..#.. .#... #.... .#... ..#.. ...#. ....."},
    {'=', "..... ..... ##### ..... ##### ..... ..... ....."},
    {'>', ".#... ..#.. ...#. ....# ...#. ..#.. .#... ....."},
    {'?', ".###. #...# ....# ...#. ..#.. ..... ..#.. ....."},
    {'@', ".###. #...# ....# .##.# #.#.# #.#.# .###. ....."},
    {'A', ".###. #...# #...# #...# ##### #...# #...# ....."},
    {'B', "####. #...# #...# ####. #...# #...# ####. ....."},
    {'C', ".###. #...# #.... #.... #.... #...# .###. ....."},
    {'D', "###.. #..#. #...# #...# #...# #..#. ###.. ....."},
    {'E', "##### #.... #.... ####. #.... #.... ##### ....."},
    {'F', "##### #.... #.... ####. #.... #.... #.... ....."},
    {'G', ".###. #...# #.... #.### #...# #...# .#### ....."},
    {'H', "#...# #...# #...# ##### #...# #...# #...# ....."},
    {'I', ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###. ....."},
    {'J', "..### ...#. ...#. ...#. ...#. #..#. .##.. ....."},
    {'K', "#...# #..#. #.#.. ##... #.#.. #..#. #...# ....."},
    {'L', "#.... #.... #.... #.... #.... #.... ##### ....."},
    {'M', "#...# ##.## #.#.# #.#.# #...# #...# #...# ....."},
    {'N', "#...# #...# ##..# #.#.# #..## #...# #...# ....."},
    {'O', ".###. #...# #...# #...# #...# #...# .###. ....."},
    {'P', "####. #...# #...# ####. #.... #.... #.... ....."},
    {'Q', ".###. #...# #...# #...# #.#.# #..#. .##.# ....."},
    {'R', "####. #...# #...# ####. #.#.. #..#. #...# ....."},
    {'S', ".#### #.... #.... .###. ....# ....# ####. ....."},
    {'T', "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ....."},
    {'U', "#...# #...# #...# #...# #...# #...# .###. ....."},
    {'V', "#...# #...# #...# #...# #...# .#.#. ..#.. ....."},
    {'W', "#...# #...# #...# #.#.# #.#.# #.#.# .#.#. ....."},
    {'X', "#...# #...# .#.#. ..#.. .#.#. #...# #...# ....."},
    {'Y', "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.. ....."},
    {'Z', "##### ....# ...#. ..#.. .#... #.... ##### ....."},
    {'[', ".###. .#... .#... .#... .#... .#... .###. ....."},
    {'\\', "..... #.... .#... ..#.. ...#. ....# ..... ....."},
    {']', ".###. ...#. ...#. ...#. ...#. ...#. .###. ....."},
    {'^', "..#.. .#.#. #...# ..... ..... ..... ..... ....."},
    {'_', "..... ..... ..... ..... ..... ..... ..... #####"},
    {'`', ".#... ..#.. ..... ..... ..... ..... ..... ....."},
    {'a', "..... ..... .###. ....# .#### #...# .#### ....."},
    {'b', "#.... #.... ####. #...# #...# #...# ####. ....."},
    {'c', "..... ..... .###. #.... #.... #...# .###. ....."},
    {'d', "....# ....# .#### #...# #...# #...# .#### ....."},
    {'e', "..... ..... .###. #...# ##### #.... .###. ....."},
    {'f', "..##. .#..# .#... ###.. .#... .#... .#... ....."},
    {'g', "..... ..... .#### #...# #...# .#### ....# .###."},
    {'h', "#.... #.... #.##. ##..# #...# #...# #...# ....."},
    {'i', "..#.. ..... .##.. ..#.. ..#.. ..#.. .###. ....."},
    {'j', "...#. ..... ..##. ...#. ...#. ...#. #..#. .##.."},
    {'k', "#.... #.... #..#. #.#.. ##... #.#.. #..#. ....."},
    {'l', ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###. ....."},
    {'m', "..... ..... ##.#. #.#.# #.#.# #...# #...# ....."},
    {'n', "..... ..... #.##. ##..# #...# #...# #...# ....."},
    {'o', "..... ..... .###. #...# #...# #...# .###. ....."},
    {'p', "..... ..... ####. #...# #...# ####. #.... #...."},
    {'q', "..... ..... .#### #...# #...# .#### ....# ....#"},
    {'r', "..... ..... #.##. ##..# #.... #.... #.... ....."},
    {'s', "..... ..... .###. #.... .###. ....# ####. ....."},
    {'t', ".#... .#... ###.. .#... .#... .#..# ..##. ....."},
    {'u', "..... ..... #...# #...# #...# #..## .##.# ....."},
    {'v', "..... ..... #...# #...# #...# .#.#. ..#.. ....."},
    {'w', "..... ..... #...# #...# #.#.# #.#.# .#.#. ....."},
    {'x', "..... ..... #...# .#.#. ..#.. .#.#. #...# ....."},
    {'y', "..... ..... #...# #...# #...# .#### ....# .###."},
    {'z', "..... ..... ##### ...#. ..#.. .#... ##### ....."},
    {'{', "...#. ..#.. ..#.. .#... ..#.. ..#.. ...#. ....."},
    {'|', "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ....."},
    {'}', ".#... ..#.. ..#.. ...#. ..#.. ..#.. .#... ....."},
    {'~', "..... ..... .#... #.#.# ...#. ..... ..... ....."},
};

// Letters of 0xC0-0xFF that are not a base letter with an accent.
struct OwnGlyph {
    uint8_t character;
    const char* art;
};
constexpr OwnGlyph kOwnArt[] = {
    {0xC6, ".#### #.#.. #.#.. ##### #.#.. #.#.. #.### ....."},  // AE
    {0xD0, "###.. #..#. #...# ###.# #...# #..#. ###.. ....."},  // ETH
    {0xD7, "..... #...# .#.#. ..#.. .#.#. #...# ..... ....."},  // multiplication sign
    {0xD8, ".#### #..## #.#.# #.#.# #.#.# ##..# ####. ....."},  // O with stroke
    {0xDE, "#.... ####. #...# #...# ####. #.... #.... ....."},  // THORN
    {0xDF, ".###. #...# #..#. #.#.. #..#. #...# #.##. ....."},  // sharp s
    {0xE6, "..... ..... ##.#. ..#.# .#### #.#.. .#.## ....."},  // ae
    {0xF0, ".#.#. ..#.. .#.#. ....# .#### #...# .###. ....."},  // eth
    {0xF7, "..... ..#.. ..... ##### ..... ..#.. ..... ....."},  // division sign
    {0xF8, "..... ..... .###. #..## #.#.# ##..# .###. ....."},  // o with stroke
    {0xFE, "..... #.... ####. #...# #...# ####. #.... #...."},  // thorn
};

enum Accent : uint8_t { kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing, kCedilla, kNoAccent };

// Two rows per accent, as lit bits with bit 4 leftmost.
constexpr uint8_t kAccentRows[kNoAccent][2] = {
    {0b01000, 0b00100},  // grave
    {0b00010, 0b00100},  // acute
    {0b00100, 0b01010},  // circumflex
    {0b01101, 0b10110},  // tilde
    {0b00000, 0b01010},  // diaeresis
    {0b00100, 0b01010},  // ring
    {0b00000, 0b00110},  // cedilla, drawn below the letter
};

struct AccentedLetter {
    uint8_t character;
    char base;
    Accent accent;
};
constexpr AccentedLetter kAccented[] = {
    {0xC0, 'A', kGrave}, {0xC1, 'A', kAcute}, {0xC2, 'A', kCircumflex}, {0xC3, 'A', kTilde},
    {0xC4, 'A', kDiaeresis}, {0xC5, 'A', kRing}, {0xC7, 'C', kCedilla}, {0xC8, 'E', kGrave},
    {0xC9, 'E', kAcute}, {0xCA, 'E', kCircumflex}, {0xCB, 'E', kDiaeresis}, {0xCC, 'I', kGrave},
    {0xCD, 'I', kAcute}, {0xCE, 'I', kCircumflex}, {0xCF, 'I', kDiaeresis}, {0xD1, 'N', kTilde},
    {0xD2, 'O', kGrave}, {0xD3, 'O', kAcute}, {0xD4, 'O', kCircumflex}, {0xD5, 'O', kTilde},
    {0xD6, 'O', kDiaeresis}, {0xD9, 'U', kGrave}, {0xDA, 'U', kAcute}, {0xDB, 'U', kCircumflex},
    {0xDC, 'U', kDiaeresis}, {0xDD, 'Y', kAcute}, {0xE0, 'a', kGrave}, {0xE1, 'a', kAcute},
    {0xE2, 'a', kCircumflex}, {0xE3, 'a', kTilde}, {0xE4, 'a', kDiaeresis}, {0xE5, 'a', kRing},
    {0xE7, 'c', kCedilla}, {0xE8, 'e', kGrave}, {0xE9, 'e', kAcute}, {0xEA, 'e', kCircumflex},
    {0xEB, 'e', kDiaeresis}, {0xEC, 'i', kGrave}, {0xED, 'i', kAcute}, {0xEE, 'i', kCircumflex},
    {0xEF, 'i', kDiaeresis}, {0xF1, 'n', kTilde}, {0xF2, 'o', kGrave}, {0xF3, 'o', kAcute},
    {0xF4, 'o', kCircumflex}, {0xF5, 'o', kTilde}, {0xF6, 'o', kDiaeresis}, {0xF9, 'u', kGrave},
    {0xFA, 'u', kAcute}, {0xFB, 'u', kCircumflex}, {0xFC, 'u', kDiaeresis}, {0xFD, 'y', kAcute},
    {0xFF, 'y', kDiaeresis},
};
// clang-format on

constexpr int kGlyphCount = 0x7F - 0x20 + 0x100 - 0xC0 + 1;  // the last one is the box
constexpr int kBoxGlyph = kGlyphCount - 1;

using Cell = uint8_t[kCellHeight];

constexpr int GlyphIndex(int character) {
    if (character >= 0x20 && character < 0x7F) return character - 0x20;
    if (character >= 0xC0 && character <= 0xFF) return 0x7F - 0x20 + character - 0xC0;
    return kBoxGlyph;
}

constexpr void DrawArt(const char* art, uint8_t* cell) {
    for (int row = 0; row < 8; ++row) {
        uint8_t bits = 0;
        for (int column = 0; column < 5; ++column) bits = (bits << 1) | (art[row * 6 + column] == '#' ? 1 : 0);
        cell[2 + row] = bits;
    }
}

struct Font {
    uint8_t cells[kGlyphCount][kCellHeight] = {};
};

constexpr Font BuildFont() {
    Font font;
    for (const GlyphArt& glyph : kAsciiArt) DrawArt(glyph.art, font.cells[GlyphIndex(glyph.character)]);
    for (const OwnGlyph& glyph : kOwnArt) DrawArt(glyph.art, font.cells[GlyphIndex(glyph.character)]);
    for (const AccentedLetter& letter : kAccented) {
        uint8_t* cell = font.cells[GlyphIndex(letter.character)];
        const uint8_t* base = font.cells[GlyphIndex(letter.base)];
        for (int row = 0; row < kCellHeight; ++row) cell[row] = base[row];
        const bool small = letter.base >= 'a';
        if (letter.base == 'i') {  // the accent takes the place of the dot
            cell[2] = 0;
        }
        if (letter.accent == kCedilla) {
            cell[9] = kAccentRows[kCedilla][1];
        } else {
            const int top = small ? 2 : 0;
            cell[top] = kAccentRows[letter.accent][0];
            cell[top + 1] = kAccentRows[letter.accent][1];
        }
    }
    uint8_t* box = font.cells[kBoxGlyph];
    box[2] = box[8] = 0b11111;
    for (int row = 3; row < 8; ++row) box[row] = 0b10001;
    return font;
}

constexpr Font kFont = BuildFont();

// Every glyph of the drawn tables must have eight rows of five.
constexpr bool ArtIsWellFormed(const char* art) {
    for (int i = 0; i < 47; ++i) {
        const char expected = (i % 6 == 5) ? ' ' : '.';
        if (art[i] != expected && !(expected == '.' && art[i] == '#')) return false;
    }
    return art[47] == '\0';
}
constexpr bool AllArtIsWellFormed() {
    for (const GlyphArt& glyph : kAsciiArt)
        if (!ArtIsWellFormed(glyph.art)) return false;
    for (const OwnGlyph& glyph : kOwnArt)
        if (!ArtIsWellFormed(glyph.art)) return false;
    return sizeof(kAsciiArt) / sizeof(kAsciiArt[0]) == 0x7F - 0x20;
}
static_assert(AllArtIsWellFormed(), "a glyph's art is not eight rows of five pixels");

}  // namespace

const uint8_t* GlyphRows(uint8_t character) { return kFont.cells[GlyphIndex(character)]; }

}  // namespace preview
