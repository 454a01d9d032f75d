#include "addgame/core/gamedefaults.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "addgame/core/detectversion.h"
#include "agiread/filepath.h"
#include "agiread/gamefiles.h"
#include "agiread/gamespec.h"

namespace zemra {

namespace {

constexpr std::size_t kMaxNameLength = 25;
constexpr std::size_t kMaxIdLength = 3;

std::string ToLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string WithSeparator(const std::string& folder) {
    if (!folder.empty() && IsPathSeparator(folder.back())) return folder;
    return folder + kPathSeparator;
}

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(PathFromUtf8(path), error);
}

// Cutting a UTF-8 name at a byte count may split a character; the image's
// name field is bytes, so the cut stays at 25 bytes but drops a partial
// character rather than leave an invalid sequence behind.
std::string CutName(const std::string& name) {
    if (name.size() <= kMaxNameLength) return name;
    std::size_t end = kMaxNameLength;
    auto isContinuation = [&](std::size_t at) { return (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80; };
    if (isContinuation(end)) {
        std::size_t lead = end;
        while (lead > 0 && isContinuation(lead)) --lead;
        if ((static_cast<unsigned char>(name[lead]) & 0xC0) == 0xC0) end = lead;
    }
    return name.substr(0, end);
}

}  // namespace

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

bool FindCombinedDirectory(const std::string& folder, std::string& gameId) {
    static const char* const kSeparateDirectories[] = {"logdir", "picdir", "viewdir", "snddir"};
    std::vector<std::string> prefixes;
    bool hasDirs = false;
    std::error_code error;
    std::filesystem::path directory = folder.empty() ? std::filesystem::path(".") : PathFromUtf8(folder);
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = Utf8FromPath(it->path().filename());
        std::string lower = ToLower(name);
        if (lower == "dirs") {
            hasDirs = true;
            continue;
        }
        if (lower.size() < 4 || lower.size() > kMaxIdLength + 3 || lower.compare(lower.size() - 3, 3, "dir") != 0)
            continue;
        if (std::find(std::begin(kSeparateDirectories), std::end(kSeparateDirectories), lower) !=
            std::end(kSeparateDirectories))
            continue;
        prefixes.push_back(name.substr(0, name.size() - 3));
    }
    if (!prefixes.empty()) {
        gameId = *std::min_element(prefixes.begin(), prefixes.end());
        return true;
    }
    if (hasDirs) {
        gameId.clear();
        return true;
    }
    return false;
}

FolderDefaults DetectFolderDefaults(const std::string& folder) {
    FolderDefaults defaults;
    std::string base = WithSeparator(folder);
    defaults.name = DefaultGameName(folder);
    defaults.hasWordsTok = IsRegularFile(ResolveGameFile(base, "words.tok"));

    std::string combinedId;
    bool hasCombined = FindCombinedDirectory(base, combinedId);

    std::string agidata = ResolveGameFile(base, "agidata.ovl");
    defaults.profile = DetectVersion(agidata);
    defaults.detectedFromAgidata = defaults.profile != nullptr;
    if (!defaults.profile) defaults.profile = ProfileAt(hasCombined ? 4 : 1);

    if (ProfileRow(defaults.profile) >= kFirstVersion3Row && hasCombined) defaults.gameId = combinedId;
    return defaults;
}

}  // namespace zemra
