#include "agiread/gamereport.h"

#include <algorithm>
#include <map>
#include <utility>

namespace zemra {

namespace {

constexpr const char* kKindSingular[kResourceKinds] = {"logic", "picture", "view", "sound"};
constexpr const char* kKindPlural[kResourceKinds] = {"logics", "pictures", "views", "sounds"};

bool IsDropped(ResourceFault fault) { return fault != ResourceFault::DataCutShort; }

std::string DescribeFault(const GameSpec& game, const GameReport& report, int volume, ResourceFault fault) {
    const std::string name = VolumeFileName(game, volume);
    const std::string length = std::to_string(report.volumeBytes[static_cast<std::size_t>(volume)]) + " bytes";
    switch (fault) {
    case ResourceFault::VolumeMissing:
        return name + " is missing";
    case ResourceFault::VolumeUnreadable:
        return name + " cannot be read";
    case ResourceFault::HeaderPastEnd:
        return "the directory points past the end of " + name + " (" + length + ")";
    case ResourceFault::NoHeader:
        return "the directory points at no resource header (12 34) in " + name;
    case ResourceFault::OtherVolume:
        return "the resource headers the directory points at in " + name + " belong to another volume";
    case ResourceFault::DataCutShort:
        return name + " (" + length + ") ends inside the data; the missing bytes are zeros";
    }
    return {};
}

// "10 logics (3, 5-12), 1 view (4)" for the problems of one volume and fault.
std::string CountByKind(const std::vector<ResourceProblem>& problems) {
    std::array<std::vector<int>, kResourceKinds> numbers;
    for (const ResourceProblem& problem : problems) numbers[problem.kind].push_back(problem.number);
    std::string text;
    for (int kind = 0; kind < kResourceKinds; ++kind) {
        std::vector<int>& list = numbers[kind];
        if (list.empty()) continue;
        std::sort(list.begin(), list.end());
        if (!text.empty()) text += ", ";
        text += std::to_string(list.size()) + " " + (list.size() == 1 ? kKindSingular[kind] : kKindPlural[kind]) +
                " (" + FormatNumberRanges(list) + ")";
    }
    return text;
}

std::vector<std::string> DescribeResourceProblems(const GameSpec& game, const GameReport& report) {
    std::map<std::pair<int, ResourceFault>, std::vector<ResourceProblem>> grouped;
    for (const ResourceProblem& problem : report.problems) grouped[{problem.volume, problem.fault}].push_back(problem);
    std::vector<std::string> lines;
    for (const auto& [key, problems] : grouped) {
        const auto& [volume, fault] = key;
        lines.push_back(CountByKind(problems) + (IsDropped(fault) ? " dropped: " : " cut short: ") +
                        DescribeFault(game, report, volume, fault));
    }
    return lines;
}

}  // namespace

std::string VolumeFileName(const GameSpec& game, int volume) { return game.gameId + "vol." + std::to_string(volume); }

std::string FormatNumberRanges(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t last = i;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
        if (!text.empty()) text += ", ";
        text += std::to_string(numbers[i]);
        if (last > i) text += "-" + std::to_string(numbers[last]);
        i = last + 1;
    }
    return text;
}

std::vector<std::string> DescribeGameProblems(const GameSpec& game, const GameReport& report, bool logicZeroPresent) {
    std::vector<std::string> lines = DescribeResourceProblems(game, report);
    for (int kind = 0; kind < kResourceKinds; ++kind) {
        const DirectoryFacts& directory = report.directories[static_cast<std::size_t>(kind)];
        if (!directory.tooMany) continue;
        lines.push_back(directory.name + " claims " + std::to_string(directory.claimed) + " " + kKindSingular[kind] +
                        " entries, more than the 256 a kind can have; no " + kKindPlural[kind] + " were read from it");
    }
    if (!logicZeroPresent) lines.push_back("the game has no logic 0, so it cannot start");
    return lines;
}

std::string DescribeNoResources(const GameSpec& game, const GameReport& report) {
    const bool anyDropped = std::any_of(report.problems.begin(), report.problems.end(),
                                        [](const ResourceProblem& problem) { return IsDropped(problem.fault); });
    if (anyDropped) {
        std::string text = "no resource could be read: ";
        std::vector<std::string> lines = DescribeResourceProblems(game, report);
        for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "; " : "") + lines[i];
        return text;
    }
    // Say what each directory file held, once per file: a combined file
    // serves all four kinds.
    std::string text = "the directory files hold no resources";
    std::vector<std::string> described;
    for (const DirectoryFacts& directory : report.directories) {
        if (!directory.read || std::find(described.begin(), described.end(), directory.name) != described.end())
            continue;
        described.push_back(directory.name);
        text += (described.size() == 1 ? " (" : ", ") + directory.name + " is " + std::to_string(directory.bytes) +
                " bytes";
        if (directory.tooMany) text += " and claims " + std::to_string(directory.claimed) + " entries, more than 256";
    }
    if (!described.empty()) text += ")";
    return text;
}

}  // namespace zemra
