#include "gamelist/listfields.h"

#include <cstdint>
#include <cstdio>

#include "agiread/gamespec.h"
#include "agiread/windows1252.h"
#include "files/filepath.h"

namespace zemra::gamelist {

namespace {

std::string Escape(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(static_cast<std::uint8_t>(c)));
        text += escaped;
    }
    return text;
}

// A character as Utf8PrefixLength delimits it: a byte that is not part of
// a well-formed character stands alone and is 0x80 or above.
bool IsBroken(std::string_view character) {
    return character.size() == 1 && static_cast<std::uint8_t>(character[0]) >= 0x80;
}

// Control characters, C1 controls (U+0080 to U+009F, C2 80 to C2 9F) too.
bool IsControl(std::string_view character) {
    const auto first = static_cast<std::uint8_t>(character[0]);
    if (character.size() == 1) return first < 0x20 || first == 0x7F;
    return character.size() == 2 && first == 0xC2 && static_cast<std::uint8_t>(character[1]) < 0xA0;
}

bool HasRoot(const std::string& folder) { return PathFromUtf8(folder).has_root_path(); }

}  // namespace

std::string ShowText(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view character = text.substr(at, Utf8PrefixLength(text.substr(at), 1));
        shown += IsBroken(character) || IsControl(character) ? Escape(character) : std::string(character);
        at += character.size();
    }
    return shown;
}

std::string CheckText(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view character = text.substr(at, Utf8PrefixLength(text.substr(at), 1));
        if (IsBroken(character))
            return "the byte " + Escape(character) + " is not UTF-8 (save the list as UTF-8)";
        if (IsControl(character) && character != "\t")
            return "the control character " + Escape(character) + " cannot be part of a game list";
        at += character.size();
    }
    return {};
}

const VersionProfile* FindProfile(std::string_view text) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return ProfileAt(text[0] - '0');
    for (int row = 0; row < kProfileCount; ++row)
        if (text == ProfileAt(row)->name) return ProfileAt(row);
    return nullptr;
}

std::string CheckGameId(std::string_view id) {
    if (id.empty()) return "an empty ID; leave id= out to take the prefix of the folder's <ID>dir file";
    if (id.size() > kMaxGameIdLength)
        return "the game ID \"" + ShowText(id) + "\" is " + std::to_string(id.size()) +
               " characters long; an ID has at most 3";
    // A list is read on either system: neither separator names a file.
    if (id.find_first_of("/\\") != std::string_view::npos)
        return "the game ID \"" + ShowText(id) + "\" holds a folder separator";
    return {};
}

std::string ListFolder(const std::string& listPath) {
    std::size_t end = listPath.size();
    while (end > 0 && !IsPathSeparator(listPath[end - 1])) --end;
#ifdef _WIN32
    // "C:games.txt" lies in the current folder of drive C.
    if (end == 0 && listPath.size() >= 2 && listPath[1] == ':') end = 2;
#endif
    return listPath.substr(0, end);
}

std::string JoinListFolder(const std::string& listFolder, const std::string& folder) {
    // A folder with a root ("/games", "C:\games", and on Windows "\games"
    // and "C:games") does not start from the list's folder.
    if (listFolder.empty() || HasRoot(folder)) return folder;
    if (IsPathSeparator(listFolder.back()) || listFolder.back() == ':') return listFolder + folder;
    return listFolder + kPathSeparator + folder;
}

std::string RelativeToListFolder(const std::string& listFolder, const std::string& folder) {
    if (listFolder.empty() || folder.size() <= listFolder.size() || folder.compare(0, listFolder.size(), listFolder) != 0)
        return folder;
    std::string rest = folder.substr(listFolder.size());
    if (!IsPathSeparator(listFolder.back()) && listFolder.back() != ':') {
        if (rest[0] != kPathSeparator) return folder;
        rest.erase(0, 1);
    }
    if (rest.empty() || HasRoot(rest) || JoinListFolder(listFolder, rest) != folder) return folder;
    return rest;
}

}  // namespace zemra::gamelist
