// `zemra inspect`'s description of an image, printed from what the shared
// image checks find: the header, then each game's table entry and the
// contents of its block, up to the first fault. The checks take the header
// and the whole table before any block, so a fault in a later entry is the
// one reported even when an earlier block is damaged too.
#include "cli/inspect.h"

#include <cstdio>

#include "agiread/profiles.h"
#include "agiread/resources.h"
#include "cli/nametext.h"

namespace zemra {

namespace {

using imagecheck::BlockStep;
using imagecheck::Fault;
using imagecheck::Game;
using imagecheck::kSectionNames;
using imagecheck::Problem;

// Indexed by resource kind, in step with Game::present, which PrintBlock walks with the same
// index.
const char* const kKindNames[4] = {"logics", "pictures", "views", "sounds"};

// `digits` is a minimum without the prefix: 0x1234 becomes "0x00001234", and a wider value is not
// cut. The longest result, 16 digits with "0x" and the final zero, takes 19 of the buffer's 24
// bytes.
std::string Hex(std::uint64_t value, int digits = 8) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return buffer;
}

// The index is not checked, so callers pass a section only for problems whose fault sets one.
std::string Section(std::int32_t section) { return kSectionNames[section]; }

// Built by appending: GCC 12 at -O3 takes "text" + temporary for an
// overlapping copy and warns.
std::string Entry(std::int32_t kind, std::uint32_t slot) {
    std::string entry = kResourceKindNames[kind];
    entry += ' ';
    entry += std::to_string(slot);
    return entry;
}

// Words the faults found inside a game's block. The meaning of value, expected, extra and slot
// depends on the problem, so each case must read them as the check that raised it filled them in.
std::string DescribeBlockFault(const Fault& fault, const Game& game) {
    // A negative kind marks a fault tied to no resource; testing it keeps Entry from indexing the
    // kind names with it.
    const std::string record = fault.kind >= 0 ? Entry(fault.kind, fault.slot) + " at " + Hex(fault.value) : "";
    const std::string word = "word list record at " + Hex(fault.value);
    // The packed resources run from blockBase up to the logic directory, the section that follows
    // them.
    const std::string packed = Hex(game.section[kBlockBase]) + ".." + Hex(game.section[kLogicDir]);
    switch (fault.problem) {
        case Problem::kRecordOutside:
            return record + " lies outside the packed resources " + packed;
        case Problem::kRecordMagic:
            return record + " does not point at a record starting 0x34 0x12";
        case Problem::kRecordTooLong:
            return record + ": its " + std::to_string(fault.extra) + " bytes run past the packed resources";
        case Problem::kRecordShared:
            return record + " points at the record of " + Entry(fault.otherKind, fault.otherSlot) + " as well";
        case Problem::kRecordOverlaps:
            return record + " starts inside the record of " + Entry(fault.otherKind, fault.otherSlot);
        case Problem::kRecordsDoNotFill:
            return "the bytes from " + Hex(fault.value) + " of the packed resources " + packed + " belong to no record";
        case Problem::kObjectNameUnended:
            return "the name of object " + std::to_string(fault.slot) + " runs past the end of the names text";
        case Problem::kWordListUnended:
            return "the word list runs into the letter index without its final zero byte";
        case Problem::kWordLengthShort:
            return word + " has the length byte " + std::to_string(fault.extra) + ", below 4";
        case Problem::kWordPastList:
            return word + " runs past the word list into the letter index";
        case Problem::kWordTextUnended:
            return word + ": its text does not end with a zero byte";
        case Problem::kWordTextZero:
            return word + ": its text holds a zero byte before its end";
        case Problem::kWordRunRepeated:
            return word + " starts a run with the same first byte as the run before";
        case Problem::kWordRunMixed:
            return word + " begins with another byte than its run, with no zero byte before it";
        case Problem::kWordListTail:
            return std::to_string(fault.extra) + " bytes lie between the word list's end and the letter index";
        case Problem::kWordTailNotZero:
            return "alignment byte at " + Hex(fault.value) + " after the word list is not zero";
        case Problem::kLetterIndex:
            // The slot counts letters from zero, so slot 2 is shown as 'c'.
            return std::string("letter index entry '") + static_cast<char>('a' + fault.slot) + "' is " +
                   Hex(fault.value) + ", the first record of that letter is at " + Hex(fault.expected);
        case Problem::kMapMisplaced:
            return "the word usage map of logic " + std::to_string(fault.slot) + " is at " + Hex(fault.value) +
                   ", not at " + Hex(fault.expected) + " where the maps of " + std::to_string(fault.extra) +
                   " bytes put it";
        case Problem::kMapsDoNotFill:
            return "wordBitmapPtrs " + Hex(fault.value) + " does not follow the " + std::to_string(fault.extra) +
                   " maps, which end at " + Hex(fault.expected);
        // A new block problem needs a case above; without one the message would end after "game N:
        // ".
        default:
            return "";
    }
}

// Words the faults of a table entry and hands any other problem to DescribeBlockFault, so one call
// covers both stages of a game's checks.
std::string DescribeEntryFault(const Fault& fault, const Game& game) {
    switch (fault.problem) {
        case Problem::kEmptyEntry:
            return "the table entry is empty (the build stopped before this game)";
        case Problem::kNoMagic:
            return "the table entry does not start with \"AGi\"";
        case Problem::kNameUnended:
            return "the display name has no zero byte within its 26 bytes";
        case Problem::kNameTail:
            return "the name field holds bytes other than zero after the name's end";
        case Problem::kUnknownVersion:
            // For this problem value carries the major number and expected the version code, not
            // an address and its right value.
            return "version " +
                   ShowVersion(static_cast<std::uint8_t>(fault.value), static_cast<std::uint16_t>(fault.expected)) +
                   " is not one of the profiles' versions";
        case Problem::kSectionOutside:
            return Section(fault.section) + " " + Hex(fault.value) + " lies outside the file";
        case Problem::kSectionUnaligned:
            return Section(fault.section) + " " + Hex(fault.value) + " is not a multiple of 4";
        case Problem::kBlockBaseMisplaced:
            return "blockBase " + Hex(fault.value) + " is not " + Hex(fault.expected) + ", where the block must start";
        case Problem::kSectionMisplaced:
            // Reads as, for example, "X 0x00002010 should be 0x00002000, 512 bytes after Y": the
            // found address, the computed one, and the distance from the section it is measured
            // from.
            return Section(fault.section) + " " + Hex(fault.value) + " should be " + Hex(fault.expected) + ", " +
                   std::to_string(fault.extra) + " bytes after " + Section(fault.other);
        case Problem::kSectionOverlaps:
            return Section(fault.section) + " " + Hex(fault.value) + " overlaps the section at " +
                   Section(fault.other) + " " + Hex(fault.expected);
        case Problem::kBlockCut:
            return "the bitmap pointer table at " + Hex(game.section[kWordBitmapPtrs]) +
                   " runs past the end of the file";
        default:
            return DescribeBlockFault(fault, game);
    }
}

// Covers faults that belong to the file as a whole, so it takes no Game and can be used before any
// table entry has been read.
std::string DescribeImageFault(const Fault& fault) {
    switch (fault.problem) {
        case Problem::kTooShort:
            return "the file is too short (" + std::to_string(fault.value) +
                   " bytes) to hold the interpreter area and the header at " + Hex(kHeaderOffset, 5);
        case Problem::kNoSignature:
            return "no ZEMRA signature at " + Hex(kHeaderOffset, 5) + ": not a cartridge image built by this tool";
        case Problem::kReservedBytes:
            return "the header's reserved bytes after the game count are not zero";
        case Problem::kGameCount:
            return "the header gives " + std::to_string(fault.value) + " games; " +
                   (fault.value == 0 ? "an image holds 1 to 16" : "at most 16 fit");
        case Problem::kTableCut:
            return "the file ends inside the game table (" + std::to_string(fault.value) + " entries of 80 bytes)";
        case Problem::kExtraBytes:
            return std::to_string(fault.extra) + " bytes follow the last game block, which ends at " + Hex(fault.value);
        default:
            return "";
    }
}

// Takes exactly nameLength bytes as they stand in the image, still in Windows-1252; conversion is
// left to the printing. A length of zero gives an empty name.
std::string ReadName(const imagecheck::ByteSource& source, const Game& game) {
    std::string name;
    for (std::uint32_t i = 0; i < game.nameLength; ++i)
        name += static_cast<char>(source.read(source.context, game.name + i));
    return name;
}

void PrintEntry(const InspectedEntry& entry, std::ostream& out) {
    const Game& game = entry.game;
    // The image holds the name in Windows-1252; the console shows UTF-8.
    out << "\nGame " << entry.index + 1 << ": \"" << ShowImageName(entry.name) << "\"\n";
    // Several profiles can share one version, so all that match are joined with " or "; a version
    // that matches none is printed without parentheses.
    std::string profiles;
    for (const std::string& name : ProfilesWithVersion(game.major, game.versionCode))
        profiles += (profiles.empty() ? "" : " or ") + name;
    out << "  Version: " << ShowVersion(game.major, game.versionCode);
    if (!profiles.empty()) out << " (" << profiles << ")";
    out << "\n";
    for (int s = 0; s < kSectionCount; ++s) {
        char line[96];
        std::string size;
        // This table has a fixed size; the other sizes are the distance to the next section's
        // start.
        if (s == kWordBitmapPtrs)
            size = std::to_string(kAddressTableSize);
        else if (game.section[s + 1] >= game.section[s])
            size = std::to_string(game.section[s + 1] - game.section[s]);
        else
            size = "-";
        std::snprintf(line, sizeof line, "  %-15s %s  %10s bytes\n", kSectionNames[s], Hex(game.section[s]).c_str(),
                      size.c_str());
        out << line;
    }
}

// The lines of each step of the block's checks that passed.
void PrintBlock(const Game& game, std::ostream& out) {
    // The comparisons rely on BlockStep listing the steps in the order they are checked: reaching
    // a later step means the earlier ones passed. A block that failed at its words still shows its
    // resources and objects.
    if (game.checked >= BlockStep::kRecords) {
        out << "  Resources: ";
        for (int kind = 0; kind < 4; ++kind) out << (kind ? ", " : "") << game.present[kind] << " " << kKindNames[kind];
        out << "\n";
    }
    if (game.checked >= BlockStep::kObjects) {
        out << "  Objects: " << game.objects;
        if (game.namesOutside) out << " (" << game.namesOutside << " with a name address outside the names text)";
        out << "\n";
    }
    if (game.checked >= BlockStep::kWords)
        out << "  Words: " << game.wordRecords << " (" << game.flaggedWords << " flagged by the vocabulary)\n";
    if (game.checked >= BlockStep::kMaps)
        out << "  Logics with a word usage map: " << game.mappedLogics << " (" << game.mapSize << " bytes each)\n";
}

// The checks of the whole image, noted in `report` as they go.
void RunChecks(const std::vector<std::uint8_t>& bytes, ImageReport& report, CheckedImage& checked) {
    // This holds a pointer into `bytes`, which must not change while the checks run.
    const imagecheck::MemoryImage image{bytes.data(), bytes.size()};
    const imagecheck::ByteSource source = imagecheck::SourceOf(image);
    imagecheck::Header& header = checked.header;
    report.size = bytes.size();
    // `games` may be null only for a fault of the whole file, because DescribeFault looks up the
    // game's entry for the others.
    auto fail = [&](const Fault& fault, const Game* games) {
        report.fault = DescribeFault(fault, games);
        report.faultGame = fault.game;
    };
    Fault fault;
    // Header faults come in two sorts. If the file holds no game data, the report stops at its
    // size; for the rest the header counts as read, the game count is noted, and the fault is
    // returned just below.
    if (!imagecheck::CheckHeader(source, header, fault) && imagecheck::HoldsNoGameData(fault))
        return fail(fault, nullptr);
    report.headerRead = true;
    report.gameCount = header.gameCount;
    if (fault.code != kFaultNone) return fail(fault, nullptr);

    // Kept apart from `fault`, which the block checks below write to before the table's fault is
    // reported.
    Fault tableFault;
    // Returns how many entries passed before the first bad one, or the full game count when the
    // table is good.
    const std::uint32_t entries = imagecheck::CheckTable(source, header, checked.games.data(), tableFault);
    // Blocks ahead of a bad entry are still checked, so that they can be described. With 5 games
    // and a fault in the fourth entry, entries is 3: games 1 to 3 are listed, and damage in game 2
    // neither stops the loop nor displaces the table's fault.
    for (std::uint32_t game = 0; game < entries; ++game) {
        imagecheck::BlockWork work;
        const bool sound = imagecheck::CheckBlock(source, game, checked.games[game], work, fault);
        // Added before the result is acted on, so that a damaged game appears in the report with
        // the steps it did pass.
        report.entries.push_back({InspectedEntry::State::kChecked, game, checked.games[game],
                                  ReadName(source, checked.games[game])});
        // With a good table the first damaged block ends the checks, and the games after it are
        // not listed.
        if (!sound && entries == header.gameCount) return fail(fault, checked.games.data());
    }
    if (entries < header.gameCount) {
        // The bad entry is listed last, with no block details. Its name is read only when the
        // entry starts as a game entry should; an empty or foreign one has none to show.
        InspectedEntry entry{InspectedEntry::State::kFaulty, tableFault.game, checked.games[entries], {}};
        if (tableFault.problem == Problem::kEmptyEntry)
            entry.state = InspectedEntry::State::kEmpty;
        else if (tableFault.problem == Problem::kNoMagic)
            entry.state = InspectedEntry::State::kForeign;
        else
            entry.name = ReadName(source, entry.game);
        report.entries.push_back(entry);
        return fail(tableFault, checked.games.data());
    }
    // Runs only when every entry and block passed. The last game's blockEnd is where the file must
    // end, and entries - 1 relies on the header check having refused a count of zero.
    if (!imagecheck::CheckImageEnd(source, checked.games[entries - 1].blockEnd, fault)) return fail(fault, nullptr);
}

}  // namespace

