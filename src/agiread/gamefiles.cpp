#include "agiread/gamefiles.h"

#include <algorithm>
#include <cctype>

#include "agiread/error.h"
#include "agiread/resources.h"
#include "files/filepath.h"
#include "files/folders.h"
#include "files/inputfile.h"

namespace zemra {

namespace {

char FoldCase(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string FoldCase(std::string text) {
    for (char& c : text) c = FoldCase(c);
    return text;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

// Windows finds a file under its name in any letter case, so an exact-name
// test there says nothing about how the folder spells it; the scan does.
#ifdef _WIN32
constexpr bool kCaseBlindFileSystem = true;
#else
constexpr bool kCaseBlindFileSystem = false;
#endif

// "0" to "15", as the volume names write them: decimal, no leading zeros.
bool IsVolumeNumber(const std::string& text) {
    if (text.empty() || text.size() > 2 || (text.size() == 2 && text[0] == '0')) return false;
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    return number < 16;
}

// "logic.005": a kind's name, a point and three digits up to 255.
bool IsLooseResourceName(const std::string& folded) {
    const std::size_t point = folded.find('.');
    if (point == std::string::npos || folded.size() != point + 4) return false;
    const std::string kind = folded.substr(0, point);
    if (std::find(std::begin(kResourceKindNames), std::end(kResourceKindNames), kind) == std::end(kResourceKindNames))
        return false;
    int number = 0;
    for (std::size_t i = point + 1; i < folded.size(); ++i) {
        if (folded[i] < '0' || folded[i] > '9') return false;
        number = number * 10 + (folded[i] - '0');
    }
    return number < 256;
}

}  // namespace

bool IsGameFileName(const GameSpec& game, const std::string& fileName) {
    static const char* const kFixedNames[] = {"logdir", "picdir",    "viewdir",    "snddir",
                                              "dirs",   "object",    "words.tok",  "agidata.ovl"};
    const std::string name = FoldCase(fileName);
    const std::string id = FoldCase(game.gameId);
    if (std::find(std::begin(kFixedNames), std::end(kFixedNames), name) != std::end(kFixedNames)) return true;
    if (!id.empty() && name == id + "dir") return true;
    for (const std::string& prefix : {id + "vol.", std::string("vol.")})
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            IsVolumeNumber(name.substr(prefix.size())))
            return true;
    return IsLooseResourceName(name);
}

std::string ResolveGameFile(const std::string& folder, const std::string& name) {
    std::string exact = folder + name;
    if (!kCaseBlindFileSystem && KindOfFile(exact) != FileKind::MISSING) return exact;
    // Only the last component is folded: names inside a game folder are
    // plain file names, and the folder itself was chosen by the user.
    std::vector<FolderEntry> entries;
    ListFolder(folder, entries);
    for (const FolderEntry& entry : entries)
        if (EqualIgnoringCase(entry.name, name)) return folder + entry.name;
    return exact;
}

FolderListing::FolderListing(const std::string& folder) : folder_(folder) {
    // folder + name must name an entry of the folder for the listing to
    // stand in for the exact-name test.
    if (!folder.empty() && !IsPathSeparator(folder.back())) return;
    std::vector<FolderEntry> entries;
    // A listing cut short by an error cannot tell that a name is missing.
    listed_ = ListFolder(folder, entries);
    for (const FolderEntry& entry : entries) {
        if (entry.kind != FileKind::MISSING) existing_.insert(entry.name);
        byFolded_.emplace(FoldCase(entry.name), entry.name);  // the first in folder order wins, as in the scan
    }
}

std::optional<std::string> FolderListing::find(const std::string& name) const {
    const bool plainName =
        !name.empty() && name != "." && name != ".." && std::none_of(name.begin(), name.end(), IsPathSeparator);
    if (!listed_ || !plainName) return ResolveGameFile(folder_, name);
    if (existing_.count(name)) return folder_ + name;
    auto folded = byFolded_.find(FoldCase(name));
    if (folded == byFolded_.end()) return std::nullopt;
    return folder_ + folded->second;
}

std::vector<std::uint8_t> LoadWholeFile(const GameSpec& game, const std::string& name, std::uint64_t ceiling) {
    std::string path = ResolveGameFile(game.folder, name);
    std::vector<std::uint8_t> bytes;
    std::string reason;
    std::uint64_t length = 0;
    InputFault fault = ReadInputFile(path, ceiling, bytes, &reason, &length);
    // No buffer, nothing read into it: the build ends as for the other
    // buffers that cannot be had.
    if (fault == InputFault::NO_MEMORY)
        throw Error(ErrorKind::OutOfMemory, "Unable to allocate " + std::to_string(length) + " bytes of memory!");
    if (fault != InputFault::NONE)
        throw Error(ErrorKind::GameFile, "Unable to open file: \"" + game.folder + name + "\" for reading!", reason);
    return bytes;
}

}  // namespace zemra
