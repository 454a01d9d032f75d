#include "image.h"

#include "probe.h"
#include "textbuilder.h"

namespace preview {

const char* const kSectionNames[kSectionCount] = {
    "blockBase",      "logicDir",    "pictureDir", "viewDir",     "soundDir",    "objectNames",
    "objectNamePtrs", "objectRooms", "wordList",   "letterIndex", "wordBitmaps", "wordBitmapPtrs",
};

namespace {

constexpr uint32_t kTableAddress = kHeaderAddress + kHeaderSize;
// The signature field as the header holds it: the text, then zeros.
struct SignatureField {
    char text[kSignatureField];
};
constexpr SignatureField FillSignatureField() {
    SignatureField field{};
    for (size_t i = 0; i < sizeof kSignature; ++i) field.text[i] = kSignature[i];
    return field;
}
constexpr SignatureField kSignatureBytes = FillSignatureField();
constexpr uint32_t kDirectorySize = 1024;
constexpr uint32_t kNoGame = 0xFFFFFFFF;
constexpr uint32_t kCartridgeHeaderSize = 0xC0;

uint32_t AlignUp(uint32_t address) { return (address + 3) & ~3u; }

bool HalfwordIsOpenBus(uint32_t address) { return ReadAlignedHalfword(address) == ((address >> 1) & 0xFFFF); }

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
    for (uint32_t size = kInterpreterAreaSize; size < kCartridgeEnd - kCartridgeBase; size <<= 1) {
        if (MirrorsProgramHeader(kCartridgeBase + size)) {
            limit = kCartridgeBase + size;
            break;
        }
    }
    uint32_t present = 0;  // stretch index known to be present
    uint32_t missing = (limit - kCartridgeBase) / 32;
    while (missing - present > 1) {
        const uint32_t middle = present + (missing - present) / 2;
        if (StretchIsOpenBus(kCartridgeBase + middle * 32)) {
            missing = middle;
        } else {
            present = middle;
        }
    }
    uint32_t end = kCartridgeBase + missing * 32;
    while (end > kCartridgeBase + present * 32 && HalfwordIsOpenBus(end - 2)) end -= 2;
    return end;
}

// Collects one fault; the first one found is the one reported.
class Checker {
public:
    Checker(Fault& fault, uint32_t end) : fault_(fault), end_(end) {}