// `games` is indexed by the fault's zero-based game, shown to the user counting from 1. It is not
// touched for kNoGame, so null is accepted there.
std::string DescribeFault(const Fault& fault, const Game* games) {
    if (fault.game == imagecheck::kNoGame) return DescribeImageFault(fault);
    return "game " + std::to_string(fault.game + 1) + ": " + DescribeEntryFault(fault, games[fault.game]);
}

std::vector<std::string> ProfilesWithVersion(std::uint8_t major, std::uint16_t code) {
    std::vector<std::string> names;
    for (int row = 0; row < kProfileCount; ++row) {
        const VersionProfile* profile = ProfileAt(row);
        // The image keeps the major number in one byte, so the profile's is cut to its low byte
        // before comparing.
        if ((profile->major & 0xFF) == major && profile->versionCode == code) names.push_back(profile->name);
    }
    return names;
}

// The code is shown as at least four hex digits without the prefix: major 2 with code 0x0917 gives
// "2.0917".
std::string ShowVersion(std::uint8_t major, std::uint16_t code) {
    return std::to_string(major) + "." + Hex(code, 4).substr(2);
}

// Gathers everything before anything is printed, so that different output forms can be made from
// one report. The entries are copied into it, and `checked` can go when this returns.
ImageReport ReportImage(const std::vector<std::uint8_t>& image) {
    ImageReport report;
    CheckedImage checked;
    RunChecks(image, report, checked);
    return report;
}

