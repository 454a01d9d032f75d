/*
 * Turns each game into a folder with a test for the file names it reads, in list order, so the
 * folder index of a clash is also the game's position.
 */
#include "rombuild/outputname.h"

#include "agiread/gamefiles.h"

namespace zemra {

std::optional<GameFileClash> FindGameFileClash(const std::string& output, const std::vector<GameSpec>& games) {
    std::vector<InputFolder> folders;
    folders.reserve(games.size());
    for (const GameSpec& game : games)
        folders.push_back({game.folder, [&game](const std::string& name) { return IsGameFileName(game, name); }});
    std::optional<FolderClash> clash = FindFolderClash(output, folders);
    if (!clash) return std::nullopt;
    return GameFileClash{clash->folder, clash->file};
}

}  // namespace zemra
