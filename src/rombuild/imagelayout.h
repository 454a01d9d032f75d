// The layout of the cartridge image, shared by the writer, the command-line
// reader and the preview program on the console (which is built freestanding,
// so this header uses nothing but <stdint.h> and <stddef.h>).
//
//   file offset   console address        content
//   0             0x08000000             interpreter image, L bytes
//   L             0x08000000 + L         0xFF up to 0x20000
//   0x20000       0x08020000             header, 32 bytes
//   0x20020       0x08020020             n game table entries, 80 bytes each
//   0x20020 + 80n                        the game blocks, one after another
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace zemra {

// The cartridge is mapped at this console address; file offset f is 0x08000000 + f.
constexpr uint32_t kCartridgeBase = 0x08000000;
// The largest cartridge the console maps: 32 MB, ending before this address.
constexpr uint32_t kCartridgeEnd = 0x0A000000;
constexpr uint32_t kCartridgeSize = kCartridgeEnd - kCartridgeBase;

constexpr uint32_t kInterpreterAreaSize = 0x20000;  // the interpreter image must fit in it
constexpr uint32_t kHeaderOffset = kInterpreterAreaSize;
constexpr uint32_t kHeaderAddress = kCartridgeBase + kHeaderOffset;
constexpr uint32_t kHeaderSize = 32;

// The signature the console interpreter looks for at the header's start:
// 22 characters and two zero bytes, followed by the game count.
constexpr char kSignature[] = "ZEMRA 1.0 '''TOLVEN'''";
constexpr size_t kSignatureField = 24;

constexpr uint32_t kGameTableOffset = kHeaderOffset + kHeaderSize;
constexpr uint32_t kGameTableEntrySize = 80;
constexpr int kMaxGames = 16;

// A game table entry: "AGi", the major version byte, the 16-bit version
// code, the display name field, then the twelve section addresses.
constexpr size_t kMaxDisplayNameLength = 25;  // characters, one byte each in Windows-1252
constexpr size_t kDisplayNameField = kMaxDisplayNameLength + 1;  // and the terminator
constexpr uint8_t kEntryMagic[3] = {'A', 'G', 'i'};
constexpr uint32_t kEntryMajorOffset = 3;
constexpr uint32_t kEntryVersionCodeOffset = 4;
constexpr uint32_t kEntryNameOffset = 6;
constexpr uint32_t kEntryAddressesOffset = kEntryNameOffset + kDisplayNameField;

// Sizes of the fixed-size sections of a game block: the tables of 256
// console addresses (directories, object name pointers, usage map
// pointers), the rooms of 256 objects and the 26 letters' addresses.
constexpr uint32_t kAddressTableSize = 256 * 4;
constexpr uint32_t kObjectRoomsSize = 256;
constexpr uint32_t kLetterIndexSize = 26 * 4;

// A resource record in the packed resources: 0x34 0x12, the volume byte,
// the 16-bit length of the data that follows.
constexpr uint8_t kRecordMagic[2] = {0x34, 0x12};
constexpr uint32_t kRecordHeaderSize = 5;

// The twelve sections of a game block, in the order the table entry stores
// their console addresses.
enum Section {
    kBlockBase,
    kLogicDir,
    kPictureDir,
    kViewDir,
    kSoundDir,
    kObjectNames,
    kObjectNamePtrs,
    kObjectRooms,
    kWordList,
    kLetterIndex,
    kWordBitmaps,
    kWordBitmapPtrs,
    kSectionCount
};

}  // namespace zemra
