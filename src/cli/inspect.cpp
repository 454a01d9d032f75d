// The image as the console interpreter sees it: the interpreter program,
// 0xFF fill to 128 KB, a 32-byte header, 80 bytes per game in the table,
// then one block per game whose twelve sections the table entry addresses
// with absolute console addresses (file offset + 0x08000000). The checks
// below follow the order in which the writer lays the sections down, so
// the first fault reported is the first place where the image goes wrong.
#include "cli/inspect.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>

#include "agiread/profiles.h"
#include "cli/nametext.h"
#include "rombuild/imagelayout.h"

namespace zemra {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kTableOffset = kHeaderOffset + kHeaderSize;
constexpr std::size_t kTableBytes = 1024;  // 256 addresses
constexpr std::size_t kRoomBytes = 256;
constexpr std::size_t kLetterIndexBytes = 104;
constexpr std::size_t kPackedHeaderSize = 5;

const char* const kSectionNames[kSectionCount] = {
    "blockBase",   "logicDir",       "pictureDir", "viewDir",  "soundDir",    "objectNames",
    "objectNamePtrs", "objectRooms", "wordList",   "letterIndex", "wordBitmaps", "wordBitmapPtrs",
};

const char* const kKindNames[4] = {"logics", "pictures", "views", "sounds"};
const char* const kKindName[4] = {"logic", "picture", "view", "sound"};

std::string Hex(std::uint64_t value, int digits = 8) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return buffer;
}

std::uint32_t LE32At(const Bytes& image, std::size_t at) {
    return static_cast<std::uint32_t>(image[at]) | (static_cast<std::uint32_t>(image[at + 1]) << 8) |
           (static_cast<std::uint32_t>(image[at + 2]) << 16) | (static_cast<std::uint32_t>(image[at + 3]) << 24);
}

std::uint16_t LE16At(const Bytes& image, std::size_t at) {
    return static_cast<std::uint16_t>(image[at] | (image[at + 1] << 8));
}

std::uint32_t AlignUp(std::uint64_t address) { return static_cast<std::uint32_t>((address + 3) & ~std::uint64_t{3}); }

// Names the profiles whose version fields the entry carries: the table
// cannot tell an Amiga profile from the common one of the same code.
std::string ProfilesWithVersion(std::uint8_t major, std::uint16_t code) {
    std::string names;
    for (int row = 0; row < kProfileCount; ++row) {
        const VersionProfile* profile = ProfileAt(row);
        if ((profile->major & 0xFF) != major || profile->versionCode != code) continue;
        if (!names.empty()) names += " or ";
        names += profile->name;
    }
    return names;
}

struct WordRecordSeen {
    std::uint32_t address;  // of its length byte
    std::uint8_t firstByte;
    std::uint16_t number;
};

class GameChecker {
public:
    GameChecker(const Bytes& image, std::size_t index, std::ostream& out) : image_(image), index_(index), out_(out) {}

    // Checks game `index_` whose block must start at `expectedBase`; on
    // success `blockEnd` is the console address after its block.
    std::string Check(std::uint32_t expectedBase, std::uint32_t& blockEnd) {
        std::size_t entry = kTableOffset + index_ * kGameTableEntrySize;
        prefix_ = "game " + std::to_string(index_ + 1) + ": ";
        if (std::all_of(image_.begin() + static_cast<std::ptrdiff_t>(entry),
                        image_.begin() + static_cast<std::ptrdiff_t>(entry + kGameTableEntrySize),
                        [](std::uint8_t b) { return b == 0; })) {
            out_ << "\nGame " << index_ + 1 << ": empty table entry\n";
            return Fault("the table entry is empty (the build stopped before this game)");
        }
        if (std::memcmp(&image_[entry], "AGi", 3) != 0) {
            out_ << "\nGame " << index_ + 1 << ":\n";
            return Fault("the table entry does not start with \"AGi\"");
        }
        std::uint8_t major = image_[entry + 3];
        std::uint16_t code = LE16At(image_, entry + 4);
        const std::uint8_t* nameField = &image_[entry + 6];
        const std::uint8_t* nameEnd = std::find(nameField, nameField + kDisplayNameField, std::uint8_t{0});
        std::string name(nameField, nameEnd);
        for (int s = 0; s < kSectionCount; ++s) addresses_[s] = LE32At(image_, entry + 32 + 4 * s);

        PrintEntry(major, code, name);

        if (ProfilesWithVersion(major, code).empty())
            return Fault("version " + std::to_string(major) + "." + Hex(code, 4).substr(2) +
                         " is not one of the profiles' versions");
        if (nameEnd == nameField + kDisplayNameField)
            return Fault("the display name has no zero byte within its 26 bytes");
        if (std::any_of(nameEnd, nameField + kDisplayNameField, [](std::uint8_t b) { return b != 0; }))
            return Fault("the name field holds bytes other than zero after the name's end");

        for (int s = 0; s < kSectionCount; ++s) {
            std::uint32_t address = addresses_[s];
            if (address % 4 != 0) return Fault(std::string(kSectionNames[s]) + " " + Hex(address) + " is not a multiple of 4");
            if (address < kCartridgeBase || address - kCartridgeBase > image_.size())
                return Fault(std::string(kSectionNames[s]) + " " + Hex(address) + " lies outside the file");
        }
        if (addresses_[kBlockBase] != expectedBase)
            return Fault("blockBase " + Hex(addresses_[kBlockBase]) + " is not " + Hex(expectedBase) +
                         ", where the block must start");

        std::string fault;
        if (!(fault = CheckSectionOrder()).empty()) return fault;
        if (!(fault = CheckDirectories()).empty()) return fault;
        CountObjects();
        if (!(fault = CheckWordList()).empty()) return fault;
        if (!(fault = CheckLetterIndex()).empty()) return fault;
        if (!(fault = CheckBitmaps()).empty()) return fault;
        blockEnd = static_cast<std::uint32_t>(addresses_[kWordBitmapPtrs] + kTableBytes);
        return "";
    }

private:
    std::string Fault(const std::string& text) const { return prefix_ + text; }

