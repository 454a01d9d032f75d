#include "agiread/gamefiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <system_error>

#include "agiread/fatal.h"
#include "agiread/filepath.h"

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

std::filesystem::path FolderPath(const std::string& folder) {
    return folder.empty() ? std::filesystem::path(".") : PathFromUtf8(folder);
}

}  // namespace

std::string ResolveGameFile(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    std::string exact = folder + name;
    std::error_code error;
    if (!kCaseBlindFileSystem && fs::exists(PathFromUtf8(exact), error)) return exact;
    // Only the last component is folded: names inside a game folder are
    // plain file names, and the folder itself was chosen by the user.
    for (fs::directory_iterator it(FolderPath(folder), error), end; !error && it != end; it.increment(error)) {
        std::string entry = Utf8FromPath(it->path().filename());
        if (EqualIgnoringCase(entry, name)) return folder + entry;
    }
    return exact;
}

FolderListing::FolderListing(const std::string& folder) : folder_(folder) {
    namespace fs = std::filesystem;
    // folder + name must name an entry of the folder for the listing to
    // stand in for the exact-name test.
    if (!folder.empty() && !IsPathSeparator(folder.back())) return;
    std::error_code error;
    fs::directory_iterator it(FolderPath(folder), error);
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::string entry = Utf8FromPath(it->path().filename());
        std::error_code statusError;
        if (it->exists(statusError)) existing_.insert(entry);
        byFolded_.emplace(FoldCase(entry), entry);  // the first in folder order wins, as in the scan
    }
    // A listing cut short by an error cannot tell that a name is missing.
    listed_ = !error;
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

namespace {

enum class ReadResult { Read, CannotOpen, NoMemory };

ReadResult ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::streamoff& length) {
    length = 0;
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file) return ReadResult::CannotOpen;
    std::error_code error;
    if (std::filesystem::is_directory(PathFromUtf8(path), error)) return ReadResult::CannotOpen;
    file.seekg(0, std::ios::end);
    length = file.tellg();
    if (length < 0) return ReadResult::CannotOpen;
    file.seekg(0, std::ios::beg);
    try {
        bytes.assign(static_cast<std::size_t>(length), 0);
    } catch (const std::bad_alloc&) {
        return ReadResult::NoMemory;
    } catch (const std::length_error&) {
        return ReadResult::NoMemory;
    }
    if (length > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), length)) return ReadResult::CannotOpen;
    return ReadResult::Read;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::streamoff length = 0;
    return ReadWholeFile(path, bytes, length) == ReadResult::Read;
}

std::vector<std::uint8_t> LoadWholeFile(const GameSpec& game, bool inGameFolder, const std::string& name) {
    std::string path = inGameFolder ? ResolveGameFile(game.folder, name) : name;
    std::vector<std::uint8_t> bytes;
    std::streamoff length = 0;
    switch (ReadWholeFile(path, bytes, length)) {
    case ReadResult::Read:
        break;
    case ReadResult::NoMemory:
        // No buffer, nothing read into it: the build ends as for the other
        // buffers that cannot be had.
        ReportFatal("Unable to allocate %lld bytes of memory!", static_cast<long long>(length));
    case ReadResult::CannotOpen: {
        std::string shown = inGameFolder ? game.folder + name : name;
        ReportFatal("Unable to open file: \"%s\" for reading!", shown.c_str());
    }
    }
    return bytes;
}

}  // namespace zemra
