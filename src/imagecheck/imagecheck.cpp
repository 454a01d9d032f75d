// The checks follow the order in which the writer lays the image down, so
// that the first fault found is the first place where the image goes wrong.
#include "imagecheck/imagecheck.h"

#include "agiread/profiles.h"

namespace zemra::imagecheck {

const char* const kSectionNames[kSectionCount] = {
    "blockBase",      "logicDir",    "pictureDir", "viewDir",     "soundDir",    "objectNames",
    "objectNamePtrs", "objectRooms", "wordList",   "letterIndex", "wordBitmaps", "wordBitmapPtrs",
};

namespace {

constexpr uint32_t kTableAddress = kHeaderAddress + kHeaderSize;
constexpr uint32_t kDirectoryEntries = 256;

uint32_t AlignUp(uint32_t address) { return (address + 3) & ~3u; }

// Every read goes through here: the checks have made sure that `address`
// lies below the source's end before they ask.
uint8_t Byte(const ByteSource& source, uint32_t address) { return source.read(source.context, address); }

uint16_t LE16(const ByteSource& source, uint32_t address) {
    return static_cast<uint16_t>(Byte(source, address) | (Byte(source, address + 1) << 8));
}

// Only ever at multiples of 4: every table and field of 32-bit values is
// aligned, the section addresses once they have been checked to be.
uint32_t LE32(const ByteSource& source, uint32_t address) {
    if (source.readWord) return source.readWord(source.context, address);
    return static_cast<uint32_t>(LE16(source, address)) | (static_cast<uint32_t>(LE16(source, address + 2)) << 16);
}

bool Fail(Fault& fault, uint32_t code, Problem problem, uint32_t game, uint32_t address) {
    fault = Fault{};
    fault.code = code;
    fault.problem = problem;
    fault.game = game;
    fault.address = address;
    return false;
}

bool IsProfileVersion(uint8_t major, uint16_t code) {
    for (int row = 0; row < kProfileCount; ++row) {
        if ((versionProfiles[row].major & 0xFF) == major && versionProfiles[row].versionCode == code) return true;
    }
    return false;
}

// --- The table entry. ---------------------------------------------------------

bool ReadEntry(const ByteSource& source, uint32_t index, Game& game, Fault& fault) {
    const uint32_t entry = kTableAddress + index * kGameTableEntrySize;
    game = Game{};
    game.entry = entry;
    bool empty = true;
    for (uint32_t i = 0; i < kGameTableEntrySize && empty; ++i) empty = Byte(source, entry + i) == 0;
    if (empty) return Fail(fault, kFaultEntryMagic, Problem::kEmptyEntry, index, entry);
    for (uint32_t i = 0; i < sizeof kEntryMagic; ++i) {
        if (Byte(source, entry + i) != kEntryMagic[i])
            return Fail(fault, kFaultEntryMagic, Problem::kNoMagic, index, entry);
    }
    game.major = Byte(source, entry + kEntryMajorOffset);
    game.versionCode = LE16(source, entry + kEntryVersionCodeOffset);
    game.name = entry + kEntryNameOffset;
    while (game.nameLength < kDisplayNameField && Byte(source, game.name + game.nameLength) != 0) ++game.nameLength;
    for (int s = 0; s < kSectionCount; ++s) game.section[s] = LE32(source, entry + kEntryAddressesOffset + 4 * s);

    if (game.nameLength == kDisplayNameField) return Fail(fault, kFaultName, Problem::kNameUnended, index, game.name);
    for (uint32_t i = game.nameLength; i < kDisplayNameField; ++i) {
        if (Byte(source, game.name + i) != 0) return Fail(fault, kFaultName, Problem::kNameTail, index, game.name + i);
    }
    if (!IsProfileVersion(game.major, game.versionCode)) {
        Fail(fault, kFaultVersion, Problem::kUnknownVersion, index, entry + kEntryMajorOffset);
        fault.value = game.major;
        fault.expected = game.versionCode;
        return false;
    }
    return true;
}

// Where each section must start, from the one before it: at a fixed
// distance, or at least some bytes further on.
struct SectionRule {
    Section section;
    Section after;
    uint32_t distance;
    bool exact;
};
constexpr SectionRule kSectionRules[] = {
    {kLogicDir, kBlockBase, 0, false},
    {kPictureDir, kLogicDir, kAddressTableSize, true},
    {kViewDir, kPictureDir, kAddressTableSize, true},
    {kSoundDir, kViewDir, kAddressTableSize, true},
    {kObjectNames, kSoundDir, kAddressTableSize, true},
    {kObjectNamePtrs, kObjectNames, 0, false},
    {kObjectRooms, kObjectNamePtrs, kAddressTableSize, true},
    {kWordList, kObjectRooms, kObjectRoomsSize, true},
    {kLetterIndex, kWordList, 4, false},  // the list is at least its final zero, aligned
    {kWordBitmaps, kLetterIndex, kLetterIndexSize, true},
    {kWordBitmapPtrs, kWordBitmaps, 0, false},
};

bool CheckSections(const ByteSource& source, uint32_t index, Game& game, uint32_t expectedBase, Fault& fault) {
    const uint32_t fields = game.entry + kEntryAddressesOffset;
    for (int s = 0; s < kSectionCount; ++s) {
        const uint32_t address = game.section[s];
        if (address < kCartridgeBase || address >= kCartridgeEnd || address >= source.end) {
            Fail(fault, kFaultAddressRange, Problem::kSectionOutside, index, fields + 4 * s);
        } else if (address % 4 != 0) {
            Fail(fault, kFaultAlignment, Problem::kSectionUnaligned, index, fields + 4 * s);
        } else {
            continue;
        }
        fault.section = s;
        fault.value = address;
        return false;
    }
    if (game.section[kBlockBase] != expectedBase) {
        Fail(fault, kFaultSectionOrder, Problem::kBlockBaseMisplaced, index, fields);
        fault.section = kBlockBase;
        fault.value = game.section[kBlockBase];
        fault.expected = expectedBase;
        return false;
    }
    for (const SectionRule& rule : kSectionRules) {
        const uint32_t from = game.section[rule.after];
        const uint32_t at = game.section[rule.section];
        const bool good = rule.exact ? at - from == rule.distance : at >= from && at - from >= rule.distance;
        if (good) continue;
        Fail(fault, kFaultSectionOrder, rule.exact ? Problem::kSectionMisplaced : Problem::kSectionOverlaps, index,
             fields + 4 * rule.section);
        fault.section = rule.section;
        fault.other = rule.after;
        fault.value = at;
        fault.expected = rule.exact ? from + rule.distance : from;
        fault.extra = rule.distance;
        return false;
    }
    // The last section is a table of fixed size; the block ends with it.
    const uint32_t last = game.section[kWordBitmapPtrs];
    if (source.end - last < kAddressTableSize) {
        Fail(fault, kFaultImageEnd, Problem::kBlockCut, index, source.end);
        fault.value = last + kAddressTableSize;
        return false;
    }
    game.blockEnd = last + kAddressTableSize;
    return true;
}

// --- The block: directories and records. -------------------------------------------

// Orders the entries by record address, entries of one record in the order
// of the directories: heapsort, which needs no room of its own.
bool Before(const BlockWork& work, uint32_t a, uint32_t b) {
    return work.address[a] < work.address[b] || (work.address[a] == work.address[b] && work.entry[a] < work.entry[b]);
}

void Swap(BlockWork& work, uint32_t a, uint32_t b) {
    const uint32_t address = work.address[a];
    work.address[a] = work.address[b];
    work.address[b] = address;
    const uint16_t entry = work.entry[a];
    work.entry[a] = work.entry[b];
    work.entry[b] = entry;
}

void SiftDown(BlockWork& work, uint32_t root, uint32_t count) {
    for (;;) {
        uint32_t child = 2 * root + 1;
        if (child >= count) return;
        if (child + 1 < count && Before(work, child, child + 1)) ++child;
        if (!Before(work, root, child)) return;
        Swap(work, root, child);
        root = child;
    }
}

void SortEntries(BlockWork& work, uint32_t count) {
    for (uint32_t i = count / 2; i-- > 0;) SiftDown(work, i, count);
    for (uint32_t last = count; last-- > 1;) {
        Swap(work, 0, last);
        SiftDown(work, 0, last);
    }
}

bool FailRecord(Fault& fault, Problem problem, uint32_t index, const Game& game, uint32_t entry, uint32_t address) {
    const uint32_t kind = entry / kDirectoryEntries, slot = entry % kDirectoryEntries;
    Fail(fault, kFaultResource, problem, index, game.section[kLogicDir + kind] + 4 * slot);
    fault.section = static_cast<int32_t>(kLogicDir + kind);
    fault.kind = static_cast<int32_t>(kind);
    fault.slot = slot;
    fault.value = address;
    return false;
}

// Each entry is 0 or a whole record, 0x34 0x12 first, inside the packed
// resources; no two entries share a record or overlap, and together the
// records fill the packed resources up to their alignment.
bool CheckRecords(const ByteSource& source, uint32_t index, Game& game, BlockWork& work, Fault& fault) {
    const uint32_t base = game.section[kBlockBase];
    const uint32_t limit = game.section[kLogicDir];
    uint32_t count = 0;
    for (uint32_t kind = 0; kind < 4; ++kind) {
        const uint32_t table = game.section[kLogicDir + kind];
        for (uint32_t slot = 0; slot < kDirectoryEntries; ++slot) {
            const uint32_t address = LE32(source, table + 4 * slot);
            if (address == 0) continue;
            const uint32_t entry = kind * kDirectoryEntries + slot;
            if (address < base || address >= limit || limit - address < kRecordHeaderSize)
                return FailRecord(fault, Problem::kRecordOutside, index, game, entry, address);
            if (Byte(source, address) != kRecordMagic[0] || Byte(source, address + 1) != kRecordMagic[1])
                return FailRecord(fault, Problem::kRecordMagic, index, game, entry, address);
            const uint16_t length = LE16(source, address + 3);
            if (limit - address - kRecordHeaderSize < length) {
                FailRecord(fault, Problem::kRecordTooLong, index, game, entry, address);
                fault.extra = length;
                return false;
            }
            work.address[count] = address;
            work.entry[count] = static_cast<uint16_t>(entry);
            ++count;
            ++game.present[kind];
        }
    }
    // In address order each record must start where the one before ends.
    // Shared and overlapping records are told first: they name the entry at
    // fault, where a gap (a record without an entry) names none.
    SortEntries(work, count);
    uint32_t next = base;  // where the next record must start
    uint32_t gap = 0;      // the first byte in no record
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t address = work.address[i];
        if (address < next) {
            // Of the entries of one record, the first in directory order sorts first.
            FailRecord(fault, work.address[i - 1] == address ? Problem::kRecordShared : Problem::kRecordOverlaps, index,
                       game, work.entry[i], address);
            fault.otherKind = work.entry[i - 1] / kDirectoryEntries;
            fault.otherSlot = work.entry[i - 1] % kDirectoryEntries;
            return false;
        }
        if (address > next && gap == 0) gap = next;
        next = address + kRecordHeaderSize + LE16(source, address + 3);
    }
    if (gap == 0 && AlignUp(next) != limit) gap = next;
    if (gap != 0) {
        Fail(fault, kFaultResource, Problem::kRecordsDoNotFill, index,
             game.entry + kEntryAddressesOffset + 4 * kLogicDir);
        fault.value = gap;
        return false;
    }
    game.checked = BlockStep::kRecords;
    return true;
}

// --- Objects, words and maps. ----------------------------------------------------------------

// A name inside the names text ends with a zero there. A name offset of the
// object file that pointed outside its names area is stored as it was: no
// layout fault, but never to be followed.
bool CheckObjects(const ByteSource& source, uint32_t index, Game& game, Fault& fault) {
    const uint32_t names = game.section[kObjectNames];
    const uint32_t namesEnd = game.section[kObjectNamePtrs];
    for (uint32_t object = 0; object < 256; ++object) {
        const uint32_t pointer = LE32(source, namesEnd + 4 * object);
        if (pointer == 0) continue;
        ++game.objects;
        game.objectSlots = static_cast<uint16_t>(object + 1);
        if (pointer < names || pointer >= namesEnd) {
            ++game.namesOutside;
            continue;
        }
        uint32_t at = pointer;
        while (at < namesEnd && Byte(source, at) != 0) ++at;
        if (at == namesEnd) {
            Fail(fault, kFaultObjects, Problem::kObjectNameUnended, index, namesEnd + 4 * object);
            fault.slot = object;
            return false;
        }
    }
    game.checked = BlockStep::kObjects;
    return true;
}

bool FailWord(Fault& fault, Problem problem, uint32_t index, uint32_t at) {
    Fail(fault, kFaultWordList, problem, index, at);
    fault.value = at;
    return false;
}

// Records (length byte = text length + 4, number, text, zero) in runs of one
// first byte, a zero byte after each run, a zero after the last; alignment
// zeros follow. Works out the letter index the list must have: the first
// record of each letter, up to the first record numbered 0 in its low 13
// bits, where the console's search stops.
bool CheckWordList(const ByteSource& source, uint32_t index, Game& game, uint32_t* expected, Fault& fault) {
    const uint32_t limit = game.section[kLetterIndex];
    uint32_t at = game.section[kWordList];
    bool searching = true;
    bool runOpen = false;
    int runByte = -1, previousRunByte = -1;
    for (;;) {
        if (at >= limit) return FailWord(fault, Problem::kWordListUnended, index, at);
        const uint8_t length = Byte(source, at);
        if (length == 0) {
            ++at;
            if (!runOpen || at == limit || Byte(source, at) == 0) break;  // the list's last zero
            runOpen = false;
            previousRunByte = runByte;
            runByte = -1;
            continue;
        }
        if (length < 4) {
            FailWord(fault, Problem::kWordLengthShort, index, at);
            fault.extra = length;
            return false;
        }
        if (limit - at < length) return FailWord(fault, Problem::kWordPastList, index, at);
        if (Byte(source, at + length - 1) != 0) return FailWord(fault, Problem::kWordTextUnended, index, at);
        for (uint32_t i = 3; i + 1 < length; ++i) {
            if (Byte(source, at + i) == 0) return FailWord(fault, Problem::kWordTextZero, index, at);
        }
        const uint8_t first = Byte(source, at + 3);
        if (runByte < 0) {
            if (first == previousRunByte) return FailWord(fault, Problem::kWordRunRepeated, index, at);
            runByte = first;
        } else if (first != runByte) {
            return FailWord(fault, Problem::kWordRunMixed, index, at);
        }
        const uint16_t number = LE16(source, at + 1);
        if ((number & 0x1FFF) == 0) searching = false;
        if (searching && first >= 'a' && first <= 'z' && expected[first - 'a'] == 0) expected[first - 'a'] = at;
        if (number & 0x8000) ++game.flaggedWords;
        if ((number & 0x7FFFu) > game.largestWord) game.largestWord = number & 0x7FFF;
        ++game.wordRecords;
        runOpen = true;
        at += length;
    }
    if (limit - at >= 4) {
        Fail(fault, kFaultWordList, Problem::kWordListTail, index, at);
        fault.extra = limit - at;
        return false;
    }
    for (; at < limit; ++at) {
        if (Byte(source, at) != 0) return FailWord(fault, Problem::kWordTailNotZero, index, at);
    }
    game.checked = BlockStep::kWords;
    return true;
}

bool CheckLetterIndex(const ByteSource& source, uint32_t index, Game& game, const uint32_t* expected, Fault& fault) {
    const uint32_t table = game.section[kLetterIndex];
    for (uint32_t letter = 0; letter < 26; ++letter) {
        game.letters[letter] = LE32(source, table + 4 * letter);
        if (game.letters[letter] == expected[letter]) continue;
        Fail(fault, kFaultLetterIndex, Problem::kLetterIndex, index, table + 4 * letter);
        fault.slot = letter;
        fault.value = game.letters[letter];
        fault.expected = expected[letter];
        return false;
    }
    game.checked = BlockStep::kLetters;
    return true;
}

// Every map has (largest word number + 1) / 4 + 1 bytes; they lie back to
// back in ascending logic order, and the pointer table follows them aligned.
bool CheckMaps(const ByteSource& source, uint32_t index, Game& game, Fault& fault) {
    game.mapSize = (game.largestWord + 1) / 4 + 1;
    const uint32_t table = game.section[kWordBitmapPtrs];
    uint32_t next = game.section[kWordBitmaps];
    for (uint32_t logic = 0; logic < 256; ++logic) {
        const uint32_t pointer = LE32(source, table + 4 * logic);
        if (pointer == 0) continue;
        if (pointer != next) {
            Fail(fault, kFaultBitmaps, Problem::kMapMisplaced, index, table + 4 * logic);
            fault.slot = logic;
            fault.value = pointer;
            fault.expected = next;
            fault.extra = game.mapSize;
            return false;
        }
        next += game.mapSize;
        ++game.mappedLogics;
    }
    // 256 maps of at most 8193 bytes cannot carry `next` round past 0.
    if (AlignUp(next) != table) {
        Fail(fault, kFaultBitmaps, Problem::kMapsDoNotFill, index,
             game.entry + kEntryAddressesOffset + 4 * kWordBitmaps);
        fault.value = table;
        fault.expected = next;
        fault.extra = game.mappedLogics;
        return false;
    }
    game.checked = BlockStep::kMaps;
    return true;
}

}  // namespace

