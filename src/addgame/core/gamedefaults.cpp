/*
 * Works out how to describe a game folder from the folder's path and the files in it.
 * DetectFolderDefaults ties the steps together: it derives a display name, scans agidata.ovl for a
 * version, and lets a combined directory file decide the profile when that scan finds none. The
 * combined file's prefix also supplies the game ID of a version 3 profile. No state is kept
 * between calls, so results follow what the folder holds at that moment.
 */
#include "addgame/core/gamedefaults.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "addgame/core/detectversion.h"
#include "agiread/gamefiles.h"
#include "agiread/gamespec.h"
#include "agiread/windows1252.h"
#include "files/filepath.h"
#include "rombuild/imagelayout.h"
#include "files/folders.h"

namespace zemra {

namespace {


// The cast to unsigned char matters: tolower is undefined for the negative values a plain char can
// hold for non-ASCII bytes.
std::string ToLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string WithSeparator(const std::string& folder) {
    if (!folder.empty() && IsPathSeparator(folder.back())) return folder;
    return folder + kPathSeparator;
}

bool IsRegularFile(const std::string& path) { return KindOfFile(path) == FileKind::REGULAR; }

// The image holds a name one byte a character, so the limit counts
// characters; the cut never splits one.
std::string CutName(const std::string& name) { return name.substr(0, Utf8PrefixLength(name, kMaxDisplayNameLength)); }

}  // namespace

// The reverse search stops at the last separator, and base() points just past it: "games/kq1/"
// loses its final slash and yields "kq1". Without a separator, base() is the start of the path, so
// all of it is kept.
std::string DefaultGameName(const std::string& folder) {
    std::string path = folder;
    if (!path.empty() && IsPathSeparator(path.back())) path.pop_back();
    auto last = std::find_if(path.rbegin(), path.rend(), IsPathSeparator);
    std::string component(last.base(), path.end());
#ifdef _WIN32
    // A drive root such as E:\ names no folder, as / does not.
    if (last == path.rend() && component.size() == 2 && component[1] == ':') component.clear();
#endif
    return CutName(component);
}

std::vector<std::string> FindCombinedDirectories(const std::string& folder) {
    static const char* const kSeparateDirectories[] = {"logdir", "picdir", "viewdir", "snddir"};
    std::vector<std::string> prefixes;
    bool hasDirs = false;
    std::vector<FolderEntry> entries;
    ListFolder(folder, entries);
    for (const FolderEntry& entry : entries) {
        if (entry.kind != FileKind::REGULAR) continue;
        const std::string& name = entry.name;
        std::string lower = ToLower(name);
        if (lower == "dirs") {
            hasDirs = true;
            continue;
        }
        // The size test comes first so that size() - 3 cannot wrap around. A bare "dir" is refused
        // too, as its empty prefix would read as "dirs".
        if (lower.size() < 4 || lower.size() > kMaxGameIdLength + 3 || lower.compare(lower.size() - 3, 3, "dir") != 0)
            continue;
        // Without this, a version 2 "logdir" could pass for a game with the ID "log".
        if (std::find(std::begin(kSeparateDirectories), std::end(kSeparateDirectories), lower) !=
            std::end(kSeparateDirectories))
            continue;
        prefixes.push_back(name.substr(0, name.size() - 3));
    }
    // Sorting compares bytes of the names as spelled, so "MH" comes before "gr". The empty ID is
    // appended afterwards, since sorting would put it first.
    std::sort(prefixes.begin(), prefixes.end());
    if (hasDirs) prefixes.push_back("");
    return prefixes;
}

std::string CombinedDirectoryName(const std::string& gameId) { return gameId.empty() ? "dirs" : gameId + "dir"; }

// An empty gameId is a valid find ("dirs"), so callers must go by the return value; on false,
// gameId is left untouched.
bool FindCombinedDirectory(const std::string& folder, std::string& gameId) {
    std::vector<std::string> ids = FindCombinedDirectories(folder);
    if (ids.empty()) return false;
    gameId = ids.front();
    return true;
}

FolderDefaults DetectFolderDefaults(const std::string& folder) {
    FolderDefaults defaults;
    std::string base = WithSeparator(folder);
    // A folder named on macOS is decomposed ("Zoe" U+0308): composed, its
    // name is the "Zoë" the image can hold.
    defaults.name = ConvertToWindows1252Lossy(DefaultGameName(ComposeForWindows1252(folder)));
    defaults.hasWordsTok = IsRegularFile(ResolveGameFile(base, "words.tok"));

    std::string combinedId;
    bool hasCombined = FindCombinedDirectory(base, combinedId);

    std::string agidata = ResolveGameFile(base, "agidata.ovl");
    defaults.profile = DetectVersion(agidata, &defaults.agidataProblem);
    defaults.detectedFromAgidata = defaults.profile != nullptr;
    if (!defaults.profile) defaults.profile = ProfileAt(hasCombined ? 4 : 1);

    // A version 2 profile read from agidata.ovl keeps the ID empty even when a combined file is
    // present.
    if (ProfileRow(defaults.profile) >= kFirstVersion3Row && hasCombined) defaults.gameId = combinedId;
    return defaults;
}

}  // namespace zemra
