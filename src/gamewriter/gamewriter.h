// The game writer: makes small AGI game folders in code. The tests build
// their fixtures with it and the build writes the bundled demo games with it.
//
// It writes what real games hold: version 2 separate directories or a
// version 3 combined <ID>dir file, volume files with 5- or 7-byte headers,
// LZW-compressed and nibble-packed version 3 resources, loose resource
// files, an encrypted or plain OBJECT file, WORDS.TOK, and logic bytecode
// with encrypted message text.
//
// Input that no AGI file can express (a resource number above 255, a
// volume above 15, a word that WORDS.TOK cannot spell, a file above 64 KB
// where the format counts in 16 bits...) is refused with
// std::invalid_argument naming the problem; nothing is written silently
// different from what was asked. Files that cannot be written raise
// std::runtime_error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "agiread/resources.h"

namespace zemra::gamewriter {

using Bytes = std::vector<std::uint8_t>;

// How a resource is stored in the folder.
enum class Storage {
    Plain,   // in its volume, stored length equal to its length
    Lzw,     // version 3 only: LZW-compressed in its volume
    Nibble,  // version 3 pictures only: nibble-packed, volume byte bit 7 set
    Loose,   // a file of its own ("logic.005"), listed in the directory at `volume`
};
// Notes on the forms:
// - Lzw and Nibble always give a stored length S different from L, because
//   the readers expand only such resources; when the encoded form happens
//   to be exactly L bytes long one zero byte is appended after it, which
//   the expansion never reaches (it stops after L bytes or at code 257).
// - Nibble is written for any kind that asks for it (the readers choose
//   the expansion by bit 7 alone); the data must be well formed, every
//   0xF0 and 0xF2 followed by a colour 0 to 15 (or ending the data).
// - Loose writes the file and also a plain copy into volume `volume`, so
//   that the volume file exists: the loose file replaces the volume data
//   only for a resource listed in a volume whose file is there.
// - Logic text is encrypted wherever the readers decrypt it: Plain and
//   Loose logics. Lzw (and Nibble) logics keep it in clear.

struct Resource {
    ResourceKind kind = LOGIC;
    int number = 0;
    Bytes data;  // as the interpreter uses it: logics with message text in clear
    int volume = 0;
    Storage storage = Storage::Plain;
};

struct Word {
    std::string text;
    std::uint16_t number = 0;
};

struct InventoryObject {
    std::string name;
    std::uint8_t room = 0;
};

struct Game {
    int major = 2;              // 2: separate directories, 5-byte headers; 3: combined, 7-byte headers
    std::string gameId;         // version 3: prefix of <ID>dir and <ID>vol.N ("" gives "dirs"); unused by version 2
    bool upperCaseNames = false;  // LOGDIR, VOL.0, WORDS.TOK, OBJECT as DOS games name them
    bool wideObjects = false;   // 4-byte object entries (the Amiga profiles)
    bool encryptObject = true;  // XOR the OBJECT file with the key
    std::vector<Resource> resources;
    std::vector<Word> words;    // written to WORDS.TOK grouped by first letter, in this order
    std::vector<InventoryObject> objects;
    std::string agidataVersion;  // when not empty, agidata.ovl holds "Version <this>"
};

// Writes the whole game into `folder` (created when missing): the
// directories, the volumes that resources name, loose files, OBJECT,
// WORDS.TOK and, when asked for, agidata.ovl. Files of the same names are
// replaced; other files in the folder are left alone. Within a volume the
// resources lie in the order of game.resources.
void WriteGameFolder(const Game& game, const std::filesystem::path& folder);

// Format encoders, usable on their own for byte-level fixtures.
Bytes EncodeLzw(const Bytes& data);                 // AGI v3 LZW, 9 to 11-bit codes, ends with 257
Bytes PackPictureNibbles(const Bytes& picture);     // inverse of the v3 picture expansion
// WORDS.TOK: 26 big-endian letter offsets, then one section per letter that
// has words. Every word must start with a letter a to z (that letter picks
// its section; there is no section for anything else), hold 1 to 127
// characters below 0x80, and keep a shared-prefix count above 0 when it is
// not the first of its section (so a one-letter word must come first).
Bytes EncodeWordsTok(const std::vector<Word>& words);
// OBJECT: with no objects the first value is 0, which the readers take for
// an encrypted file; write such a file encrypted to have it read back empty.
Bytes EncodeObjectFile(const std::vector<InventoryObject>& objects, bool wide, bool encrypt);
void EncryptText(Bytes& bytes, std::size_t begin, std::size_t end);  // XOR with "Avis Durgan"
// agidata.ovl stand-in: a few bytes of binary with no digits in them, then
// "Version <version>" and a zero byte, as the interpreter's overlay holds it.
Bytes EncodeAgidata(const std::string& version);

// The file name a loose resource has: "logic.005", "picture.120".
std::string LooseFileName(ResourceKind kind, int number);

// Logic bytecode with a message section, built command by command.
class LogicBuilder {
public:
    LogicBuilder& said(const std::vector<std::uint16_t>& words);  // if (said(...)) { } : FF 0E n w.. FF 00 00
    // if (said(...)) { body }: FF 0E n w.. FF, then the body's length and the body.
    LogicBuilder& ifSaid(const std::vector<std::uint16_t>& words, const Bytes& body);
    LogicBuilder& call(std::uint8_t logic);                       // 0x16
    LogicBuilder& callV(std::uint8_t variable);                   // 0x17
    LogicBuilder& assignN(std::uint8_t variable, std::uint8_t value);  // 0x03
    LogicBuilder& command(std::uint8_t code, const Bytes& arguments);  // any action command
    LogicBuilder& raw(const Bytes& bytes);                        // bytes appended to the code as they are
    LogicBuilder& returns();                                      // 0x00
    LogicBuilder& message(const std::string& text);               // message 1, 2, ... in call order