void PrintImageReport(const ImageReport& report, std::ostream& out) {
    out << "Size: " << report.size << " bytes\n";
    // Without a readable header the game count and entries were not filled in.
    if (!report.headerRead) return;
    out << "Signature: \"" << kSignature << "\"\nGames: " << report.gameCount << "\n";
    for (const InspectedEntry& entry : report.entries) {
        if (entry.state == InspectedEntry::State::kEmpty) {
            out << "\nGame " << entry.index + 1 << ": empty table entry\n";
        } else if (entry.state == InspectedEntry::State::kForeign) {
            out << "\nGame " << entry.index + 1 << ":\n";
        } else {
            PrintEntry(entry, out);
            // A faulty entry had no block checks, so only its table fields are shown.
            if (entry.state == InspectedEntry::State::kChecked) PrintBlock(entry.game, out);
        }
    }
}

// The fault is returned, not written to `out`; the description of what was found before it has
// been printed by then. An empty text means no fault.
std::string InspectImage(const std::vector<std::uint8_t>& image, std::ostream& out) {
    const ImageReport report = ReportImage(image);
    PrintImageReport(report, out);
    return report.fault;
}

// Runs the same checks without printing and leaves the header and game entries in `checked` for
// the caller. After a fault they are filled only as far as the checks came.
std::string CheckImage(const std::vector<std::uint8_t>& image, CheckedImage& checked) {
    ImageReport report;
    RunChecks(image, report, checked);
    return report.fault;
}

}  // namespace zemra
