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
};

struct ResourceProblem {
    ResourceKind kind = LOGIC;
    int number = 0;
    int volume = 0;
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

struct GameReport {
    std::vector<ResourceProblem> problems;                  // in the order found
    std::array<std::uint64_t, kVolumeCount> volumeBytes{};  // length of each volume read
    std::array<DirectoryFacts, kResourceKinds> directories;
};

// The volume file's name as the tool asks for it: <ID>vol.N.
std::string VolumeFileName(const GameSpec& game, int volume);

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