    bool Fail(uint32_t code, uint32_t address, const char* what, uint32_t game = kNoGame) {
        fault_.code = code;
        fault_.address = address;
        fault_.game = game;
        TextBuilder(fault_.text, sizeof fault_.text).Add(what);
        return false;
    }
    TextBuilder Describe() { return TextBuilder(fault_.text, sizeof fault_.text); }
    bool Set(uint32_t code, uint32_t address, uint32_t game) {
        fault_.code = code;
        fault_.address = address;
        fault_.game = game;
        return false;
    }
    uint32_t end() const { return end_; }

private:
    Fault& fault_;
    uint32_t end_;
};

bool ReadEntry(Checker& checker, uint32_t index, Game& game) {
    const uint32_t entry = kTableAddress + index * kGameTableEntrySize;
    game.entry = entry;
    if (ReadByte(entry) != 'A' || ReadByte(entry + 1) != 'G' || ReadByte(entry + 2) != 'i') {
        return checker.Fail(kFaultEntryMagic, entry, "table entry does not start with AGi", index);
    }
    game.major = ReadByte(entry + 3);
    game.versionCode = ReadLE16(entry + 4);
    game.name = reinterpret_cast<const char*>(entry + 6);
    bool terminated = false;
    for (uint32_t i = 0; i < 26 && !terminated; ++i) terminated = ReadByte(entry + 6 + i) == 0;
    if (!terminated) return checker.Fail(kFaultName, entry + 6, "display name has no terminating zero", index);
    for (int s = 0; s < kSectionCount; ++s) game.section[s] = ReadAlignedWord(entry + 32 + 4 * s);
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
    {kPictureDir, kLogicDir, kDirectorySize, true},
    {kViewDir, kPictureDir, kDirectorySize, true},
    {kSoundDir, kViewDir, kDirectorySize, true},
    {kObjectNames, kSoundDir, kDirectorySize, true},
    {kObjectNamePtrs, kObjectNames, 0, false},
    {kObjectRooms, kObjectNamePtrs, kDirectorySize, true},
    {kWordList, kObjectRooms, 256, true},
    {kLetterIndex, kWordList, 4, false},
    {kWordBitmaps, kLetterIndex, 104, true},
    {kWordBitmapPtrs, kWordBitmaps, 0, false},
};

bool CheckSections(Checker& checker, uint32_t index, Game& game, uint32_t expectedBase) {
    const uint32_t addresses = game.entry + 32;
    for (int s = 0; s < kSectionCount; ++s) {
        const uint32_t address = game.section[s];
        if (address < kCartridgeBase || address >= kCartridgeEnd || address >= checker.end()) {
            checker.Set(kFaultAddressRange, addresses + 4 * s, index);
            checker.Describe()
                .Add(kSectionNames[s])
                .Add(address >= kCartridgeBase && address < kCartridgeEnd ? " lies past the image's end"
                                                                           : " lies outside the cartridge");
            return false;
        }
        if (address & 3) {
            checker.Set(kFaultAlignment, addresses + 4 * s, index);
            checker.Describe().Add(kSectionNames[s]).Add(" is not a multiple of 4");
            return false;
        }
    }
    if (game.section[kBlockBase] != expectedBase) {
        checker.Set(kFaultSectionOrder, addresses, index);
        checker.Describe().Add("blockBase is not ").AddHex(expectedBase);
        return false;
    }
    for (const SectionRule& rule : kSectionRules) {
        const uint32_t from = game.section[rule.after];
        const uint32_t at = game.section[rule.section];
        const bool good = rule.exact ? at == from + rule.distance : at >= from + rule.distance;
        if (!good) {
            checker.Set(kFaultSectionOrder, addresses + 4 * rule.section, index);
            checker.Describe().Add(kSectionNames[rule.section]).Add(" is not where ").Add(kSectionNames[rule.after]);
            return false;
        }
    }
    game.blockEnd = game.section[kWordBitmapPtrs] + kDirectorySize;
    if (game.blockEnd > checker.end()) {
        checker.Set(kFaultImageEnd, checker.end(), index);
        checker.Describe().Add("the image ends inside the block (it runs to ").AddHex(game.blockEnd).Add(")");
        return false;
    }
    return true;
}

// Directory entries: 0, or a whole record of the packed resources, 0x34 0x12
// first; together the records fill the packed area up to its alignment.
bool CheckDirectories(Checker& checker, uint32_t index, Game& game) {
    const uint32_t base = game.section[kBlockBase];
    const uint32_t limit = game.section[kLogicDir];
    uint32_t packed = 0;
    for (int kind = 0; kind < 4; ++kind) {
        const uint32_t table = game.section[kLogicDir + kind];
        uint16_t present = 0;
        for (uint32_t slot = 0; slot < 256; ++slot) {
            const uint32_t address = ReadAlignedWord(table + 4 * slot);
            if (address == 0) continue;
            const bool inside = address >= base && address < limit && limit - address >= 5;
            if (!inside || ReadByte(address) != 0x34 || ReadByte(address + 1) != 0x12 ||
                limit - address - 5 < ReadLE16(address + 3)) {
                checker.Set(kFaultResource, table + 4 * slot, index);
                checker.Describe()
                    .Add(kSectionNames[kLogicDir + kind])
                    .Add(" entry ")
                    .AddDecimal(slot)
                    .Add(inside ? " is not a whole record" : " lies outside the resources");
                return false;
            }
            packed += 5 + ReadLE16(address + 3);
            ++present;
        }
        game.present[kind] = present;
    }
    if (AlignUp(base + packed) != limit) {
        return checker.Fail(kFaultResource, game.entry + 36, "the records do not fill the packed resources", index);
    }
    return true;
}

// Object names: inside the names text, ended by a zero there. A name
// offset of the object file that pointed outside its names area is stored
// as it was and never followed; the objects page says so.
bool CheckObjects(Checker& checker, uint32_t index, Game& game) {
    const uint32_t names = game.section[kObjectNames];
    const uint32_t namesEnd = game.section[kObjectNamePtrs];
    game.objects = 0;
    game.objectSlots = 0;
    for (uint32_t object = 0; object < 256; ++object) {
        const uint32_t pointer = ReadAlignedWord(namesEnd + 4 * object);
        if (pointer == 0) continue;
        ++game.objects;
        game.objectSlots = static_cast<uint16_t>(object + 1);
        if (pointer < names || pointer >= namesEnd) continue;
        uint32_t at = pointer;
        while (at < namesEnd && ReadByte(at) != 0) ++at;
        if (at == namesEnd) {
            checker.Set(kFaultObjects, namesEnd + 4 * object, index);
            checker.Describe().Add("name of object ").AddDecimal(object).Add(" runs out of objectNames");
            return false;
        }
    }
    return true;
}

// Walks the word list: runs of records, a zero after each run, alignment
// zeros up to the letter index. Works out the letter index the list must
// have and the largest word number, which sizes the usage maps.
bool CheckWordList(Checker& checker, uint32_t index, Game& game, uint32_t& largest) {
    const uint32_t list = game.section[kWordList];
    const uint32_t limit = game.section[kLetterIndex];
    uint32_t expected[26] = {};
    bool searching = true;  // the index names records up to the first one numbered 0 in its low 13 bits
    uint32_t records = 0;
    largest = 0;
    uint32_t at = list;
    bool runOpen = false;
    while (true) {
        if (at >= limit) {
            return checker.Fail(kFaultWordList, at, "the word list runs into letterIndex", index);
        }
        const uint8_t length = ReadByte(at);
        if (length == 0) {
            ++at;
            if (!runOpen || at == limit || ReadByte(at) == 0) break;  // the list's last zero
            runOpen = false;
            continue;
        }
        if (length < 5 || limit - at < length) {
            return checker.Fail(kFaultWordList, at, "a word record's length byte is wrong", index);
        }
        for (uint32_t i = 3; i + 1 < length; ++i) {
            if (ReadByte(at + i) == 0) return checker.Fail(kFaultWordList, at, "a word text holds a zero", index);
        }
        if (ReadByte(at + length - 1) != 0) {
            return checker.Fail(kFaultWordList, at, "a word text has no terminating zero", index);
        }
        const uint16_t number = ReadLE16(at + 1);
        if ((number & 0x1FFF) == 0) searching = false;
        const uint8_t first = ReadByte(at + 3);
        if (searching && first >= 'a' && first <= 'z' && expected[first - 'a'] == 0) expected[first - 'a'] = at;
        if ((number & 0x7FFF) > largest) largest = number & 0x7FFF;
        ++records;
        runOpen = true;
        at += length;
    }
    const uint32_t listEnd = at;
    if (records == 0 && listEnd != list + 1) {
        return checker.Fail(kFaultWordList, list, "the empty word list is not one zero byte", index);
    }
    for (; at < limit; ++at) {
        if (ReadByte(at) != 0 || at >= AlignUp(listEnd)) {
            return checker.Fail(kFaultWordList, at, "bytes after the word list up to letterIndex", index);
        }
    }
    game.wordRecords = records;
    for (int letter = 0; letter < 26; ++letter) {
        const uint32_t entry = limit + 4 * letter;
        game.letters[letter] = ReadAlignedWord(entry);
        if (game.letters[letter] != expected[letter]) {
            checker.Set(kFaultLetterIndex, entry, index);
            checker.Describe()
                .Add("letterIndex entry ")
                .AddChar(static_cast<char>('a' + letter))
                .Add(" is not ")
                .AddHex(expected[letter]);
            return false;
        }
    }
    return true;
}

// The usage maps lie back to back in ascending logic order, each as long as
// the largest word number needs; the pointer table follows them aligned.
bool CheckBitmaps(Checker& checker, uint32_t index, Game& game, uint32_t largest) {
    game.bitmapSize = (largest + 1) / 4 + 1;
    const uint32_t table = game.section[kWordBitmapPtrs];
    uint32_t next = game.section[kWordBitmaps];
    game.mappedLogics = 0;
    for (uint32_t logic = 0; logic < 256; ++logic) {
        const uint32_t pointer = ReadAlignedWord(table + 4 * logic);
        if (pointer == 0) continue;
        if (pointer != next) {
            checker.Set(kFaultBitmaps, table + 4 * logic, index);
            checker.Describe().Add("map of logic ").AddDecimal(logic).Add(" is not at ").AddHex(next);
            return false;
        }
        next += game.bitmapSize;
        ++game.mappedLogics;
    }
    if (AlignUp(next) != table) {
        return checker.Fail(kFaultBitmaps, game.entry + 72, "the maps do not fill wordBitmaps", index);
    }
    return true;
}

bool CheckGame(Checker& checker, uint32_t index, Game& game, uint32_t expectedBase) {
    if (!ReadEntry(checker, index, game)) return false;
    if (!CheckSections(checker, index, game, expectedBase)) return false;
    if (!CheckDirectories(checker, index, game)) return false;
    if (!CheckObjects(checker, index, game)) return false;
    uint32_t largest = 0;
    if (!CheckWordList(checker, index, game, largest)) return false;
    return CheckBitmaps(checker, index, game, largest);
}

}  // namespace