bool CheckHeader(const ByteSource& source, Header& header, Fault& fault) {
    header = Header{};
    fault = Fault{};
    if (source.end < kHeaderAddress + kHeaderSize) {
        Fail(fault, kFaultNone, Problem::kTooShort, kNoGame, kHeaderAddress);
        fault.value = source.end - kCartridgeBase;
        return false;
    }
    for (uint32_t i = 0; i < kSignatureField; ++i) {
        const uint8_t wanted = i < sizeof kSignature ? static_cast<uint8_t>(kSignature[i]) : 0;
        if (Byte(source, kHeaderAddress + i) != wanted)
            return Fail(fault, kFaultNone, Problem::kNoSignature, kNoGame, kHeaderAddress);
    }
    header.gameCount = Byte(source, kHeaderAddress + kSignatureField);
    for (uint32_t i = kSignatureField + 1; i < kHeaderSize; ++i) {
        if (Byte(source, kHeaderAddress + i) != 0)
            return Fail(fault, kFaultHeader, Problem::kReservedBytes, kNoGame, kHeaderAddress + i);
    }
    if (header.gameCount == 0 || header.gameCount > kMaxGames) {
        Fail(fault, kFaultGameCount, Problem::kGameCount, kNoGame, kHeaderAddress + kSignatureField);
        fault.value = header.gameCount;
        return false;
    }
    header.tableEnd = kTableAddress + header.gameCount * kGameTableEntrySize;
    if (header.tableEnd > source.end) {
        Fail(fault, kFaultImageEnd, Problem::kTableCut, kNoGame, source.end);
        fault.value = header.gameCount;
        return false;
    }
    // Past a file's end most cartridges read zeros, so a bounded end does
    // not show a file cut inside the table; its zeros do. No entry ends in
    // a zero byte (its last field is an address in the cartridge, whose top
    // byte is 0x08 or 0x09), and the first block starts with a record's
    // magic: when both read zeros, the file ends inside the table, where
    // its trailing zeros start. That names the cut rather than the first
    // entry field that the zeros break; zeros with the blocks after them
    // are damage, which the entries' checks name.
    if (!source.exactEnd && source.end - header.tableEnd >= 2 && Byte(source, header.tableEnd - 1) == 0 &&
        Byte(source, header.tableEnd) == 0 && Byte(source, header.tableEnd + 1) == 0) {
        uint32_t cut = header.tableEnd;
        while (cut > kTableAddress && Byte(source, cut - 1) == 0) --cut;
        Fail(fault, kFaultImageEnd, Problem::kTableCut, kNoGame, cut);
        fault.value = header.gameCount;
        return false;
    }
    return true;
}

