/*
 * Turns the facts noted while a game was read into the English lines the user sees.
 * DescribeGameProblems builds the full list of warnings: resources first, then directories, the
 * object file, words.tok and a missing logic 0. DescribeNoResources builds one sentence for a game
 * that yielded nothing, reusing the resource lines when something was dropped. Nothing here reads
 * files or keeps state; the text depends only on the GameSpec and GameReport passed in, and number
 * lists are shortened to ranges on the way.
 */
#include "agiread/gamereport.h"

#include <algorithm>
#include <map>
#include <utility>

namespace zemra {

namespace {

// "logic" for one, "logics" for any other count.
std::string KindName(int kind, std::size_t count) {
    // A count of 0 takes the plural too.
    return std::string(kResourceKindNames[kind]) + (count == 1 ? "" : "s");
}

bool IsDropped(ResourceFault fault) { return !KeepsResource(fault); }

// Where the resources of one group lie: their volume, or for loose files
// the files themselves.
std::string DescribePlace(const GameSpec& game, int volume, const std::vector<ResourceProblem>& problems) {
    if (volume != VOLUME_LOOSE) return VolumeFileName(game, volume);
    // Loose names are listed in the order the problems were found, while CountByKind sorts its
    // numbers, so the two halves of a line may differ in order.
    std::string names;
    for (const ResourceProblem& problem : problems)
        names += (names.empty() ? "" : ", ") + LooseFileName(problem.kind, problem.number);
    return names;
}

std::string DescribeFault(const GameSpec& game, const GameReport& report, int volume, ResourceFault fault,
                          const std::vector<ResourceProblem>& problems) {
    const std::string name = DescribePlace(game, volume, problems);
    // Loose files have no entry among the volumes' lengths.
    const std::string length =
        volume < kVolumeCount ? std::to_string(report.volumeBytes[static_cast<std::size_t>(volume)]) + " bytes" : "";
    // Each text continues a line that DescribeResourceProblems has begun with the counts and
    // "dropped: " or "cut short: ", so it starts in lower case and has no full stop. With no
    // default label, a compiler can warn when a new fault lacks its text.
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
    case ResourceFault::StoredBytesRunOut:
        return "the compressed data in " + name +
               " needs more bytes than the stored length its header gives; the rest was expanded from zeros";
    case ResourceFault::ExpandsShort:
        return "the compressed data in " + name +
               " ends before the length its header gives; the missing bytes are zeros";
    case ResourceFault::ExpandsLong:
        return "the compressed data in " + name + " holds more than the length its header gives; the rest is left out";
    // The group's size picks the pronoun, because the counts before it may name one picture or
    // several.
    case ResourceFault::PictureWithoutEnd:
        return (problems.size() == 1 ? "its data in " : "their data in ") + name +
               " ends before the picture's end code (FF)";
    case ResourceFault::PackedPictureCopied:
        return "marked nibble-packed in " + name +
               " but stored with equal lengths, so copied unexpanded: no end code (FF)";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return {};
}

// "10 logics (3, 5-12), 1 view (4)" for the problems of one volume and fault.
std::string CountByKind(const std::vector<ResourceProblem>& problems) {
    // One list per kind, indexed by the kind's own value, so the kinds come out in enum order
    // whatever order the problems were found in.
    std::array<std::vector<int>, kResourceKinds> numbers;
    for (const ResourceProblem& problem : problems) numbers[problem.kind].push_back(problem.number);
    std::string text;
    for (int kind = 0; kind < kResourceKinds; ++kind) {
        std::vector<int>& list = numbers[kind];
        if (list.empty()) continue;
        // FormatNumberRanges joins only neighbours that rise by one, and problems arrive in the
        // order found. Unsorted 5, 3, 4 would read "5, 3-4"; sorted it reads "3-5".
        std::sort(list.begin(), list.end());
        if (!text.empty()) text += ", ";
        text += std::to_string(list.size()) + " " + KindName(kind, list.size()) + " (" + FormatNumberRanges(list) + ")";
    }
    return text;
}

// Groups the problems by volume and fault and writes one line for each group. The map orders its
// keys by volume first and then by the fault's place in ResourceFault, so reordering that enum
// reorders the lines.
std::vector<std::string> DescribeResourceProblems(const GameSpec& game, const GameReport& report) {
    std::map<std::pair<int, ResourceFault>, std::vector<ResourceProblem>> grouped;
    for (const ResourceProblem& problem : report.problems) grouped[{problem.volume, problem.fault}].push_back(problem);
    std::vector<std::string> lines;
    for (const auto& [key, problems] : grouped) {
        const auto& [volume, fault] = key;
        // Everything in a group shares one fault, so a single verdict, dropped or cut short, holds
        // for the whole line.
        lines.push_back(CountByKind(problems) + (IsDropped(fault) ? " dropped: " : " cut short: ") +
                        DescribeFault(game, report, volume, fault, problems));
    }
    return lines;
}

// "3 object names (0-2)".
std::string CountNames(const std::vector<int>& objects) {
    // The list is not sorted here, unlike in CountByKind, so it has to arrive in ascending order
    // for its runs to be joined.
    return std::to_string(objects.size()) + (objects.size() == 1 ? " object name (" : " object names (") +
           FormatNumberRanges(objects) + ")";
}

std::vector<std::string> DescribeObjectProblems(const ObjectFacts& facts) {
    std::vector<std::string> lines;
    if (!facts.read) return lines;
    const std::string file = "object (" + std::to_string(facts.bytes) + " bytes)";
    if (!facts.namesPastEnd.empty())
        lines.push_back(CountNames(facts.namesPastEnd) + " lost: " +
                        (facts.namesPastEnd.size() == 1 ? "its offset points" : "their offsets point") +
                        " past the end of " + file);
    if (!facts.namesBeforeArea.empty())
        lines.push_back(CountNames(facts.namesBeforeArea) + " lost: " +
                        (facts.namesBeforeArea.size() == 1 ? "its offset points" : "their offsets point") +
                        " before the names area of " + file);
    if (!facts.namesCut.empty())
        lines.push_back(CountNames(facts.namesCut) + " cut short: " + file + " ends inside " +
                        (facts.namesCut.size() == 1 ? "it" : "them"));
    // Both counts are unsigned, so this test also keeps the subtraction from wrapping. Objects
    // count from 0, which makes the first dropped one number `kept`: with 260 claimed and 256 kept
    // the line says "4 objects (256-259) dropped".
    if (facts.claimed > facts.kept)
        lines.push_back(std::to_string(facts.claimed - facts.kept) + " objects (" + std::to_string(facts.kept) + "-" +
                        std::to_string(facts.claimed - 1) + ") dropped: object claims " +
                        std::to_string(facts.claimed) + " objects, more than the " + std::to_string(facts.kept) +
                        " a game can have");
    return lines;
}

// "d-z" or "b, q": letters 0 to 25 as ranges.
std::string FormatLetterRanges(const std::vector<int>& letters) {
    // Works as FormatNumberRanges does, on ascending input: 1, 3, 4, 5 gives "b, d-f". A run of
    // two is written as a range as well, so 3, 4 gives "d-e".
    std::string text;
    for (std::size_t i = 0; i < letters.size();) {
        std::size_t last = i;
        while (last + 1 < letters.size() && letters[last + 1] == letters[last] + 1) ++last;
        if (!text.empty()) text += ", ";
        text += static_cast<char>('a' + letters[i]);
        if (last > i) {
            text += '-';
            text += static_cast<char>('a' + letters[last]);
        }
        i = last + 1;
    }
    return text;
}

std::string CountLetters(const std::vector<int>& letters) {
    return std::to_string(letters.size()) + (letters.size() == 1 ? " letter (" : " letters (") +
           FormatLetterRanges(letters) + ")";
}

std::vector<std::string> DescribeWordsTokProblems(const WordsTokFacts& facts) {
    std::vector<std::string> lines;
    // `bytes` is 0 until a file has been read, so without this test a words.tok that was never
    // read would be reported as empty.
    if (!facts.read) return lines;
    const std::string file = "words.tok (" + std::to_string(facts.bytes) + " bytes)";
    if (facts.bytes == 0) {
        lines.push_back("words.tok is empty (0 bytes): the game has no words");
        // Leaving here makes this the only line for an empty file, whatever the other facts hold.
        return lines;
    }
    if (!facts.lettersPastEnd.empty())
        lines.push_back("the words of " + CountLetters(facts.lettersPastEnd) + " lost: " +
                        (facts.lettersPastEnd.size() == 1 ? "its section would start" : "their sections would start") +
                        " past the end of " + file);
    if (!facts.lettersWithoutOffset.empty())
        lines.push_back(CountLetters(facts.lettersWithoutOffset) + " get no words: " + file +
                        " ends inside its letter table");
    for (const WordsTokFacts::CutSection& cut : facts.cutSections) {
        const std::string letter(1, static_cast<char>('a' + cut.letter));
        const std::string whole = std::to_string(cut.wordsWhole);
        // Three cases: the file ends between two words, where only the end byte is known to be
        // lacking; inside the section's first word, so that none is whole; or inside a later one.
        // With 4 whole words the last case says "ends inside its word 5; the 4 words before it are
        // kept".
        if (!cut.insideWord)
            lines.push_back("the words of letter " + letter + " may be cut short: " + file + " ends after its word " +
                            whole + ", without the section's end byte");
        else if (cut.wordsWhole == 0)
            lines.push_back("the words of letter " + letter + " cut short: " + file + " ends inside its first word");
        else
            lines.push_back("the words of letter " + letter + " cut short: " + file + " ends inside its word " +
                            std::to_string(cut.wordsWhole + 1) + "; the " + whole +
                            (cut.wordsWhole == 1 ? " word before it is kept" : " words before it are kept"));
    }
    // `word` counts from 1 and is itself the first one left out, so it is printed without
    // adjustment.
    if (facts.full)
        lines.push_back(std::string("the words from word ") + std::to_string(facts.full->word) + " of letter " +
                        static_cast<char>('a' + facts.full->letter) + " on dropped: the words before them fill the " +
                        "64000 bytes a game's dictionary can take");
    if (facts.bytesAfterEmptyTable > 0)
        lines.push_back("the letter table of words.tok is all zeros, though " +
                        std::to_string(facts.bytesAfterEmptyTable) + " more bytes follow it: the game has no words");
    return lines;
}

}  // namespace

// Decides the wording of each resource line and whether DescribeNoResources blames dropped
// resources. A fault added to the enum but not listed here counts as kept, so a new reason for
// dropping belongs in the first group.
bool KeepsResource(ResourceFault fault) {
    switch (fault) {
    case ResourceFault::VolumeMissing:
    case ResourceFault::VolumeUnreadable:
    case ResourceFault::HeaderPastEnd:
    case ResourceFault::NoHeader:
    case ResourceFault::OtherVolume:
        return false;
    case ResourceFault::DataCutShort:
    case ResourceFault::StoredBytesRunOut:
    case ResourceFault::ExpandsShort:
    case ResourceFault::ExpandsLong:
    case ResourceFault::PictureWithoutEnd:
    case ResourceFault::PackedPictureCopied:
        break;
    }
    return true;
}

// The ID is used in the letter case it has in the GameSpec; an empty one leaves plain "vol.1".
std::string VolumeFileName(const GameSpec& game, int volume) { return game.gameId + "vol." + std::to_string(volume); }

std::string LooseFileName(int kind, int number) {
    std::string name = kResourceKindNames[kind];
    name += '.';
    // Each digit is cut out on its own, which gives the leading zeros: 5 becomes 0, 0, 5 and 120
    // becomes 1, 2, 0. Only the last three digits of a larger number would survive.
    name += static_cast<char>('0' + number / 100 % 10);
    name += static_cast<char>('0' + number / 10 % 10);
    name += static_cast<char>('0' + number % 10);
    return name;
}

std::string FormatNumberRanges(const std::vector<int>& numbers) {
    std::string text;
    // The step is left out of the loop header because each pass consumes a whole run and then
    // moves `i` just past it. For 3, 5, 6, 7 the first pass writes "3" and the second, with `last`
    // at index 3, writes "5-7". A repeated number ends a run, so 3, 3, 4 gives "3, 3-4".
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t last = i;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
        if (!text.empty()) text += ", ";
        text += std::to_string(numbers[i]);
        if (last > i) {
            text += '-';
            text += std::to_string(numbers[last]);
        }
        i = last + 1;
    }
    return text;
}