    std::size_t Offset(std::uint32_t address) const { return address - kCartridgeBase; }

    void PrintEntry(std::uint8_t major, std::uint16_t code, const std::string& name) {
        // The image holds the name in Windows-1252; the console shows UTF-8.
        out_ << "\nGame " << index_ + 1 << ": \"" << ShowImageName(name) << "\"\n";
        std::string profiles = ProfilesWithVersion(major, code);
        out_ << "  Version: " << int{major} << "." << Hex(code, 4).substr(2);
        if (!profiles.empty()) out_ << " (" << profiles << ")";
        out_ << "\n";
        for (int s = 0; s < kSectionCount; ++s) {
            char line[96];
            std::string size;
            if (s == kWordBitmapPtrs)
                size = std::to_string(kTableBytes);
            else if (addresses_[s + 1] >= addresses_[s])
                size = std::to_string(addresses_[s + 1] - addresses_[s]);
            else
                size = "-";
            std::snprintf(line, sizeof line, "  %-15s %s  %10s bytes\n", kSectionNames[s], Hex(addresses_[s]).c_str(),
                          size.c_str());
            out_ << line;
        }
    }

    // Fixed-size sections follow one another with nothing between them;
    // the others only grow forwards.
    std::string CheckSectionOrder() const {
        struct Step {
            Section from, to;
            std::size_t size;  // exact distance, or the least distance when !exact
            bool exact;
        };
        const Step steps[] = {
            {kBlockBase, kLogicDir, 0, false},          {kLogicDir, kPictureDir, kTableBytes, true},
            {kPictureDir, kViewDir, kTableBytes, true}, {kViewDir, kSoundDir, kTableBytes, true},
            {kSoundDir, kObjectNames, kTableBytes, true}, {kObjectNames, kObjectNamePtrs, 0, false},
            {kObjectNamePtrs, kObjectRooms, kTableBytes, true}, {kObjectRooms, kWordList, kRoomBytes, true},
            {kWordList, kLetterIndex, 4, false},       {kLetterIndex, kWordBitmaps, kLetterIndexBytes, true},
            {kWordBitmaps, kWordBitmapPtrs, 0, false},
        };
        for (const Step& step : steps) {
            std::uint64_t from = addresses_[step.from], to = addresses_[step.to];
            std::uint64_t least = from + step.size;
            if (step.exact && to != least)
                return Fault(std::string(kSectionNames[step.to]) + " " + Hex(to) + " should be " + Hex(least) + ", " +
                             std::to_string(step.size) + " bytes after " + kSectionNames[step.from]);
            if (!step.exact && to < least)
                return Fault(std::string(kSectionNames[step.to]) + " " + Hex(to) + " overlaps the section at " +
                             kSectionNames[step.from] + " " + Hex(from));
        }
        if (addresses_[kWordBitmapPtrs] - kCartridgeBase + kTableBytes > image_.size())
            return Fault("the bitmap pointer table at " + Hex(addresses_[kWordBitmapPtrs]) + " runs past the end of the file");
        return "";
    }