ImageState ReadImage(Image& image, Fault& fault) {
    image.gameCount = 0;
    image.end = FindImageEnd();
    fault = Fault{};
    if (image.end < kHeaderAddress + kHeaderSize) return ImageState::kNoData;
    for (size_t i = 0; i < kSignatureField; ++i) {
        if (ReadByte(kHeaderAddress + i) != static_cast<uint8_t>(kSignatureBytes.text[i])) return ImageState::kNoData;
    }
    Checker checker(fault, image.end);
    const uint8_t count = ReadByte(kHeaderAddress + kSignatureField);
    if (count == 0 || count > kMaxGames) {
        checker.Fail(kFaultGameCount, kHeaderAddress + kSignatureField, "the game count is not 1 to 16");
        return ImageState::kDamaged;
    }
    const uint32_t tableEnd = kTableAddress + count * kGameTableEntrySize;
    if (tableEnd > image.end) {
        checker.Fail(kFaultImageEnd, image.end, "the image ends inside the game table");
        return ImageState::kDamaged;
    }
    uint32_t base = tableEnd;
    for (uint32_t i = 0; i < count; ++i) {
        if (!CheckGame(checker, i, image.games[i], base)) return ImageState::kDamaged;
        base = image.games[i].blockEnd;
    }
    image.gameCount = count;
    return ImageState::kGood;
}

Record ResourceRecord(uint32_t address) {
    if (address == 0) return {nullptr, 0};
    return {reinterpret_cast<const uint8_t*>(address + 5), ReadLE16(address + 3)};
}

WordRecordView WordRecordAt(uint32_t address) {
    return {address, ReadLE16(address + 1), reinterpret_cast<const char*>(address + 3)};
}

WordRecordView NextInRun(const WordRecordView& record) {
    const uint32_t next = record.address + ReadByte(record.address);
    if (ReadByte(next) == 0) return {0, 0, nullptr};
    return WordRecordAt(next);
}

}  // namespace preview