std::vector<std::string> DescribeGameProblems(const GameSpec& game, const GameReport& report, bool logicZeroPresent) {
    std::vector<std::string> lines = DescribeResourceProblems(game, report);
    for (int kind = 0; kind < kResourceKinds; ++kind) {
        const DirectoryFacts& directory = report.directories[static_cast<std::size_t>(kind)];
        // Only an overfull directory earns a line here; one that was not read, or that lists
        // nothing, passes silently.
        if (!directory.tooMany) continue;
        lines.push_back(directory.name + " claims " + std::to_string(directory.claimed) + " " +
                        kResourceKindNames[kind] + " entries, more than the 256 a kind can have; no " +
                        KindName(kind, directory.claimed) + " were read from it");
    }
    // The vector returned by the call lives until the loop ends, so its strings can be moved out
    // rather than copied.
    for (std::string& line : DescribeObjectProblems(report.objects)) lines.push_back(std::move(line));
    for (std::string& line : DescribeWordsTokProblems(report.wordsTok)) lines.push_back(std::move(line));
    if (!logicZeroPresent) lines.push_back("the game has no logic 0, so it cannot start");
    return lines;
}

std::string DescribeNoResources(const GameSpec& game, const GameReport& report) {
    // Resources that were kept but cut short do not count, as they are in the image and cannot
    // explain why it has none.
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
        // Files are told apart by name alone, so the first kind that names a file speaks for it
        // and later kinds are skipped.
        if (!directory.read || std::find(described.begin(), described.end(), directory.name) != described.end())
            continue;
        described.push_back(directory.name);
        // The name has just been added, so a size of 1 marks the first file, which opens the
        // bracket; later ones follow a comma. Two empty files read "(logdir is 0 bytes, picdir is
        // 0 bytes)".
        text += (described.size() == 1 ? " (" : ", ") + directory.name + " is " + std::to_string(directory.bytes) +
                " bytes";
        if (directory.tooMany) text += " and claims " + std::to_string(directory.claimed) + " entries, more than 256";
    }
    // The bracket is open only if some file was described; when no directory was read, the
    // sentence ends without one.
    if (!described.empty()) text += ")";
    return text;
}

}  // namespace zemra