    std::string CheckDirectories() {
        std::uint32_t base = addresses_[kBlockBase];
        std::uint32_t end = addresses_[kLogicDir];
        std::array<int, 4> counts{};
        for (int kind = 0; kind < 4; ++kind) {
            std::size_t table = Offset(addresses_[kLogicDir + kind]);
            for (int j = 0; j < 256; ++j) {
                std::uint32_t address = LE32At(image_, table + 4 * j);
                if (address == 0) continue;
                std::string what = std::string(kKindName[kind]) + " " + std::to_string(j) + " at " + Hex(address);
                if (address < base || std::uint64_t{address} + kPackedHeaderSize > end)
                    return Fault(what + " lies outside the packed resources " + Hex(base) + ".." + Hex(end));
                std::size_t at = Offset(address);
                if (image_[at] != 0x34 || image_[at + 1] != 0x12)
                    return Fault(what + " does not point at a record starting 0x34 0x12");
                std::uint16_t length = LE16At(image_, at + 3);
                if (std::uint64_t{address} + kPackedHeaderSize + length > end)
                    return Fault(what + ": its " + std::to_string(length) + " bytes run past the packed resources");
                ++counts[kind];
            }
        }
        out_ << "  Resources: ";
        for (int kind = 0; kind < 4; ++kind) out_ << (kind ? ", " : "") << counts[kind] << " " << kKindNames[kind];
        out_ << "\n";
        return "";
    }

    // Name addresses outside the names text come from object files whose
    // name offsets point outside their names area; the writer keeps them
    // as they are, so they are worth a note but are no layout fault.
    void CountObjects() {
        std::size_t table = Offset(addresses_[kObjectNamePtrs]);
        int objects = 0, outside = 0;
        for (int i = 0; i < 256; ++i) {
            std::uint32_t address = LE32At(image_, table + 4 * i);
            if (address == 0) continue;
            ++objects;
            if (address < addresses_[kObjectNames] || address >= addresses_[kObjectNamePtrs]) ++outside;
        }
        out_ << "  Objects: " << objects;
        if (outside) out_ << " (" << outside << " with a name address outside the names text)";
        out_ << "\n";
    }

    // Records (length byte = text length + 4, number, text, zero) in runs of
    // one first byte, a zero byte after each run; alignment zeros follow.
    std::string CheckWordList() {
        std::size_t at = Offset(addresses_[kWordList]);
        std::size_t limit = Offset(addresses_[kLetterIndex]);
        bool first = true;
        int runByte = -1, previousRunByte = -1;
        highest_ = 0;
        int flagged = 0;
        while (true) {
            if (at >= limit) return Fault("the word list runs into the letter index without its final zero byte");
            std::uint8_t length = image_[at];
            if (length == 0) {
                ++at;
                if (first || at >= limit || image_[at] == 0) break;
                previousRunByte = runByte;
                runByte = -1;
                continue;
            }
            std::string where = "word list record at " + Hex(at + kCartridgeBase);
            if (length < 4) return Fault(where + " has the length byte " + std::to_string(length) + ", below 4");
            if (limit - at < length) return Fault(where + " runs past the word list into the letter index");
            const std::uint8_t* text = &image_[at + 3];
            std::size_t textLength = length - 4u;
            if (text[textLength] != 0) return Fault(where + ": its text does not end with a zero byte");
            if (std::find(text, text + textLength, std::uint8_t{0}) != text + textLength)
                return Fault(where + ": its text holds a zero byte before its end");
            std::uint8_t firstByte = text[0];
            if (runByte < 0) {
                if (firstByte == previousRunByte)
                    return Fault(where + " starts a run with the same first byte as the run before");
                runByte = firstByte;
            } else if (firstByte != runByte) {
                return Fault(where + " begins with another byte than its run, with no zero byte before it");
            }
            std::uint16_t number = LE16At(image_, at + 1);
            if (number & 0x8000) ++flagged;
            highest_ = std::max<unsigned>(highest_, number & 0x7FFF);
            words_.push_back({static_cast<std::uint32_t>(at + kCartridgeBase), firstByte, number});
            first = false;
            at += length;
        }
        std::size_t rest = limit - at;
        if (rest >= 4) return Fault(std::to_string(rest) + " bytes lie between the word list's end and the letter index");
        for (std::size_t i = at; i < limit; ++i)
            if (image_[i] != 0) return Fault("alignment byte at " + Hex(i + kCartridgeBase) + " after the word list is not zero");
        out_ << "  Words: " << words_.size() << " (" << flagged << " flagged by the vocabulary)\n";
        return "";
    }

