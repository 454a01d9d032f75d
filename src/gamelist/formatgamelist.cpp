// Writing a game list in the form ParseGameList reads: every value is
// checked against the same rules first, so that a list that is saved can
// always be opened again, to the same games.
#include "agiread/error.h"
#include "gamelist/gamelist.h"
#include "gamelist/listfields.h"

namespace zemra {

namespace {

using gamelist::ShowText;

constexpr const char* kHeader =
    "# Games for zemra build --games-from, one a line:\n"
    "#   FOLDER [name=NAME] [profile=PROFILE] [id=ID]\n"
    "# A value with spaces in double quotes; a folder relative to this file's folder.\n";

// A bare value ends at a space or a tab and may not hold a quote; a line
// that starts with # is a comment.
std::string Quoted(const std::string& value, bool isFolder) {
    const bool bare = !value.empty() && value.find_first_of(" \t\"") == std::string::npos &&
                      !(isFolder && value[0] == '#');
    if (bare) return value;
    std::string text = "\"";
    for (char c : value) text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
}

std::string CheckGame(const ListedGame& game) {
    if (game.folder.empty()) return "a game without a folder";
    const std::string shown = "the game " + ShowText(game.folder);
    for (const std::string* text : {&game.folder, &game.name}) {
        const std::string problem = gamelist::CheckText(*text);
        if (!problem.empty()) return shown + ": " + problem;
    }
    if (game.profile && ProfileRow(game.profile) < 0) return shown + ": a profile that is not a row of the table";
    if (!game.gameId.empty()) {
        const std::string problem = gamelist::CheckGameId(game.gameId);
        if (!problem.empty()) return shown + ": " + problem;
    }
    return {};
}

}  // namespace

std::string FormatGameList(const std::vector<ListedGame>& games, const std::string& listPath) {
    const std::string listFolder = gamelist::ListFolder(listPath);
    std::string text = kHeader;
    for (const ListedGame& game : games) {
        const std::string problem = CheckGame(game);
        if (!problem.empty()) throw Error(ErrorKind::GameList, gamelist::kCannotSave, listPath + ": " + problem);
        text += Quoted(gamelist::RelativeToListFolder(listFolder, game.folder), true);
        if (!game.name.empty()) text += " name=" + Quoted(game.name, false);
        if (game.profile) text += " profile=" + Quoted(game.profile->name, false);
        if (!game.gameId.empty()) text += " id=" + Quoted(game.gameId, false);
        text += '\n';
    }
    return text;
}

}  // namespace zemra
