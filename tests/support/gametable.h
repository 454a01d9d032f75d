// The catalogue of the real game folders (games.tsv beside them): one row
// per folder with the values a user would pick for it.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "agiread/gamespec.h"

namespace zemra::testsupport {

struct RealGame {
    std::string folder;              // folder name inside the games directory
    std::string interpreterVersion;  // as found in agidata.ovl, or empty
    std::string gameId;              // prefix of a version 3 game's directory file
    int profileRow = -1;             // the version profile a user would pick

    // The folder's path, ending in a separator as a game folder does.
    std::string path() const { return (std::filesystem::path(ZEMRA_AGI_GAMES_DIR) / folder).string() + kPathSeparator; }

    // The game as a user would add it: its profile row and ID, named after its folder.
    GameSpec spec() const { return GameSpec{ProfileAt(profileRow), gameId, folder, path()}; }
};

inline std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

// The rows of games.tsv, found by column name; empty when the folder of
// real games is not there (callers skip then).
inline std::vector<RealGame> ReadRealGames() {
    std::ifstream in(std::filesystem::path(ZEMRA_AGI_GAMES_DIR) / "games.tsv");
    std::string line;
    std::vector<RealGame> games;
    if (!std::getline(in, line)) return games;
    std::map<std::string, std::size_t> column;
    std::vector<std::string> names = SplitTabs(line);
    for (std::size_t i = 0; i < names.size(); ++i) column[names[i]] = i;
    for (const char* needed : {"folder", "interpreter_version", "game_id", "profile_row"})
        if (!column.count(needed)) return games;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields = SplitTabs(line);
        fields.resize(std::max(fields.size(), names.size()));
        RealGame game;
        game.folder = fields[column["folder"]];
        game.interpreterVersion = fields[column["interpreter_version"]];
        game.gameId = fields[column["game_id"]];
        try {
            game.profileRow = std::stoi(fields[column["profile_row"]]);
        } catch (const std::exception&) {
            game.profileRow = -1;
        }
        if (!game.folder.empty()) games.push_back(game);
    }
    return games;
}

}  // namespace zemra::testsupport
