// The glyphs are drawn below as text, '#' for a lit pixel, and turned into
// bit rows when compiling. A glyph's eight rows fill rows 2 to 9 of its cell:
// capitals and digits stand in rows 2 to 8, small letters in rows 4 to 8,
// descenders reach row 9, and row 0 is the gap between lines, which nothing
// lights, so that an accent never touches the line above. Small letters
// carry their accents in rows 2 and 3; an accented capital is its letter
// six rows high, in rows 3 to 8 (a repeated row of the letter left out),
// under its accent in rows 1 and 2.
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
    {'-', "..... ..... ..... .###. ..... ..... ..... ....."},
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

// The characters of 0x80-0xFF that are not a base letter with an accent.
struct OwnGlyph {
    uint8_t character;
    const char* art;
};
constexpr OwnGlyph kOwnArt[] = {
    {0x80, "..### .#... ####. .#... ####. .#... ..### ....."},  // euro sign
    {0x82, "..... ..... ..... ..... ..... ..#.. ..#.. .#..."},  // low single quotation mark
    {0x83, "...## ..#.. .###. ..#.. ..#.. ..#.. ..#.. ##..."},  // f with hook
    {0x84, "..... ..... ..... ..... ..... .#.#. .#.#. #.#.."},  // low double quotation mark
    {0x85, "..... ..... ..... ..... ..... ..... #.#.# ....."},  // ellipsis
    {0x86, "..#.. ..#.. ##### ..#.. ..#.. ..#.. ..#.. ....."},  // dagger
    {0x87, "..#.. ##### ..#.. ..#.. ..#.. ##### ..#.. ....."},  // double dagger
    {0x88, "..#.. .#.#. ..... ..... ..... ..... ..... ....."},  // circumflex accent
    {0x89, "##... ##..# ...#. ..#.. .#... #.#.# ..#.# ....."},  // per mille sign
    {0x8B, "..... ...#. ..#.. .#... ..#.. ...#. ..... ....."},  // single left angle quotation mark
    {0x8C, ".#### #.#.. #.#.. #.### #.#.. #.#.. .#### ....."},  // OE
    {0x91, "...#. ..#.. ..##. ..... ..... ..... ..... ....."},  // left single quotation mark
    {0x92, "..##. ...#. ..#.. ..... ..... ..... ..... ....."},  // right single quotation mark
    {0x93, ".#..# #..#. ##.## ..... ..... ..... ..... ....."},  // left double quotation mark
    {0x94, "##.## .#..# #..#. ..... ..... ..... ..... ....."},  // right double quotation mark
    {0x95, "..... ..... .###. .###. .###. ..... ..... ....."},  // bullet
    {0x96, "..... ..... ..... ####. ..... ..... ..... ....."},  // en dash
    {0x97, "..... ..... ..... ##### ..... ..... ..... ....."},  // em dash
    {0x98, ".##.# #.##. ..... ..... ..... ..... ..... ....."},  // small tilde
    {0x99, "###.# .#.## .#.#. ..... ..... ..... ..... ....."},  // trade mark sign
    {0x9B, "..... .#... ..#.. ...#. ..#.. .#... ..... ....."},  // single right angle quotation mark
    {0x9C, "..... ..... .#.#. #.#.# #.### #.#.. .#.## ....."},  // oe
    {0xA0, "..... ..... ..... ..... ..... ..... ..... ....."},  // no-break space
    {0xA1, "..... ..#.. ..... ..#.. ..#.. ..#.. ..#.. ....."},  // inverted exclamation mark
    {0xA2, "..... ..#.. .#### #.#.. #.#.. .#### ..#.. ....."},  // cent sign
    {0xA3, "..##. .#..# .#... ###.. .#... .#... ##### ....."},  // pound sign
    {0xA4, "..... #...# .###. .#.#. .###. #...# ..... ....."},  // currency sign
    {0xA5, "#...# .#.#. ##### ..#.. ##### ..#.. ..#.. ....."},  // yen sign
    {0xA6, "..#.. ..#.. ..#.. ..... ..#.. ..#.. ..#.. ....."},  // broken bar
    {0xA7, ".#### #.... .###. #...# .###. ....# ####. ....."},  // section sign
    {0xA8, ".#.#. ..... ..... ..... ..... ..... ..... ....."},  // diaeresis
    {0xA9, ".###. #...# #.#.# ##..# #.#.# #...# .###. ....."},  // copyright sign
    {0xAA, ".##.. ...#. .###. #..#. .###. ..... ####. ....."},  // feminine ordinal indicator
    {0xAB, "..... ..#.# .#.#. #.#.. .#.#. ..#.# ..... ....."},  // left double angle quotation mark
    {0xAC, "..... ..... ##### ....# ....# ..... ..... ....."},  // not sign
    {0xAD, "..... ..... ..... .###. ..... ..... ..... ....."},  // soft hyphen
    {0xAE, ".###. #...# ##..# #.#.# ##..# #.#.# .###. ....."},  // registered sign
    {0xAF, "##### ..... ..... ..... ..... ..... ..... ....."},  // macron
    {0xB0, ".##.. #..#. .##.. ..... ..... ..... ..... ....."},  // degree sign
    {0xB1, "..#.. ..#.. ##### ..#.. ..#.. ..... ##### ....."},  // plus-minus sign
    {0xB2, ".##.. ...#. ..#.. .#... .###. ..... ..... ....."},  // superscript two
    {0xB3, "###.. ...#. .##.. ...#. ###.. ..... ..... ....."},  // superscript three
    {0xB4, "...#. ..#.. ..... ..... ..... ..... ..... ....."},  // acute accent
    {0xB5, "..... ..... #...# #...# #...# ##..# #.##. #...."},  // micro sign
    {0xB6, ".#### ###.# ###.# .##.# ..#.# ..#.# ..#.# ....."},  // pilcrow sign
    {0xB7, "..... ..... ..... ..#.. ..... ..... ..... ....."},  // middle dot
    {0xB8, "..... ..... ..... ..... ..... ..... ..#.. .##.."},  // cedilla
    {0xB9, ".#... ##... .#... .#... ###.. ..... ..... ....."},  // superscript one
    {0xBA, ".###. #...# #...# .###. ..... ##### ..... ....."},  // masculine ordinal indicator
    {0xBB, "..... #.#.. .#.#. ..#.# .#.#. #.#.. ..... ....."},  // right double angle quotation mark
    {0xBC, "#...# #..#. #.#.. .#.#. #.##. ..### ...#. ....."},  // one quarter
    {0xBD, "#...# #..#. #.#.. .#.## #...# ...#. ..### ....."},  // one half
    {0xBE, "##..# .#.#. ##... .#.#. #.##. ..### ...#. ....."},  // three quarters
    {0xBF, "..#.. ..... ..#.. .#... #.... #...# .###. ....."},  // inverted question mark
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

// The marks of a list that goes on above and below, at two control bytes
// no text holds (where the PC's code page has its triangles).
constexpr OwnGlyph kListMarks[] = {
    {kMarkMoreAbove, "..... ..#.. .###. ##### ..... ..... ..... ....."},
    {kMarkMoreBelow, "..... ..... ..... ##### .###. ..#.. ..... ....."},
};

// The five bytes Windows-1252 leaves undefined share one marked glyph, a
// crossed box, so that they are told from any character.
constexpr uint8_t kUndefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
constexpr const char* kUndefinedArt = "##### ##.## #.#.# #.#.# #.#.# ##.## ##### .....";

enum Accent : uint8_t { kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing, kCaron, kCedilla, kNoAccent };

// Two rows per accent, as lit bits with bit 4 leftmost.
constexpr uint8_t kAccentRows[kNoAccent][2] = {
    {0b01000, 0b00100},  // grave
    {0b00010, 0b00100},  // acute
    {0b00100, 0b01010},  // circumflex
    {0b01101, 0b10110},  // tilde
    {0b00000, 0b01010},  // diaeresis
    {0b01110, 0b01010},  // ring, closed by the letter's top below it
    {0b01010, 0b00100},  // caron
    {0b00000, 0b00110},  // cedilla, drawn below the letter
};

struct AccentedLetter {
    uint8_t character;
    char base;
    Accent accent;
};
constexpr AccentedLetter kAccented[] = {
    {0x8A, 'S', kCaron}, {0x8E, 'Z', kCaron}, {0x9A, 's', kCaron}, {0x9E, 'z', kCaron}, {0x9F, 'Y', kDiaeresis},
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

using Cell = uint8_t[kCellHeight];

constexpr void DrawArt(const char* art, uint8_t* cell) {
    for (int row = 0; row < 8; ++row) {
        uint8_t bits = 0;
        for (int column = 0; column < 5; ++column) bits = (bits << 1) | (art[row * 6 + column] == '#' ? 1 : 0);
        cell[2 + row] = bits;
    }
}

// A capital's seven rows (2 to 8) as six in rows 3 to 8: the first row
// that repeats the one below it goes, or the middle row of a letter
// without one.
constexpr void LowerCapital(uint8_t* cell) {
    int dropped = 5;
    for (int row = 2; row < 8; ++row) {
        if (cell[row] == cell[row + 1]) {
            dropped = row;
            break;
        }
    }
    for (int row = dropped; row > 2; --row) cell[row] = cell[row - 1];
    cell[2] = 0;
}

// A cell for every byte: the bytes that are no character (the controls and
// 0x7F) keep the hollow box.
struct Font {
    uint8_t cells[256][kCellHeight] = {};
};

constexpr Font BuildFont() {
    Font font;
    for (int character = 0; character < 256; ++character) {
        uint8_t* box = font.cells[character];
        box[2] = box[8] = 0b11111;
        for (int row = 3; row < 8; ++row) box[row] = 0b10001;
    }
    for (const GlyphArt& glyph : kAsciiArt) DrawArt(glyph.art, font.cells[static_cast<uint8_t>(glyph.character)]);
    for (const OwnGlyph& glyph : kOwnArt) DrawArt(glyph.art, font.cells[glyph.character]);
    for (uint8_t character : kUndefined) DrawArt(kUndefinedArt, font.cells[character]);
    for (const OwnGlyph& glyph : kListMarks) DrawArt(glyph.art, font.cells[glyph.character]);
    for (const AccentedLetter& letter : kAccented) {
        uint8_t* cell = font.cells[letter.character];
        const uint8_t* base = font.cells[static_cast<uint8_t>(letter.base)];
        for (int row = 0; row < kCellHeight; ++row) cell[row] = base[row];
        if (letter.accent == kCedilla) {
            cell[9] = kAccentRows[kCedilla][1];
            continue;
        }
        const bool small = letter.base >= 'a';
        if (letter.base == 'i') cell[2] = 0;  // the accent takes the place of the dot
        if (!small) LowerCapital(cell);
        const int top = small ? 2 : 1;
        cell[top] = kAccentRows[letter.accent][0];
        cell[top + 1] = kAccentRows[letter.accent][1];
    }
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
    for (const OwnGlyph& glyph : kListMarks)
        if (!ArtIsWellFormed(glyph.art)) return false;
    return ArtIsWellFormed(kUndefinedArt) && sizeof(kAsciiArt) / sizeof(kAsciiArt[0]) == 0x7F - 0x20;
}
static_assert(AllArtIsWellFormed(), "a glyph's art is not eight rows of five pixels");

// Every character of Windows-1252 has a glyph of its own making, none the box.
constexpr bool IsBox(const uint8_t* cell) {
    return cell[2] == 0b11111 && cell[8] == 0b11111 && cell[3] == 0b10001 && cell[7] == 0b10001;
}
constexpr bool EveryCharacterHasAGlyph() {
    for (int character = 0x20; character <= 0xFF; ++character) {
        if (character != 0x7F && IsBox(kFont.cells[character])) return false;
    }
    return true;
}
static_assert(EveryCharacterHasAGlyph(), "a character of 0x20-0x7E or 0x80-0xFF has no glyph");

}  // namespace

const uint8_t* GlyphRows(uint8_t character) { return kFont.cells[character]; }

}  // namespace preview
