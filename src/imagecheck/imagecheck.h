// The checks of a built cartridge image against its layout, shared by every
// reader of images: `zemra inspect`, `zemra render`'s image reader, the
// screens harness and the preview program on the console. Freestanding, as
// the console needs: no allocation, no library, fixed-width types, and every
// byte fetched through the caller's ByteSource, so that the console reads
// its cartridge bus and a host reads a buffer.
//
// The checks come in three steps, each on its own: the header (CheckHeader),
// the game table (CheckEntry for each entry, which also places each block
// after the one before), and each game's block (CheckBlock), which reads
// nothing outside that block. A front end thus knows which game is at fault
// and may still use the others. Nothing in the image is trusted: every
// address is tested before it is followed, and no byte at or past the
// source's end is read.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "imagecheck/faultcodes.h"
#include "rombuild/imagelayout.h"

namespace zemra::imagecheck {

// Where the checks read the image, by console address.
struct ByteSource {
    uint8_t (*read)(const void* context, uint32_t address);
    const void* context;
    // The first console address past the image. A host knows it (the file's
    // size): `exactEnd`. The console only bounds it, since what a read past
    // an image's end gives depends on the cartridge.
    uint32_t end;
    bool exactEnd;
    // 32-bit little-endian values, asked for only at multiples of 4: one
    // read on the console's bus where four byte reads would cost four. When
    // null, `read` gives them byte by byte.
    uint32_t (*readWord)(const void* context, uint32_t address) = nullptr;
};

// What went wrong, in more detail than the fault codes. The fields of Fault
// that each one fills are named beside it.
enum class Problem : uint8_t {
    kNone,
    // The header and the table as a whole.
    kTooShort,  // value: the image's size in bytes
    kNoSignature,
    kReservedBytes,
    kGameCount,  // value: the count
    kTableCut,   // value: the count; address: the end, or with a bounded end where the table's trailing zeros start
    // A table entry.
    kEmptyEntry,
    kNoMagic,
    kNameUnended,
    kNameTail,
    kUnknownVersion,      // value: major version, expected: version code
    kSectionOutside,      // section, value: its address
    kSectionUnaligned,    // section, value
    kBlockBaseMisplaced,  // value, expected: where the block must start
    kSectionMisplaced,    // section, other: the section before, value, expected, extra: the distance
    kSectionOverlaps,     // section, other, value, expected: the address of `other`
    kBlockCut,            // value: the end of the block
    // A game's block: its directories and records.
    kRecordOutside,     // kind, slot, value: the record's address
    kRecordMagic,       // kind, slot, value
    kRecordTooLong,     // kind, slot, value, extra: the record's length
    kRecordShared,      // kind, slot, value, otherKind, otherSlot: the entry pointing there before
    kRecordOverlaps,    // kind, slot, value, otherKind, otherSlot: the record it starts inside
    kRecordsDoNotFill,  // value: the first byte of the packed resources in no record
    // Its objects.
    kObjectNameUnended,  // slot: the object
    // Its word list.
    kWordListUnended,
    kWordLengthShort,  // value: the record's address, extra: its length byte
    kWordPastList,     // value
    kWordTextUnended,  // value
    kWordTextZero,     // value
    kWordRunRepeated,  // value
    kWordRunMixed,     // value
    kWordListTail,     // extra: the bytes between the list's end and the letter index
    kWordTailNotZero,  // value: the byte's address
    kLetterIndex,      // slot: the letter (0 a .. 25 z), value, expected
    // Its word usage maps.
    kMapMisplaced,   // slot: the logic, value, expected, extra: the size of a map
    kMapsDoNotFill,  // value: wordBitmapPtrs, expected: where the maps end, extra: the maps
    // After the last block (an exact end only).
    kExtraBytes,  // value: the end of the last block, extra: the bytes after it
};

// The game of a fault in the header or the table as a whole.
constexpr uint32_t kNoGame = 0xFFFFFFFF;

struct Fault {
    uint32_t code = kFaultNone;  // a kFault value of faultcodes.h
    Problem problem = Problem::kNone;
    uint32_t game = kNoGame;  // index from 0
    uint32_t address = 0;     // console address of the field or data at fault
    int32_t section = -1;     // a Section
    int32_t other = -1;       // a Section
    int32_t kind = -1;        // a directory: 0 logics, 1 pictures, 2 views, 3 sounds
    int32_t otherKind = -1;
    uint32_t slot = 0;
    uint32_t otherSlot = 0;
    uint32_t value = 0;
    uint32_t expected = 0;
    uint32_t extra = 0;
};

// The image holds no game data of this layout at all (rather than damaged data).
inline bool HoldsNoGameData(const Fault& fault) {
    return fault.problem == Problem::kTooShort || fault.problem == Problem::kNoSignature;
}

struct Header {
    uint32_t gameCount = 0;  // as the header gives it, also when it is out of range
    uint32_t tableEnd = 0;   // where the first block must start
};

// How far the checks of a block went: each step passed fills its facts.
enum class BlockStep : uint8_t { kNone, kRecords, kObjects, kWords, kLetters, kMaps };

// What the checks found of one game: its table entry, and its block.
struct Game {
    // The entry, read whole once its magic checked out.
    uint32_t entry = 0;  // address of the table entry
    uint8_t major = 0;
    uint16_t versionCode = 0;
    uint32_t name = 0;        // address of the display name
    uint32_t nameLength = 0;  // bytes before its zero (26: none)
    uint32_t section[kSectionCount] = {};
    uint32_t blockEnd = 0;  // first address after the block
    // The block.
    BlockStep checked = BlockStep::kNone;
    uint16_t present[4] = {};   // present logics, pictures, views, sounds
    uint16_t objects = 0;       // entries with a name
    uint16_t objectSlots = 0;   // one past the last entry with a name
    uint16_t namesOutside = 0;  // names addressed outside the names text
    uint32_t wordRecords = 0;
    uint32_t flaggedWords = 0;  // records with the vocabulary flag
    uint32_t largestWord = 0;   // the largest word number, without the flag
    uint32_t letters[26] = {};  // the letter index, checked
    uint16_t mappedLogics = 0;  // logics with a word usage map
    uint32_t mapSize = 0;       // bytes of each map
};

// The room CheckBlock sorts the directory entries in: one game's 1024
// entries at most. The caller places it (the console has little fast RAM).
struct BlockWork {
    uint32_t address[4 * 256];
    uint16_t entry[4 * 256];  // kind * 256 + slot
};

// The header: signature, reserved bytes, game count, and room for the table.
bool CheckHeader(const ByteSource& source, Header& header, Fault& fault);

// Entry `index`: its fields, and its sections in their places, the block
// starting at `expectedBase` and ending inside the image.
bool CheckEntry(const ByteSource& source, uint32_t index, uint32_t expectedBase, Game& game, Fault& fault);

// All entries in order, each block after the one before. Returns how many
// entries passed; `fault` tells of the first that did not.
uint32_t CheckTable(const ByteSource& source, const Header& header, Game* games, Fault& fault);

// The block of a game whose entry passed: its directories and records (each
// entry a whole record of its own, the records filling the packed
// resources), object names, word list, letter index and usage maps.
bool CheckBlock(const ByteSource& source, uint32_t index, Game& game, BlockWork& work, Fault& fault);

// With an exact end: nothing follows the last block.
bool CheckImageEnd(const ByteSource& source, uint32_t lastBlockEnd, Fault& fault);

// The directory entry (a record's address, or 0) of resource `number` of
// directory `kind` of a checked game, and the length of a record's data,
// which begins kRecordHeaderSize bytes after its address.
uint32_t DirectoryEntry(const ByteSource& source, const Game& game, int kind, int number);
uint16_t RecordLength(const ByteSource& source, uint32_t record);

// An image held in memory, as a host reads a file: its end is exact.
struct MemoryImage {
    const uint8_t* data;
    size_t size;
};
ByteSource SourceOf(const MemoryImage& image);

// The names of the sections, as the texts of faults give them.
extern const char* const kSectionNames[kSectionCount];

}  // namespace zemra::imagecheck
