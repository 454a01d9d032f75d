#include "cli/buildoptions.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "addgame/core/gamedefaults.h"
#include "agiread/filepath.h"

namespace zemra {

namespace {

struct GameArguments {
    std::string folder;
    std::optional<std::string> name;
    std::optional<std::string> id;
    const VersionProfile* profile = nullptr;
    bool hasVersion = false;
};

// The folder as a GameSpec holds it: absolute, so that the default name of
// "." or "kq1/.." is a real folder name, and ending in one separator.
std::string GameFolder(const std::string& given) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path path = fs::absolute(PathFromUtf8(given), error);
    if (error) path = PathFromUtf8(given);
    std::string folder = Utf8FromPath(path.lexically_normal());
    while (!folder.empty() && IsPathSeparator(folder.back())) folder.pop_back();
    return folder + kPathSeparator;
}

std::string ProfileChoices() {
    std::string text;
    for (int row = 0; row < kProfileCount; ++row)
        text += "\n  " + std::to_string(row) + "  " + ProfileAt(row)->name;
    return text;
}

}  // namespace

const VersionProfile* ParseProfile(const std::string& text) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return ProfileAt(text[0] - '0');
    for (int row = 0; row < kProfileCount; ++row)
        if (text == ProfileAt(row)->name) return ProfileAt(row);
    return nullptr;
}

BuildArguments ParseBuildArguments(const std::vector<std::string>& arguments, const std::string& programFolder) {
    BuildArguments result;
    BuildRequest& request = result.request;
    std::optional<std::string> output, interpreter, vocab;
    std::vector<GameArguments> games;

    auto fail = [&](const std::string& text) {
        result.error = text;
        return result;
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        if (option == "--help" || option == "-h") {
            result.help = true;
            return result;
        }
        if (option.size() < 2 || option.compare(0, 2, "--") != 0)
            return fail("unexpected argument \"" + option + "\"");
        std::optional<std::string> inlineValue;
        std::size_t equals = option.find('=');
        if (equals != std::string::npos) {
            inlineValue = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        static const char* const kKnown[] = {"--output", "--interpreter", "--vocab", "--game",
                                             "--name",   "--id",          "--version"};
        bool known = false;
        for (const char* name : kKnown) known = known || option == name;
        if (!known) return fail("unknown option " + option);

        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else {
            if (i + 1 >= arguments.size()) return fail(option + " needs a value");
            value = arguments[++i];
        }

        if (option == "--output" || option == "--interpreter" || option == "--vocab") {
            std::optional<std::string>& slot =
                option == "--output" ? output : option == "--interpreter" ? interpreter : vocab;
            if (slot) return fail(option + " is given twice");
            if (value.empty()) return fail(option + " needs a file name");
            slot = value;
            continue;
        }
        if (option == "--game") {
            if (games.size() == kMaxGames) return fail("Maximum games added to game list");
            if (value.empty()) return fail("--game needs a folder");
            games.push_back({});
            games.back().folder = value;
            continue;
        }
        if (games.empty()) return fail(option + " must follow the --game it applies to");
        GameArguments& game = games.back();
        if (option == "--name") {
            if (game.name) return fail("--name is given twice for the game " + game.folder);
            if (value.size() > kMaxGameNameLength)
                return fail("the name \"" + value + "\" is " + std::to_string(value.size()) +
                            " characters long; a name has at most 25");
            game.name = value;
        } else if (option == "--id") {
            if (game.id) return fail("--id is given twice for the game " + game.folder);
            if (value.size() > kMaxGameIdLength)
                return fail("the game ID \"" + value + "\" is " + std::to_string(value.size()) +
                            " characters long; an ID has at most 3");
            if (std::any_of(value.begin(), value.end(), IsPathSeparator))
                return fail("the game ID \"" + value + "\" holds a folder separator");
            game.id = value;
        } else {
            if (game.hasVersion) return fail("--version is given twice for the game " + game.folder);
            game.profile = ParseProfile(value);
            if (!game.profile) return fail("unknown version profile \"" + value + "\"; choose a row or a name:" + ProfileChoices());
            game.hasVersion = true;
        }
    }

    if (!output) return fail("--output is required");
    if (games.empty()) return fail("at least one --game is required");
    request.outputName = *output;
    request.interpreterName = interpreter ? *interpreter : programFolder + "zemra.bin";
    request.vocabName = vocab ? *vocab : programFolder + "vocab.bin";

    for (const GameArguments& game : games) {
        std::error_code error;
        if (!std::filesystem::is_directory(PathFromUtf8(game.folder), error))
            return fail("game folder not found: " + game.folder);
        GameSpec spec;
        spec.folder = GameFolder(game.folder);
        FolderDefaults defaults = DetectFolderDefaults(spec.folder);
        if (!defaults.hasWordsTok)
            result.warnings.push_back("warning: " + game.folder + " holds no words.tok; it may not be an AGI game folder");
        spec.profile = game.hasVersion ? game.profile : defaults.profile;
        if (ProfileRow(spec.profile) >= kFirstVersion3Row) {
            if (game.id)
                spec.gameId = *game.id;
            else
                FindCombinedDirectory(spec.folder, spec.gameId);
        } else if (game.id && !game.id->empty()) {
            result.warnings.push_back("warning: the game ID \"" + *game.id + "\" of " + game.folder +
                                      " is dropped: version 2 profiles carry no ID");
        }
        spec.name = game.name ? *game.name : defaults.name;
        request.games.push_back(spec);
    }
    return result;
}

}  // namespace zemra
