/*
 * Finds where the cartridge image ends, has the header, the game table and each game's block
 * checked against that end, and turns the faults found into text. ReadImage drives this in a fixed
 * order, since each check builds on what the one before filled in. The record functions at the end
 * read straight from cartridge addresses and check nothing but a zero address or a zero length
 * byte, so they need addresses that point at real records.
 */
#include "image.h"

#include "probe.h"
#include "textbuilder.h"

namespace preview {

namespace {

namespace check = zemra::imagecheck;
using check::Problem;

constexpr uint32_t kCartridgeHeaderSize = 0xC0;

// With nothing driving the bus, a cartridge read returns the low 16 bits of the halfword address:
// 0x08000100 reads as 0x0080.
bool HalfwordIsOpenBus(uint32_t address) { return ReadAlignedHalfword(address) == ((address >> 1) & 0xFFFF); }

// One halfword of data can equal its open-bus value by chance, so all sixteen of the stretch must
// match before it counts as missing.
bool StretchIsOpenBus(uint32_t address) {
    for (uint32_t offset = 0; offset < 32; offset += 2) {
        if (!HalfwordIsOpenBus(address + offset)) return false;
    }
    return true;
}

// Whether the cartridge repeats the program's own header at `address`: a
// cartridge of that size answers reads past its end from its start.
bool MirrorsProgramHeader(uint32_t address) {
    for (uint32_t offset = 0; offset < kCartridgeHeaderSize; offset += 4) {
        if (ReadAlignedWord(address + offset) != ReadAlignedWord(kCartridgeBase + offset)) return false;
    }
    return true;
}

// The first address past the image (see image.h). The program's own header
// is present, so the search starts above it.
uint32_t FindImageEnd() {
    uint32_t limit = kCartridgeEnd;
    // Tries doubling sizes and keeps the smallest that mirrors. Without this limit the search
    // below would take the repeated copies for more image.
    for (uint32_t size = kInterpreterAreaSize; size < kCartridgeEnd - kCartridgeBase; size <<= 1) {
        if (MirrorsProgramHeader(kCartridgeBase + size)) {
            limit = kCartridgeBase + size;
            break;
        }
    }
    uint32_t present = 0;  // stretch index known to be present
    uint32_t missing = (limit - kCartridgeBase) / 32;
    // Keeps stretch `present` holding data and `missing` either open bus or the limit, which is
    // itself not probed. With data in stretches 0 to 4 of 8, the middles 4, 6 and 5 leave present
    // 4 and missing 5. This relies on the data having no open-bus stretch inside it.
    while (missing - present > 1) {
        const uint32_t middle = present + (missing - present) / 2;
        if (StretchIsOpenBus(kCartridgeBase + middle * 32)) {
            missing = middle;
        } else {
            present = middle;
        }
    }
    // The search is only exact to 32 bytes, so the end steps back over trailing open-bus
    // halfwords: from offset 0xA0, six of them give 0x94. It goes no lower than the start of the
    // last present stretch.
    uint32_t end = kCartridgeBase + missing * 32;
    while (end > kCartridgeBase + present * 32 && HalfwordIsOpenBus(end - 2)) end -= 2;
    return end;
}

// The room the checks sort a game's directory entries in, in the fast
// internal RAM: in EWRAM, the sort of sixteen large games took 16 frames.
check::BlockWork gBlockWork;

// Both readers ignore the context pointer, which is why ReadImage can pass null for it.
uint8_t ReadCartridge(const void*, uint32_t address) { return ReadByte(address); }
uint32_t ReadCartridgeWord(const void*, uint32_t address) { return ReadAlignedWord(address); }

// The short text of the error page: the field at fault, in a line or two.
void DescribeFault(const check::Fault& fault, TextBuilder text) {
    // A negative section means that the fault names none, and must not index the table.
    const char* section = fault.section >= 0 ? check::kSectionNames[fault.section] : "";
    switch (fault.problem) {
        case Problem::kReservedBytes:
            text.Add("the header's reserved bytes are not zero");
            break;
        case Problem::kGameCount:
            text.Add("the game count is not 1 to 16");
            break;
        case Problem::kTableCut:
            text.Add("the image ends inside the game table");
            break;
        case Problem::kEmptyEntry:
            text.Add("table entry is empty");
            break;
        case Problem::kNoMagic:
            text.Add("table entry does not start with AGi");
            break;
        case Problem::kNameUnended:
            text.Add("display name has no terminating zero");
            break;
        case Problem::kNameTail:
            text.Add("display name field holds bytes after its zero");
            break;
        case Problem::kUnknownVersion:
            text.Add("version ")
                .AddDecimal(fault.value)
                .Add(", code ")
                .AddHex(fault.expected, 4)
                .Add(" is no profile's");
            break;
        case Problem::kSectionOutside:
            // An address within the cartridge's range is one the image is too short for; any other
            // cannot be in a cartridge at all.
            text.Add(section).Add(fault.value >= kCartridgeBase && fault.value < kCartridgeEnd
                                      ? " lies past the image's end"
                                      : " lies outside the cartridge");
            break;
        case Problem::kSectionUnaligned:
            text.Add(section).Add(" is not a multiple of 4");
            break;
        case Problem::kBlockBaseMisplaced:
            text.Add("blockBase is not ").AddHex(fault.expected);
            break;
        case Problem::kSectionMisplaced:
        case Problem::kSectionOverlaps:
            text.Add(section).Add(" is not where ").Add(check::kSectionNames[fault.other]);
            break;
        case Problem::kBlockCut:
            text.Add("the image ends inside the block (it runs to ").AddHex(fault.value).Add(")");
            break;
        case Problem::kRecordOutside:
        case Problem::kRecordMagic:
        case Problem::kRecordTooLong:
        case Problem::kRecordShared:
        case Problem::kRecordOverlaps:
            // The five record problems share this opening; kRecordMagic and kRecordTooLong also
            // share the ending in the last branch.
            text.Add(section).Add(" entry ").AddDecimal(fault.slot);
            if (fault.problem == Problem::kRecordOutside) {
                text.Add(" lies outside the resources");
            } else if (fault.problem == Problem::kRecordShared) {
                text.Add(" shares the record of ")
                    .Add(check::kSectionNames[kLogicDir + fault.otherKind])
                    .AddChar(' ')
                    .AddDecimal(fault.otherSlot);
            } else if (fault.problem == Problem::kRecordOverlaps) {
                text.Add(" starts inside ")
                    .Add(check::kSectionNames[kLogicDir + fault.otherKind])
                    .AddChar(' ')
                    .AddDecimal(fault.otherSlot);
            } else {
                text.Add(" is not a whole record");
            }
            break;
        case Problem::kRecordsDoNotFill:
            text.Add("the records do not fill the packed resources");
            break;
        case Problem::kObjectNameUnended:
            text.Add("name of object ").AddDecimal(fault.slot).Add(" runs out of objectNames");
            break;
        case Problem::kWordListUnended:
            text.Add("the word list runs into letterIndex");
            break;
        case Problem::kWordLengthShort:
        case Problem::kWordPastList:
            text.Add("a word record's length byte is wrong");
            break;
        case Problem::kWordTextUnended:
            text.Add("a word text has no terminating zero");
            break;
        case Problem::kWordTextZero:
            text.Add("a word text holds a zero");
            break;
        case Problem::kWordRunRepeated:
            text.Add("a word run has the first byte of the run before");
            break;
        case Problem::kWordRunMixed:
            text.Add("a word run holds two first bytes");
            break;
        case Problem::kWordListTail:
        case Problem::kWordTailNotZero:
            text.Add("bytes after the word list up to letterIndex");
            break;
        case Problem::kLetterIndex:
            text.Add("letterIndex entry ")
                .AddChar(static_cast<char>('a' + fault.slot))
                .Add(" is not ")
                .AddHex(fault.expected);
            break;
        case Problem::kMapMisplaced:
            text.Add("map of logic ").AddDecimal(fault.slot).Add(" is not at ").AddHex(fault.expected);
            break;
        case Problem::kMapsDoNotFill:
            text.Add("the maps do not fill wordBitmaps");
            break;
        default:
            // A problem without a case of its own still gets a text, so the error page is not left
            // blank.
            text.Add("the layout is broken here");
            break;
    }
}

// The text is built here, while `found` still holds the details; ReadImage uses the same `found`
// again for the next game.
void KeepFault(const check::Fault& found, Fault& fault) {
    fault.code = found.code;
    fault.address = found.address;
    fault.game = found.game;
    DescribeFault(found, TextBuilder(fault.text, sizeof fault.text));
}

ImageState Damaged(const check::Fault& found, Fault& fault) {
    KeepFault(found, fault);
    return ImageState::kDamaged;
}

}  // namespace

ImageState ReadImage(Image& image, Fault& fault) {
    // The count stays 0 until the header and table have passed, so an early return offers no
    // games.
    image.gameCount = 0;
    image.damaged = 0;
    // The end must be known before the source is built, as the source carries it to every check.
    image.end = FindImageEnd();
    fault = Fault{};
    const check::ByteSource source{ReadCartridge, nullptr, image.end, false, ReadCartridgeWord};
    check::Header header;
    check::Fault found;
    if (!check::CheckHeader(source, header, found)) {
        // A header fault that means no game data is not damage: it returns with `fault` still
        // cleared.
        if (check::HoldsNoGameData(found)) return ImageState::kNoData;
        return Damaged(found, fault);
    }
    const uint32_t entries = check::CheckTable(source, header, image.games, found);
    // Fewer entries than the header announces means that `found` describes the entry that stopped
    // the check; no block is looked at then.
    if (entries < header.gameCount) return Damaged(found, fault);
    // Each block is checked on its own and reads nothing outside itself, so
    // one damaged game leaves the others to be browsed.
    for (uint32_t i = 0; i < header.gameCount; ++i) {
        // Cleared for each game, so that a fault from an earlier call does not stay with a game
        // that now passes.
        image.gameFaults[i] = Fault{};
        if (check::CheckBlock(source, i, image.games[i], gBlockWork, found)) continue;
        KeepFault(found, image.gameFaults[i]);
        // Bit i stands for game i: faults in games 0 and 3 give 0b1001.
        image.damaged |= 1u << i;
    }
    // Damaged games are counted too, and the state is still kGood, so a caller must look at
    // `damaged` before opening a game.
    image.gameCount = static_cast<int>(header.gameCount);
    return ImageState::kGood;
}

Record ResourceRecord(uint32_t address) {
    // Address 0 stands for no record and gives a null pointer with length 0.
    if (address == 0) return {nullptr, 0};
    // The data follows a five-byte header whose last two bytes are its length, low byte first: for
    // a record at 0x08001000 the length is at 0x08001003 and the data at 0x08001005. The pointer
    // leads into the cartridge; nothing is copied.
    return {reinterpret_cast<const uint8_t*>(address + 5), ReadLE16(address + 3)};
}

WordRecordView WordRecordAt(uint32_t address) {
    // Byte 0 is the record's length, which NextInRun steps by; a 16-bit value follows at byte 1
    // and the text at byte 3.
    return {address, ReadLE16(address + 1), reinterpret_cast<const char*>(address + 3)};
}

// Steps by the record's own length byte: 8 at 0x08002000 leads to 0x08002008. A zero length byte
// there ends the run and gives a view with address 0 and null text, which must not be passed back
// in, since its address would be read.
WordRecordView NextInRun(const WordRecordView& record) {
    const uint32_t next = record.address + ReadByte(record.address);
    if (ReadByte(next) == 0) return {0, 0, nullptr};
    return WordRecordAt(next);
}

}  // namespace preview
