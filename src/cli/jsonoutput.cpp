/*
 * Turns the findings of inspect and detect into JSON text. InspectJson builds one object for each
 * game table entry through Entry, which takes section sizes from Sections and passes block facts
 * through Reached; DetectJson builds its folder objects in a single loop. Both end in Dump. A
 * value that does not apply is written as null and its key is kept, so a reader finds the same
 * keys whatever the outcome.
 */
#include "cli/jsonoutput.h"

#include <nlohmann/json.hpp>

#include "addgame/core/gamedefaults.h"
#include "cli/nametext.h"
#include "imagecheck/imagecheck.h"
#include "rombuild/imagelayout.h"

namespace zemra {

namespace {

// Fields in the order the documentation lists them.
using Json = nlohmann::ordered_json;

using imagecheck::BlockStep;

// Texts from outside (file names, names read from an image) can hold
// bytes that are not UTF-8; JSON text is Unicode, so those become U+FFFD.
std::string Dump(const Json& document) {
    // The third argument keeps non-ASCII characters as UTF-8 instead of escaping them. The
    // library's default error handler would throw on the first byte that is not UTF-8.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// A section's size is the distance to the next section's start: starts 0x1000 and 0x1200 give 512.
// The word bitmap pointers have a fixed size and are not measured this way. In a faulty entry the
// next start can lie before this one; the size then stays null, as the difference would mean
// nothing.
Json Sections(const imagecheck::Game& game) {
    Json sections = Json::object();
    for (int s = 0; s < kSectionCount; ++s) {
        Json size = nullptr;
        if (s == kWordBitmapPtrs)
            size = kAddressTableSize;
        else if (game.section[s + 1] >= game.section[s])
            size = game.section[s + 1] - game.section[s];
        sections[imagecheck::kSectionNames[s]] = {{"address", game.section[s]}, {"size", size}};
    }
    return sections;
}

// A fact of the block's checks, null when they did not get that far.
template <typename T>
Json Reached(const imagecheck::Game& game, BlockStep step, T value) {
    // The comparison relies on BlockStep's values standing in the order the checks run: a block
    // that got as far as a later step has passed the earlier ones.
    return game.checked >= step ? Json(value) : Json(nullptr);
}

Json Entry(const InspectedEntry& entry) {
    // Indexed by the value of InspectedEntry::State, so the texts must stay in the order of its
    // enumerators.
    static const char* const kStates[] = {"checked", "faulty", "empty", "foreign"};
    const imagecheck::Game& game = entry.game;
    // A faulty entry still shows its name, version and sections as they were read; an empty or
    // foreign one shows null for them.
    const bool read = entry.state == InspectedEntry::State::kChecked || entry.state == InspectedEntry::State::kFaulty;
    const bool checked = entry.state == InspectedEntry::State::kChecked;
    Json json;
    json["number"] = entry.index + 1;
    json["entry"] = kStates[static_cast<int>(entry.state)];
    json["name"] = read ? Json(ShowImageName(entry.name)) : Json(nullptr);
    json["version"] = read ? Json(ShowVersion(game.major, game.versionCode)) : Json(nullptr);
    json["major"] = read ? Json(game.major) : Json(nullptr);
    json["versionCode"] = read ? Json(game.versionCode) : Json(nullptr);
    json["profiles"] = read ? Json(ProfilesWithVersion(game.major, game.versionCode)) : Json(nullptr);
    json["sections"] = read ? Sections(game) : Json(nullptr);
    Json resources = nullptr;
    // `present` is indexed by resource kind, in the order logics, pictures, views, sounds. The
    // counts are shown together or not at all.
    if (checked && game.checked >= BlockStep::kRecords)
        resources = {{"logics", game.present[0]},
                     {"pictures", game.present[1]},
                     {"views", game.present[2]},
                     {"sounds", game.present[3]}};
    json["resources"] = resources;
    const imagecheck::Game unchecked;  // a block not checked at all: every fact null
    // For an entry that is not kChecked, the default Game stands in, so its own `checked` field
    // has no say in the facts below.
    const imagecheck::Game& block = checked ? game : unchecked;
    json["objects"] = Reached(block, BlockStep::kObjects, block.objects);
    json["objectNamesOutside"] = Reached(block, BlockStep::kObjects, block.namesOutside);
    json["words"] = Reached(block, BlockStep::kWords, block.wordRecords);
    json["flaggedWords"] = Reached(block, BlockStep::kWords, block.flaggedWords);
    json["mappedLogics"] = Reached(block, BlockStep::kMaps, block.mappedLogics);
    json["mapSize"] = Reached(block, BlockStep::kMaps, block.mapSize);
    return json;
}

}  // namespace

std::string InspectJson(const std::string& imageName, const ImageReport& report) {
    Json document;
    document["format"] = kJsonFormat;
    document["image"] = imageName;
    document["size"] = report.size;
    // Without a signature the count was not read from the image, and null keeps it apart from a
    // header that says 0.
    document["gameCount"] = report.headerRead ? Json(report.gameCount) : Json(nullptr);
    Json games = Json::array();
    for (const InspectedEntry& entry : report.entries) games.push_back(Entry(entry));
    document["games"] = games;
    Json fault = nullptr;
    // Games are numbered from 1 here, as in an entry's "number": faultGame 0 is written as 1. A
    // fault outside the games has a null game but still its text.
    if (!report.fault.empty())
        fault = {{"game", report.faultGame == imagecheck::kNoGame ? Json(nullptr) : Json(report.faultGame + 1)},
                 {"text", report.fault}};
    document["fault"] = fault;
    return Dump(document);
}

std::string DetectJson(const std::vector<FolderDetection>& folders) {
    // Both tables are indexed by enumerator value, like kStates above, and must follow the order
    // of FolderDetection's enumerators.
    static const char* const kOutcomes[] = {"game", "no folder", "no words.tok"};
    static const char* const kSources[] = {"agidata.ovl", "combined directory file", "default"};
    Json list = Json::array();
    for (const FolderDetection& folder : folders) {
        const bool game = folder.outcome == FolderDetection::Outcome::kGame;
        Json json;
        json["folder"] = folder.folder;
        json["outcome"] = kOutcomes[static_cast<int>(folder.outcome)];
        // The profile pointer is followed only when the outcome is a game, so other outcomes need
        // not set it.
        json["profile"] = game ? Json{{"row", ProfileRow(folder.profile)}, {"name", folder.profile->name}}
                               : Json(nullptr);
        json["profileSource"] = game ? Json(kSources[static_cast<int>(folder.source)]) : Json(nullptr);
        json["gameId"] = game && !folder.NeedsGameId() ? Json(folder.gameId) : Json(nullptr);
        Json files = Json::array();
        // A folder without such files gives an empty array, not null.
        for (const std::string& id : folder.combinedIds) files.push_back(CombinedDirectoryName(id));
        json["combinedDirectoryFiles"] = files;
        json["name"] = game ? Json(ShowImageName(folder.name)) : Json(nullptr);
        json["agidataProblem"] = folder.agidataProblem.empty() ? Json(nullptr) : Json(folder.agidataProblem);
        list.push_back(json);
    }
    Json document;
    document["format"] = kJsonFormat;
    document["folders"] = list;
    return Dump(document);
}

}  // namespace zemra