bool CheckEntry(const ByteSource& source, uint32_t index, uint32_t expectedBase, Game& game, Fault& fault) {
    fault = Fault{};
    return ReadEntry(source, index, game, fault) && CheckSections(source, index, game, expectedBase, fault);
}

uint32_t CheckTable(const ByteSource& source, const Header& header, Game* games, Fault& fault) {
    uint32_t base = header.tableEnd;
    for (uint32_t i = 0; i < header.gameCount; ++i) {
        if (!CheckEntry(source, i, base, games[i], fault)) return i;
        base = games[i].blockEnd;
    }
    return header.gameCount;
}

bool CheckBlock(const ByteSource& source, uint32_t index, Game& game, BlockWork& work, Fault& fault) {
    fault = Fault{};
    game.checked = BlockStep::kNone;
    for (uint16_t& count : game.present) count = 0;
    game.objects = game.objectSlots = game.namesOutside = 0;
    game.wordRecords = game.flaggedWords = game.largestWord = 0;
    game.mappedLogics = 0;
    uint32_t expectedLetters[26] = {};
    return CheckRecords(source, index, game, work, fault) && CheckObjects(source, index, game, fault) &&
           CheckWordList(source, index, game, expectedLetters, fault) &&
           CheckLetterIndex(source, index, game, expectedLetters, fault) && CheckMaps(source, index, game, fault);
}

