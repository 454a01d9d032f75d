#include "agiread/gamefiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "agiread/fatal.h"

namespace zemra {

namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string ResolveGameFile(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    std::string exact = folder + name;
    std::error_code error;
    if (fs::exists(exact, error)) return exact;
    // Only the last component is folded: names inside a game folder are
    // plain file names, and the folder itself was chosen by the user.
    fs::path directory = folder.empty() ? fs::path(".") : fs::path(folder);
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (EqualIgnoringCase(entry, name)) return folder + entry;
    }
    return exact;
}

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return false;
    file.seekg(0, std::ios::end);
    std::streamoff length = file.tellg();
    if (length < 0) return false;
    file.seekg(0, std::ios::beg);
    bytes.assign(static_cast<std::size_t>(length), 0);
    if (length > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), length)) return false;
    return true;
}

std::vector<std::uint8_t> LoadWholeFile(const GameSpec& game, bool inGameFolder, const std::string& name) {
    std::string path = inGameFolder ? ResolveGameFile(game.folder, name) : name;
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        std::string shown = inGameFolder ? game.folder + name : name;
        ReportFatal("Unable to open file: \"%s\" for reading!", shown.c_str());
    }
    return bytes;
}

}  // namespace zemra