    // Each letter's entry addresses the first record of its run; the
    // writer's search ends at the first record whose low 13 bits are zero.
    std::string CheckLetterIndex() const {
        std::size_t table = Offset(addresses_[kLetterIndex]);
        for (int letter = 0; letter < 26; ++letter) {
            std::uint32_t expected = 0;
            for (const WordRecordSeen& word : words_) {
                if ((word.number & 0x1FFF) == 0) break;
                if (word.firstByte == 'a' + letter) {
                    expected = word.address;
                    break;
                }
            }
            std::uint32_t entry = LE32At(image_, table + 4 * letter);
            if (entry != expected)
                return Fault(std::string("letter index entry '") + static_cast<char>('a' + letter) + "' is " + Hex(entry) +
                             ", the first record of that letter is at " + Hex(expected));
        }
        return "";
    }

    // Every map has ((highest word number + 1) / 4) + 1 bytes; they lie
    // back to back in ascending logic order.
    std::string CheckBitmaps() {
        std::uint32_t size = (highest_ + 1) / 4 + 1;
        std::size_t table = Offset(addresses_[kWordBitmapPtrs]);
        std::uint64_t next = addresses_[kWordBitmaps];
        int maps = 0;
        for (int j = 0; j < 256; ++j) {
            std::uint32_t address = LE32At(image_, table + 4 * j);
            if (address == 0) continue;
            if (address != next)
                return Fault("the word usage map of logic " + std::to_string(j) + " is at " + Hex(address) + ", not at " +
                             Hex(next) + " where the maps of " + std::to_string(size) + " bytes put it");
            next += size;
            ++maps;
        }
        if (AlignUp(next) != addresses_[kWordBitmapPtrs])
            return Fault("wordBitmapPtrs " + Hex(addresses_[kWordBitmapPtrs]) + " does not follow the " +
                         std::to_string(maps) + " maps, which end at " + Hex(next));
        out_ << "  Logics with a word usage map: " << maps << " (" << size << " bytes each)\n";
        return "";
    }

    const Bytes& image_;
    std::size_t index_;
    std::ostream& out_;
    std::string prefix_;
    std::array<std::uint32_t, kSectionCount> addresses_{};
    std::vector<WordRecordSeen> words_;
    unsigned highest_ = 0;
};

}  // namespace

std::string InspectImage(const Bytes& image, std::ostream& out) {
    out << "Size: " << image.size() << " bytes\n";
    if (image.size() < kHeaderOffset + kHeaderSize)
        return "the file is too short (" + std::to_string(image.size()) +
               " bytes) to hold the interpreter area and the header at " + Hex(kHeaderOffset, 5);
    const std::uint8_t* header = &image[kHeaderOffset];
    std::size_t signatureLength = std::strlen(kSignature);
    if (std::memcmp(header, kSignature, signatureLength) != 0 || header[signatureLength] != 0 ||
        header[signatureLength + 1] != 0)
        return "no ZEMRA signature at " + Hex(kHeaderOffset, 5) + ": not a cartridge image built by this tool";
    out << "Signature: \"" << kSignature << "\"\n";
    std::size_t count = header[kSignatureField];
    out << "Games: " << count << "\n";
    if (std::any_of(header + kSignatureField + 1, header + kHeaderSize, [](std::uint8_t b) { return b != 0; }))
        return "the header's reserved bytes after the game count are not zero";
    if (count > kMaxGames) return "the header gives " + std::to_string(count) + " games; at most 16 fit";
    if (image.size() < kTableOffset + count * kGameTableEntrySize)
        return "the file ends inside the game table (" + std::to_string(count) + " entries of 80 bytes)";

    std::uint32_t next = static_cast<std::uint32_t>(kCartridgeBase + kTableOffset + count * kGameTableEntrySize);
    for (std::size_t game = 0; game < count; ++game) {
        GameChecker checker(image, game, out);
        std::string fault = checker.Check(next, next);
        if (!fault.empty()) return fault;
    }
    std::size_t end = next - kCartridgeBase;
    if (image.size() > end)
        return std::to_string(image.size() - end) + " bytes follow the last game block, which ends at " + Hex(next);
    if (image.size() > kCartridgeSize)
        return "the image is " + std::to_string(image.size() - kCartridgeSize) + " bytes larger than the 32 MB cartridge";
    return "";
}

}  // namespace zemra
