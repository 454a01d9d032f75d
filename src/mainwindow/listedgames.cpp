/*
 * Translates between the window's GameSpecs and the entries of a game list file, in both
 * directions. Saving is a plain field by field conversion. Opening checks each entry against the
 * disk, fills what the entry leaves empty from the folder's detected defaults, and collects a line
 * of text for each game dropped or renamed. Those lines are then joined into one message for the
 * user.
 */
#include "mainwindow/listedgames.h"

#include "addgame/core/gamedefaults.h"
#include "agiread/profiles.h"
#include "agiread/windows1252.h"
#include "files/filepath.h"
#include "files/folders.h"
#include "rombuild/imagelayout.h"

namespace zemra {

namespace {

bool IsSeparator(char c) { return c == kPathSeparator || c == '/'; }

// A game's folder as the list writes it: without the separator a GameSpec
// ends in, except where it is all there is of a root ("/", "C:\").
std::string FolderOfSpec(const std::string& folder) {
    std::string written = folder;
    // The last test keeps a drive root whole: "C:\" has three characters with a colon second,
    // while "C:\AGI\" loses its end. The size test does the same for "/".
    while (written.size() > 1 && IsSeparator(written.back()) && !(written.size() == 3 && written[1] == ':'))
        written.pop_back();
    return written;
}

// The folder as a GameSpec holds it: ending in one separator.
std::string SpecFolder(const std::string& folder) {
    std::string spec = FolderOfSpec(folder);
    // A root still has its separator here, so it does not get a second one.
    if (spec.empty() || !IsSeparator(spec.back())) spec += kPathSeparator;
    return spec;
}

// A name from the list as the image holds it. A name the image cannot hold
// comes over with '?' for what it cannot, cut to its 25 characters, and
// `why` says so.
std::string NameOfList(const std::string& name, std::string& why) {
    std::string held, refused;
    bool fits = ConvertToWindows1252(name, held, refused);
    if (fits && held.size() <= kMaxDisplayNameLength) return held;
    // Windows-1252 takes one byte a character, so the cut cannot split one. A name that is both
    // too long and not convertible is reported only for what it cannot hold.
    held = ConvertToWindows1252Lossy(name).substr(0, kMaxDisplayNameLength);
    why = fits ? "is longer than " + std::to_string(kMaxDisplayNameLength) + " characters"
               : "cannot hold \"" + refused + "\"";
    return held;
}

}  // namespace

std::vector<ListedGame> ListGames(const std::vector<GameSpec>& games) {
    std::vector<ListedGame> listed;
    for (const GameSpec& game : games) {
        ListedGame entry;
        entry.folder = FolderOfSpec(game.folder);
        entry.name = ConvertFromWindows1252(game.name);
        entry.profile = game.profile;
        entry.gameId = game.gameId;
        listed.push_back(std::move(entry));
    }
    return listed;
}

OpenedGames GamesOfList(const std::vector<ListedGame>& listed) {
    OpenedGames opened;
    for (const ListedGame& entry : listed) {
        std::string shown = entry.name.empty() ? DefaultGameName(entry.folder) : entry.name;
        std::string named = shown + " (" + entry.folder + ")";
        if (!IsFolder(entry.folder)) {
            opened.leftOut.push_back(named + ": the folder is not there");
            continue;
        }
        std::string folder = SpecFolder(entry.folder);
        FolderDefaults defaults = DetectFolderDefaults(folder);
        if (!defaults.hasWordsTok) {
            opened.leftOut.push_back(named + ": the folder holds no AGI game (no WORDS.TOK)");
            continue;
        }
        // Tested after the folder checks, so an entry without a usable folder takes no place: with
        // 17 entries and one folder gone, the other 16 all fit.
        if (opened.games.size() >= static_cast<std::size_t>(kMaxGames)) {
            opened.leftOut.push_back(named + ": the cartridge holds " + std::to_string(kMaxGames) + " games");
            continue;
        }
        GameSpec game;
        game.folder = folder;
        game.profile = entry.profile ? entry.profile : defaults.profile;
        // Only profiles with a combined directory get an ID; for others the entry's ID is dropped.
        // An empty ID comes from the detected defaults if the profile did too, otherwise from the
        // first combined directory found in the folder.
        if (game.profile->flags & COMBINED_DIRECTORY) {
            game.gameId = entry.gameId;
            // The ID of the folder's directory file, as `zemra build` takes it.
            if (game.gameId.empty() && entry.profile == nullptr) game.gameId = defaults.gameId;
            if (game.gameId.empty() && entry.profile != nullptr) {
                std::vector<std::string> ids = FindCombinedDirectories(folder);
                if (!ids.empty()) game.gameId = ids.front();
            }
        }
        if (entry.name.empty()) {
            game.name = defaults.name;
        } else {
            std::string why;
            game.name = NameOfList(entry.name, why);
            // NameOfList sets the reason only when it altered the name, so an empty one means the
            // name came over as written.
            if (!why.empty())
                opened.changed.push_back(named + ": the name " + why + "; it is shown as \"" +
                                         ConvertFromWindows1252(game.name) + "\"");
        }
        opened.games.push_back(std::move(game));
    }
    return opened;
}

std::string OpenedGamesMessage(const OpenedGames& opened) {
    std::string text;
    if (!opened.leftOut.empty()) {
        text = opened.leftOut.size() == 1 ? "One game of the list was left out:"
                                          : std::to_string(opened.leftOut.size()) + " games of the list were left out:";
        for (const std::string& line : opened.leftOut) text += "\n" + line;
    }
    if (!opened.changed.empty()) {
        // The blank line is needed only when both groups are present.
        if (!text.empty()) text += "\n\n";
        text += "Changed to fit the cartridge:";
        for (const std::string& line : opened.changed) text += "\n" + line;
    }
    return text;
}

}  // namespace zemra