bool CheckImageEnd(const ByteSource& source, uint32_t lastBlockEnd, Fault& fault) {
    fault = Fault{};
    if (!source.exactEnd || source.end <= lastBlockEnd) return true;
    Fail(fault, kFaultExtraBytes, Problem::kExtraBytes, kNoGame, lastBlockEnd);
    fault.value = lastBlockEnd;
    fault.extra = source.end - lastBlockEnd;
    return false;
}

uint32_t DirectoryEntry(const ByteSource& source, const Game& game, int kind, int number) {
    return LE32(source, game.section[kLogicDir + kind] + 4 * static_cast<uint32_t>(number));
}

uint16_t RecordLength(const ByteSource& source, uint32_t record) { return LE16(source, record + 3); }

namespace {

uint8_t ReadMemory(const void* context, uint32_t address) {
    const MemoryImage& image = *static_cast<const MemoryImage*>(context);
    const uint32_t offset = address - kCartridgeBase;
    return offset < image.size ? image.data[offset] : 0;
}

}  // namespace

ByteSource SourceOf(const MemoryImage& image) {
    // Far beyond the cartridge, a size only has to stay past every address.
    constexpr size_t kLargest = 0xFFFFFFFFu - kCartridgeBase;
    const uint32_t size = static_cast<uint32_t>(image.size < kLargest ? image.size : kLargest);
    return ByteSource{ReadMemory, &image, kCartridgeBase + size, true};
}

}  // namespace zemra::imagecheck
