// What reading a game found that its image will lack: the game's warnings.
// Real games ship directories that name volumes they never
// had (the King's Quest IV demo lists DMVOL.1) or entries that point at
// the wrong place; such resources are left out of the image, as the
// interpreter on the console expects, but the user must hear of it. The
// stages note the facts here, in the game's state; the driver reports them
// after the game.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "agiread/gamespec.h"
#include "agiread/resources.h"

namespace zemra {

enum class ResourceFault {
    VolumeMissing,     // the volume file is not in the folder: dropped
    VolumeUnreadable,  // it is there but cannot be read: dropped
    HeaderPastEnd,     // the entry points past the end of the volume: dropped
    NoHeader,          // no 12 34 resource header where the entry points: dropped
    OtherVolume,       // the header there names another volume: dropped
    DataCutShort,      // the volume ends inside the data: kept, the rest zeros
    // Compressed resources whose stored bytes do not hold what the header
    // gives; each is kept, its data cut or padded to the header's length.
    StoredBytesRunOut,  // the stream needs more bytes than the header's stored length
    ExpandsShort,       // the stream ends before the length: the rest zeros
    ExpandsLong,        // the stream goes on past the length: the rest left out
    PictureWithoutEnd,  // a picture's data ends before its end code (FF)
    PackedPictureCopied,  // the same, for one marked nibble-packed but copied, its lengths being equal
};

struct ResourceProblem {
    ResourceKind kind = LOGIC;
    int number = 0;
    int volume = 0;  // VOLUME_LOOSE for a loose file
    ResourceFault fault = ResourceFault::VolumeMissing;
};

// One directory file as read for one kind.
struct DirectoryFacts {
    bool read = false;
    std::string name;         // "logdir", "KQ4dir"
    std::uint64_t bytes = 0;  // its length
    std::size_t claimed = 0;  // entries the file claims for the kind
    bool tooMany = false;     // more than 256 claimed: the kind was taken as empty
};

// The inventory object file as read, for the names it lost.
struct ObjectFacts {
    bool read = false;
    std::uint64_t bytes = 0;          // its length
    std::size_t claimed = 0;          // objects its names offset makes room for
    std::size_t kept = 0;             // of them, those the image has room for
    std::vector<int> namesPastEnd;    // objects whose name offsets point past the end of the file
    std::vector<int> namesBeforeArea; // objects whose name offsets point before the names area
    std::vector<int> namesCut;        // objects whose names the end of the file cuts short
};

// WORDS.TOK as decoded, for the words it lost. Letters are 0 ("a") to 25.
struct WordsTokFacts {
    struct CutSection {
        int letter = 0;
        std::size_t wordsWhole = 0;  // words of the section decoded before the end of the file
        bool insideWord = false;     // the file ends inside a word, not between two
        bool operator==(const CutSection&) const = default;
    };
    struct Full {
        int letter = 0;
        std::size_t word = 0;  // the first word of the letter with no room, counted from 1
        bool operator==(const Full&) const = default;
    };

    bool read = false;
    std::uint64_t bytes = 0;                // its length
    std::size_t sections = 0;               // letters whose offset is not 0
    std::vector<int> lettersWithoutOffset;  // letters whose offset the file ends before
    std::vector<int> lettersPastEnd;        // letters whose section would start at or past the end
    std::vector<CutSection> cutSections;    // sections that run into the end of the file
    std::optional<Full> full;               // where the decoded words filled their buffer
    std::uint64_t bytesAfterEmptyTable = 0; // bytes no letter offset leads to, when all are 0
};

struct GameReport {
    std::vector<ResourceProblem> problems;                  // in the order found
    std::array<std::uint64_t, kVolumeCount> volumeBytes{};  // length of each volume read
    std::array<DirectoryFacts, kResourceKinds> directories;
    ObjectFacts objects;
    WordsTokFacts wordsTok;
};

// Whether a resource with this fault is still in the image, cut short or
// padded, rather than dropped.
bool KeepsResource(ResourceFault fault);

// The volume file's name as the tool asks for it: <ID>vol.N.
std::string VolumeFileName(const GameSpec& game, int volume);

// A loose resource file's name as the tool asks for it: the kind's name, a
// point and the number in three digits (logic.005, picture.120).
std::string LooseFileName(int kind, int number);

// One line per volume and fault, volume by volume, e.g.
//   10 logics (3, 5-12), 1 view (4) dropped: dmvol.1 is missing
// then a line for every directory taken as empty and one when logic 0 is
// absent (`logicZeroPresent` false), since such a game cannot start.
std::vector<std::string> DescribeGameProblems(const GameSpec& game, const GameReport& report, bool logicZeroPresent);

// Why no resource at all was found, for the message that the game cannot
// be added: the directories list none, or every one of them was dropped.
std::string DescribeNoResources(const GameSpec& game, const GameReport& report);

// "3, 5-12": ascending numbers with runs written as ranges.
std::string FormatNumberRanges(const std::vector<int>& numbers);

}  // namespace zemra