    // The code so far, without the length and message section.
    const Bytes& code() const { return code_; }

    // The logic's data as the interpreter uses it: code length, code,
    // message count, text end, offsets and text, all in clear.
    Bytes build() const;

private:
    Bytes code_;
    std::vector<std::string> messages_;
};

// An AGI picture stream, built command by command. Coordinates lie in the
// 160 x 168 picture (x 0 to 159, y 0 to 167) and colours are 0 to 15;
// anything else is refused, since the stream would then hold a command code
// where a coordinate belongs.
struct PicturePoint {
    int x = 0;
    int y = 0;
};

class PictureBuilder {
public:
    PictureBuilder& visual(int colour);   // 0xF0: draw on the visual screen in `colour`
    PictureBuilder& visualOff();          // 0xF1
    PictureBuilder& priority(int colour); // 0xF2: draw on the priority screen in `colour`
    PictureBuilder& priorityOff();        // 0xF3
    // 0xF6: a polyline through the points (one point plots it alone).
    PictureBuilder& line(const std::vector<PicturePoint>& points);
    // 0xF6 around the rectangle from (left, top) to (right, bottom), corners included.
    PictureBuilder& rectangle(int left, int top, int right, int bottom);
    // 0xF8: flood fills from each point.
    PictureBuilder& fill(const std::vector<PicturePoint>& points);
    // 0xF9: the pen for plots: size 0 to 7, a circle or a square, solid or
    // with the interpreter's texture (then each plot takes a texture number).
    PictureBuilder& pen(int size, bool circle, bool textured);
    // 0xFA: plots with the pen at each point; textured pens take `texture`
    // (0 to 119 in steps the interpreter halves, written as texture * 2).
    PictureBuilder& plot(const std::vector<PicturePoint>& points, int texture = 0);

    // The stream so far and its end code 0xFF.
    Bytes build() const;

private:
    PictureBuilder& point(PicturePoint point);

    Bytes stream_;
    bool texturedPen_ = false;
};

// An AGI view, built loop by loop from its cels' pixels. A cel is given as
// rows of hexadecimal digits, one colour 0 to 15 a pixel; rows shorter than
// the longest are padded with the transparent colour. Each row is written
// in runs of at most 15 pixels, its transparent end left out, as Sierra's
// views store them. Loops are numbered from 0 in the order they are added.
struct ViewCelArt {
    int transparent = 0;
    std::vector<std::string> rows;
};

class ViewBuilder {
public:
    ViewBuilder& stepAndCycle(int stepSize, int cycleTime);  // default 1 and 1
    // A loop with cels of its own.
    ViewBuilder& loop(const std::vector<ViewCelArt>& cels);
    // A loop that shares the cels of loop `source` (one with cels of its
    // own, added before): the same loop offset, its cels flagged so that
    // this loop shows them mirrored.
    ViewBuilder& mirrorOf(int source);
    ViewBuilder& description(const std::string& text);

    Bytes build() const;

private:
    struct Loop {
        std::vector<ViewCelArt> cels;
        int source = -1;  // a mirrored loop: the loop whose cels it shares
        bool mirrored = false;  // some loop shares this one's cels
    };
    int stepSize_ = 1;
    int cycleTime_ = 1;
    std::vector<Loop> loops_;
    std::string description_;
};

// A logic's data with its message text encrypted as version 2 volumes and
// uncompressed version 3 resources store it. Only the bytes of the data are
// touched: a message section that runs past the end is encrypted as far as
// the data goes.
Bytes EncryptLogicMessages(const Bytes& logicData);

}  // namespace zemra::gamewriter
