/*
 * Fills one GameData by running the readers in a fixed order: the directories give the slots that
 * packing then turns into records. An exception on the way can leave it part filled until the next
 * call resets it.
 */
#include "agiread/readgame.h"

#include <utility>
#include <vector>

#include "agiread/directories.h"
#include "agiread/error.h"
#include "agiread/gamefiles.h"
#include "agiread/objects.h"
#include "agiread/packing.h"
#include "agiread/windows1252.h"

namespace zemra {

void RefuseGame(const GameSpec& game, const std::string& reason) {
    throw Error(ErrorKind::GameNotAdded, "Error adding game: " + ConvertFromWindows1252(game.name), reason);
}

const GameData& ReadGame(const GameSpec& spec, GameReading& reading) {
    // Nothing of the game before is kept but the memory of its records.
    std::vector<std::uint8_t> records = std::move(reading.game.packedBuffer);
    // clear() keeps the capacity, and the local carries it past the reset below.
    records.clear();
    reading.game = GameData{};
    reading.game.packedBuffer = std::move(records);

    // Every reader takes the game's layout from its profile.
    if (spec.profile == nullptr) RefuseGame(spec, "no version profile was chosen for it");
    GameData& game = reading.game;
    // Profile flags of 0x7 give true, 0xC gives false.
    const bool combined = (spec.profile->flags & COMBINED_DIRECTORY) != 0;
    for (ResourceKind kind : {LOGIC, PICTURE, VIEW, SOUND}) ReadResourceDirectory(spec, game, combined, kind);
    PackResources(spec, game, reading.volume);
    ReadObjectFile(spec, game);
    DecodeDictionary(LoadWholeFile(spec, "words.tok"), game.dictionary, reading.wordText, game.report.wordsTok);
    // Refers into `reading`, so the next call with it overwrites this game.
    return game;
}

}  // namespace zemra
