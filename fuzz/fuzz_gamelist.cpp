// The game list reader over arbitrary bytes: it reads a list or throws the
// one error kind, whose detail shows nothing of the text raw, and a list it
// reads is written back to a text that reads to the same games.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "agiread/error.h"
#include "agiread/windows1252.h"
#include "gamelist/gamelist.h"

namespace {

// Well-formed UTF-8 with no control character.
bool IsShowable(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = zemra::Utf8PrefixLength(text.substr(at), 1);
        const auto first = static_cast<std::uint8_t>(text[at]);
        if (length == 1 && (first < 0x20 || first >= 0x7F)) return false;
        at += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string listPath = "/lists/games.txt";
    std::vector<zemra::ListedGame> games;
    try {
        games = zemra::ParseGameList(text, listPath);
    } catch (const zemra::Error& error) {
        if (error.kind() != zemra::ErrorKind::GameList || !IsShowable(error.detail())) std::abort();
        return 0;
    }
    // A relative folder is read back from the list's folder again; the
    // folders read from a list with a folder are all joined to it already.
    const std::string written = zemra::FormatGameList(games, listPath);
    if (zemra::ParseGameList(written, listPath) != games) std::abort();
    return 0;
}
