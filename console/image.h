// Reading the image the preview program runs in: the header at 0x08020000,
// the game table and every game's block, each address checked before it is
// followed.
//
// How the checks know where things end. Nothing in the image says how long
// it is, and what a read past its end returns depends on the cartridge: the
// console's bus answers with the low 16 bits of the halfword address (open
// bus); a cartridge whose size is a power of two may instead repeat itself
// from its start (mGBA does both, in turn); a flash cartridge, and mGBA for
// any other size, read zeros. So the program first looks for its own
// cartridge header repeated at a power of two from 128 KB on, which bounds
// the image, and below that bound takes as the image's end the first 32-byte
// stretch that reads as open bus throughout, trimmed back over the halfwords
// before it that read so too (the bound when there is none), and relies for the
// rest on the layout, which fixes every section's place: a cut-off image
// that reads zeros fails one of the checks below where its zeros stand for
// data, and one that loses only zero bytes at its end reads exactly as the
// whole image does.
//
// The checks themselves are the shared image checks (imagecheck), fed the
// cartridge's bytes and that end; this file adds the cartridge's reading and
// the fault's short text for the error page.
#pragma once

#include <stdint.h>

#include "imagecheck/imagecheck.h"
#include "rombuild/imagelayout.h"

namespace preview {

using zemra::kCartridgeBase;
using zemra::kCartridgeEnd;
using zemra::kHeaderAddress;
using zemra::kInterpreterAreaSize;
using zemra::kMaxGames;
using zemra::Section;
using enum zemra::Section;
using zemra::imagecheck::Game;

// The display name of a checked game, zero-terminated in its table entry.
inline const char* NameOf(const Game& game) { return reinterpret_cast<const char*>(game.name); }

// A fault as the error page and the probe block give it.
struct Fault {
    uint32_t code;     // a kFault value of imagecheck/faultcodes.h
    uint32_t address;  // of the field or data at fault
    uint32_t game;     // index, or 0xFFFFFFFF for the header
    char text[64];
};

struct Image {
    uint32_t end;  // first address past the image
    int gameCount;
    Game games[kMaxGames];
    // A game whose block fails its checks is only shown as damaged: its
    // fault (code kFaultNone for a sound game) and its bit in `damaged`.
    uint32_t damaged;
    Fault gameFaults[kMaxGames];
};

inline bool IsDamaged(const Image& image, int game) { return (image.damaged >> game) & 1; }

// kDamaged is a fault of the header or the game table, in `fault`: no game
// can be trusted then. A fault in one game's block leaves the image kGood.
enum class ImageState { kNoData, kDamaged, kGood };

ImageState ReadImage(Image& image, Fault& fault);

// Reading the cartridge: bytes anywhere, 16- and 32-bit values only from
// addresses of their alignment (an unaligned word read would come back
// rotated). Host builds of the checks (the fuzz target) read a cartridge
// kept in memory through two hooks that also guard these rules.
#ifdef ZEMRA_PREVIEW_HOST
uint8_t HostCartridgeByte(uint32_t address);
void HostCheckAlignment(uint32_t address, uint32_t size);
inline uint8_t ReadByte(uint32_t address) { return HostCartridgeByte(address); }
inline uint16_t ReadAlignedHalfword(uint32_t address) {
    HostCheckAlignment(address, 2);
    return static_cast<uint16_t>(ReadByte(address) | (ReadByte(address + 1) << 8));
}
inline uint32_t ReadAlignedWord(uint32_t address) {
    HostCheckAlignment(address, 4);
    return ReadAlignedHalfword(address) | (static_cast<uint32_t>(ReadAlignedHalfword(address + 2)) << 16);
}
#else
inline uint8_t ReadByte(uint32_t address) { return *reinterpret_cast<const volatile uint8_t*>(address); }
inline uint16_t ReadAlignedHalfword(uint32_t address) { return *reinterpret_cast<const volatile uint16_t*>(address); }
inline uint32_t ReadAlignedWord(uint32_t address) { return *reinterpret_cast<const volatile uint32_t*>(address); }
#endif
inline uint16_t ReadLE16(uint32_t address) {
    return static_cast<uint16_t>(ReadByte(address) | (ReadByte(address + 1) << 8));
}

// The resource record at `address` (0 for an absent one): its data and length.
struct Record {
    const uint8_t* data;
    uint16_t length;
};
Record ResourceRecord(uint32_t address);

// The word list's records, as the pages walk them.
struct WordRecordView {
    uint32_t address;  // of the length byte
    uint16_t number;
    const char* text;
};
// The record at `address`, which the checks have found to be a record start.
WordRecordView WordRecordAt(uint32_t address);
// The record after `record` in its run (letter), or address 0 at the run's end.
WordRecordView NextInRun(const WordRecordView& record);

}  // namespace preview
