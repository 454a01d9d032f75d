/*
 * Turns the arguments of the build command into a BuildRequest, or into help, a usage error or a
 * list error. A first pass takes the options in the order given and gathers one GameArguments per
 * game, from --game or from a list; a second pass looks into each folder and fills what was left
 * out from its defaults. Order matters in the first pass, because a game's options go to the last
 * game gathered. The second runs only once the whole command line has been accepted, and it
 * collects warnings without stopping for them.
 */
#include "cli/buildoptions.h"

#include <algorithm>
#include <map>
#include <optional>

#include "addgame/core/gamedefaults.h"
#include "cli/commandparser.h"
#include "cli/commands.h"
#include "cli/commandstreams.h"
#include "cli/nametext.h"
#include "datafiles/datafiles.h"
#include "files/filepath.h"
#include "files/folders.h"
#include "files/samefile.h"
#include "gamelist/gamelist.h"
#include "rombuild/imagelayout.h"

namespace zemra {

namespace {

// One game as the user gave it, before any default. An empty optional means "not given", which the
// second pass of ParseBuildArguments replaces by what the folder suggests, and which also lets a
// repeated option be noticed.
struct GameArguments {
    std::string folder;
    std::optional<std::string> name;
    std::optional<std::string> id;
    const VersionProfile* profile = nullptr;
    // Set together with a profile; while false, the profile detected in the folder is used.
    bool hasVersion = false;
    // For a game of a --games-from list: the list and the game's line there.
    std::string listPath;
    // 0 marks a game given by --game. A larger number makes later game options an error and turns
    // the game's faults into faults of its list.
    int listLine = 0;
};

// A display name as the image holds it, in Windows-1252 one byte a
// character; false with `problem` saying why it cannot be.
bool ConvertName(const std::string& value, std::string& name, std::string& problem) {
    // The length is checked after the conversion, when size() counts characters: "Zoë" is 4 bytes
    // in UTF-8 but counts as 3.
    if (!ConvertDisplayName(value, name, problem)) return false;
    if (name.size() <= kMaxDisplayNameLength) return true;
    problem = "the name \"" + ShowUtf8(value) + "\" is " + std::to_string(name.size()) +
              " characters long; a name has at most " + std::to_string(kMaxDisplayNameLength);
    return false;
}

// The list `name` names: a file, or standard input for "-", whose
// relative folders are then the current folder's.
std::vector<ListedGame> ReadGameList(const std::string& name, std::string& listPath) {
    if (!IsStandardStream(name)) {
        listPath = name;
        return ReadGameListFile(name);
    }
    listPath = "standard input";
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!ReadCommandInput(name, kLargestGameList, bytes, reason)) throw GameListFault(listPath, 0, reason);
    // The view points into the local bytes, so the games returned must not refer to it once this
    // function ends.
    return ParseGameList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), listPath);
}

// The games of a list as the options would give them; a fault of the
// list, or of a name in it, is the list's error.
std::vector<GameArguments> ReadListedGames(const std::string& name) {
    std::vector<GameArguments> games;
    std::string listPath;
    // ReadGameList sets listPath before the first round of the loop, so each game and each fault
    // below can name the list.
    for (const ListedGame& listed : ReadGameList(name, listPath)) {
        GameArguments game;
        game.folder = listed.folder;
        game.listPath = listPath;
        game.listLine = listed.line;
        // An empty name or ID is a field the list left out: the optional stays unset and the
        // default applies later.
        if (!listed.name.empty()) {
            std::string name, problem;
            if (!ConvertName(listed.name, name, problem)) throw GameListFault(listPath, listed.line, problem);
            game.name = name;
        }
        if (!listed.gameId.empty()) game.id = listed.gameId;
        game.profile = listed.profile;
        // The list gives a null profile when the line has none, which must read as "not given"
        // here just as for --game.
        game.hasVersion = listed.profile != nullptr;
        games.push_back(game);
    }
    return games;
}

// The folder as a GameSpec holds it: absolute, so that the default name of
// "." or "kq1/.." is a real folder name, and ending in one separator.
std::string GameFolder(const std::string& given) {
    // All trailing separators go and one comes back. A bare "/" becomes empty in between and ends
    // as "/" again. Code further down appends file names straight to this, so the last separator
    // has to be there.
    std::string folder = AbsolutePath(given);
    while (!folder.empty() && IsPathSeparator(folder.back())) folder.pop_back();
    return folder + kPathSeparator;
}

std::string ListDirectoryFiles(const std::vector<std::string>& ids) {
    std::string text;
    // The separator goes before each name but the first: two IDs give "ADIR, BDIR" in form, one
    // gives no comma.
    for (const std::string& id : ids) text += (text.empty() ? "" : ", ") + CombinedDirectoryName(id);
    return text;
}

// Each row begins with a line end, so the text can follow directly after the colon of an error
// message.
std::string ProfileChoices() {
    std::string text;
    for (int row = 0; row < kProfileCount; ++row)
        text += "\n  " + std::to_string(row) + "  " + ProfileAt(row)->name;
    return text;
}

// The same game twice is allowed (a cartridge may want it), but is far
// more often a folder given twice by mistake, by another spelling or link.
void WarnOfSameFolder(const GameSpec& game, const std::vector<GameSpec>& before, std::vector<std::string>& warnings) {
    // GameFolder leaves a separator at the end, which is taken off for the comparison.
    // "/games/kq1/" becomes "/games/kq1", while "/" is kept by the size test and "C:\" by the
    // colon test.
    auto plain = [](std::string folder) {
        // "/" and "C:\" keep theirs: without it they name another folder.
        while (folder.size() > 1 && IsPathSeparator(folder.back()) && folder[folder.size() - 2] != ':')
            folder.pop_back();
        return folder;
    };
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The first match ends the search, so a folder given three times gives one warning for the
        // second game and one for the third, both naming the first.
        if (!AreSameFile(plain(game.folder), plain(before[i].folder))) continue;
        // `before` does not hold the new game yet, so its number counted from 1 is size() + 1:
        // with two games before it, it is game 3.
        warnings.push_back("warning: game " + std::to_string(before.size() + 1) + " (" + game.folder +
                           ") is the folder of game " + std::to_string(i + 1) + " (" + before[i].folder +
                           "); the image holds that game twice");
        return;
    }
}

}  // namespace

const VersionProfile* ParseProfile(const std::string& text) {
    // One digit is a row number, passed on without a comparison with kProfileCount, so ProfileAt
    // has to answer for 0 to 9. Longer text such as "10" is compared with the names instead.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return ProfileAt(text[0] - '0');
    for (int row = 0; row < kProfileCount; ++row)
        if (text == ProfileAt(row)->name) return ProfileAt(row);
    // Null means neither a row nor an exact name; upper and lower case count as different.
    return nullptr;
}

namespace {

// The options of `zemra build`, declared in one place.
struct BuildCommandLine {
    // Declared before the options, since members are initialized in this order and the constructor
    // adds each option to it.
    Command command{
        "Builds the cartridge image OUT.gba from the interpreter image, the vocabulary file and up "
        "to 16 game folders.",
        "zemra build", kBuildSynopsis,
        "N is a profile's row number or its exact name:\n"
        "  0  Early version 2        3  Early version 3\n"
        "  1  Common version 2       4  Common version 3\n"
        "  2  Amiga version 2 equiv  5  Amiga version 3 equiv\n"
        "zemra.bin and vocab.bin are looked for beside zemra, then in $XDG_DATA_HOME/zemra\n"
        "(default ~/.local/share/zemra), then in ../share/zemra from zemra's folder.\n"
        "Warnings go to the error stream and do not change the exit status, unless --strict."};
    // These handles are what ParseBuildArguments compares with the entries of ParseOrder to tell
    // which option it has in hand.
    CommandOption output = nullptr;
    CommandOption interpreter = nullptr;
    CommandOption vocab = nullptr;
    CommandOption game = nullptr;
    CommandOption name = nullptr;
    CommandOption id = nullptr;
    CommandOption profile = nullptr;
    CommandOption quiet = nullptr;
    CommandOption strict = nullptr;
    CommandOption preview = nullptr;
    CommandOption gamesFrom = nullptr;

    BuildCommandLine() {
        output = command.AddValueOption("-o,--output", "FILE",
                                        "the cartridge image to write; - writes it to standard "
                                        "output, and the progress to the error stream");
        interpreter =
            command.AddValueOption("-i,--interpreter", "FILE", "the interpreter image (default: zemra.bin, see below)");
        preview = command.AddFlag(
            "--preview",
            "the console preview program zemra-preview.bin as the interpreter image, found as zemra.bin would be: "
            "the image shows what it holds but does not play the games");
        vocab = command.AddValueOption("--vocab", "FILE", "the vocabulary definition file (default: vocab.bin)");
        game = command.AddValueOption("-g,--game", "DIR",
                                      "starts a game (at most 16); the options below apply to the game before them");
        name = command.AddValueOption("-n,--name", "TEXT",
                                      "display name, at most 25 characters that Windows-1252 holds, no control "
                                      "characters (default: the folder's name cut to 25 characters, with ? for what "
                                      "Windows-1252 cannot hold)");
        id = command.AddValueOption("--id", "ID",
                                    "game ID of a version 3 game, 1 to 3 characters (default: the prefix of the "
                                    "folder's <ID>dir file; ignored for version 2)");
        profile =
            command.AddValueOption("--profile", "N",
                                   "the version profile, a row number or the exact name (default: the version found "
                                   "in agidata.ovl, else Common version 3 when the folder holds an <ID>dir file, "
                                   "else Common version 2)");
        gamesFrom =
            command.AddValueOption("--games-from", "FILE",
                                   "adds the games of the list FILE, one a line: FOLDER [name=NAME] [profile=N] "
                                   "[id=ID] (see zemra(1), GAME LISTS); - reads it from standard input; lists and "
                                   "--game options are taken in the order given");
        quiet = command.AddFlag("-q,--quiet", "prints errors only: no progress, summary or warnings");
        strict = command.AddFlag(
            "--strict",
            "any warning fails the build (exit status 1): no image is written, and an existing one is left as it "
            "was");
    }
};

}  // namespace

BuildArguments ParseBuildArguments(const std::vector<std::string>& arguments, const std::string& programFolder) {
    BuildArguments result;
    BuildRequest& request = result.request;
    std::optional<std::string> output, interpreter, vocab;
    std::vector<GameArguments> games;

    // Returns a copy of the result as filled so far with the error set, so that a caller can leave
    // in one statement.
    auto fail = [&](const std::string& text) {
        result.error = text;
        return result;
    };

    // The profile's name of old, which `zemra --version` now takes: refused
    // with a pointer to the new name rather than called unknown.
    for (const std::string& argument : arguments) {
        // What follows "--" is not an option, so a "--version" there is left to the parser.
        if (argument == "--") break;
        if (argument == "--version" || argument.rfind("--version=", 0) == 0)
            return fail("build takes a game's version profile as --profile N, not --version N (zemra --version "
                        "prints the program's version)");
    }

    BuildCommandLine line;
    const ParsedCommandLine parsed = line.command.Parse(arguments);
    // Tested before the parse error and the required options, so --help works without --output or
    // a game.
    if (parsed.help) {
        result.help = true;
        result.helpText = line.command.Help();
        return result;
    }
    if (!parsed.error.empty()) return fail(parsed.error);

    // The options in the order given, each with its value: which game an
    // option applies to is a matter of order.
    std::map<CommandOption, std::size_t> taken;
    bool listFromInput = false;  // a --games-from - was read
    for (CommandOption given : line.command.ParseOrder()) {
        if (!TakesValue(given)) continue;  // a flag, read by its count below
        // The parser keeps values per option, so `taken` counts how many of each were used. For
        // "-g A -n X -g B" the order is game, name, game: the first game takes value 0 (A), the
        // name takes X, and the second game takes value 1 (B). A new map entry starts at 0.
        const std::string& value = ValuesOf(given).at(taken[given]++);
        const std::string option = LongName(given);

        if (given == line.output || given == line.interpreter || given == line.vocab) {
            std::optional<std::string>& slot =
                given == line.output ? output : given == line.interpreter ? interpreter : vocab;
            // The slot is one of the three optionals above, so one test catches a second value for
            // any of these options.
            if (slot) return fail(option + " is given twice");
            if (value.empty()) return fail(option + " needs a file name");
            // Standard input is no file to read an input of the build
            // from; a file named "-" is reached as ./-.
            if (value == "-" && given != line.output)
                return fail(option + " takes a file, not standard input (-); write ./- for a file named -");
            slot = value;
            continue;
        }
        if (given == line.gamesFrom) {
            if (value.empty()) return fail("--games-from needs a file name");
            // Several list files may be given, but standard input can be read through only once.
            if (IsStandardStream(value) && listFromInput)
                return fail("--games-from - is given twice; standard input holds one list");
            listFromInput = listFromInput || IsStandardStream(value);
            std::vector<GameArguments> listed;
            try {
                listed = ReadListedGames(value);
            } catch (const Error& error) {
                // A fault in a list goes to listError and not to error, so RunBuild reports it as
                // a failure with its detail and not as wrong usage.
                result.listError = error;
                return result;
            }
            for (GameArguments& game : listed) {
                // Tested before each game is added, so the error names the line that did not fit:
                // with 14 games already taken, a list of three fails at its third.
                if (games.size() == kMaxGames)
                    return fail(value + ": line " + std::to_string(game.listLine) +
                                ": Maximum games added to game list");
                games.push_back(std::move(game));
            }
            continue;
        }
        if (given == line.game) {
            // The same limit as for lists; both kinds of game share one vector and so one count.
            if (games.size() == kMaxGames) return fail("Maximum games added to game list");
            if (value.empty()) return fail("--game needs a folder");
            games.push_back({});
            games.back().folder = value;
            continue;
        }
        // Has to come before games.back() is used, which needs at least one game.
        if (games.empty()) return fail(option + " must follow the --game it applies to");
        if (games.back().listLine > 0)
            return fail(option + " follows --games-from, not a --game; a game of a list takes its name=, "
                        "profile= and id= fields from the list");
        GameArguments& game = games.back();
        if (given == line.name) {
            // The optional tells a repeated option from a first one; --id does the same and
            // --profile uses hasVersion.
            if (game.name) return fail("--name is given twice for the game " + game.folder);
            // The menu would show an empty line, which no one can choose by.
            if (value.empty())
                return fail("--name needs a name of 1 to " + std::to_string(kMaxDisplayNameLength) +
                            " characters; leave it out to use the folder's name");
            // Converted at once, so a name the image cannot hold is refused before any folder is
            // looked at, and game.name holds Windows-1252 from here on.
            std::string name, problem;
            if (!ConvertName(value, name, problem)) return fail(problem);
            game.name = name;
        } else if (given == line.id) {
            if (game.id) return fail("--id is given twice for the game " + game.folder);
            if (value.empty())
                return fail("--id needs an ID of 1 to 3 characters; leave it out to use the prefix of the folder's "
                            "<ID>dir file");
            // size() counts bytes, so a letter outside ASCII takes more than one of the three.
            if (value.size() > kMaxGameIdLength)
                return fail("the game ID \"" + value + "\" is " + std::to_string(value.size()) +
                            " characters long; an ID has at most 3");
            // The ID becomes part of file names in the game folder, where a separator would lead
            // into another folder.
            if (std::any_of(value.begin(), value.end(), IsPathSeparator))
                return fail("the game ID \"" + value + "\" holds a folder separator");
            game.id = value;
        } else if (given == line.profile) {
            if (game.hasVersion) return fail("--profile is given twice for the game " + game.folder);
            // Null is refused on the next line, so hasVersion is never set here with a null
            // profile.
            game.profile = ParseProfile(value);
            if (!game.profile) return fail("unknown version profile \"" + value + "\"; choose a row or a name:" + ProfileChoices());
            game.hasVersion = true;
        }
    }

    // Flags were skipped in the loop because their place does not matter; giving one twice is the
    // same as giving it once.
    result.quiet = CountOf(line.quiet) > 0;
    result.strict = CountOf(line.strict) > 0;
    result.preview = CountOf(line.preview) > 0;
    // Checked after the loop, so it holds whichever of the two came first.
    if (result.preview && interpreter)
        return fail("--preview and --interpreter both name the interpreter image; give one of them");
    if (!output) return fail("--output is required");
    if (games.empty()) return fail("at least one --game is required");
    request.outputName = *output;
    const std::vector<std::string> dataFolders = DataFolders(programFolder);
    // Finds a data file when no option named one. If the search fails it still returns a path
    // beside the program, and leaves in notFound where it looked, for RunBuild to print should the
    // build fail to open that file. No separator is put between programFolder and name, so
    // programFolder must bring its own.
    auto findDefault = [&](const std::string& name, std::string& notFound) {
        std::string found = FindDataFile(dataFolders, name);
        if (!found.empty()) return found;
        notFound = DescribeMissingDataFile(dataFolders, name);
        return programFolder + name;
    };
    // findDefault runs only without the option, so interpreterNotFound stays empty when the user
    // named a file.
    request.interpreterName =
        interpreter ? *interpreter
                    : findDefault(result.preview ? "zemra-preview.bin" : "zemra.bin", result.interpreterNotFound);
    request.vocabName = vocab ? *vocab : findDefault("vocab.bin", result.vocabNotFound);

    // The second pass, with each game's options complete. The first fault ends it, and the request
    // then holds just the games before that one.
    for (const GameArguments& game : games) {
        // What is wrong with a game of a list is the list's fault, at its line.
        auto failGame = [&](const std::string& text) {
            if (game.listLine == 0) return fail(text);
            result.listError = GameListFault(game.listPath, game.listLine, text);
            return result;
        };
        // Tested on the folder as typed, so the message shows the user's own spelling, before
        // anything is read from it.
        if (!IsFolder(game.folder))
            return failGame("game folder not found: " + game.folder);
        GameSpec spec;
        spec.folder = GameFolder(game.folder);
        // Given the absolute folder, so that a game given as "." still gets a real folder name by
        // default.
        FolderDefaults defaults = DetectFolderDefaults(spec.folder);
        if (!defaults.agidataProblem.empty())
            result.warnings.push_back("warning: " + spec.folder + "agidata.ovl: " + defaults.agidataProblem +
                                      "; the version is not read from it");
        if (!defaults.hasWordsTok)
            result.warnings.push_back("warning: " + game.folder +
                                      " holds no words.tok; it may not be an AGI game folder, and the build will "
                                      "stop with an error when it comes to read this game's dictionary");
        // What the user or the list chose wins over the profile detected in the folder.
        spec.profile = game.hasVersion ? game.profile : defaults.profile;
        // Only profiles from this row on need an ID: by the rows in the help text, Common version
        // 3 (4) does and Common version 2 (1) does not.
        if (ProfileRow(spec.profile) >= kFirstVersion3Row) {
            // An ID that was given is taken without looking for its directory file here.
            if (game.id) {
                spec.gameId = *game.id;
            } else {
                // Without an ID the build would look for "dirs", a file the
                // user never named.
                std::vector<std::string> ids = FindCombinedDirectories(spec.folder);
                // Must stay before ids.front(), which needs at least one entry.
                if (ids.empty())
                    return failGame("no <ID>dir file found in " + game.folder + "; name the game ID with --id, or "
                                "choose a version 2 profile with --profile");
                // With several files the first one found is used, and the warning below names it
                // and lists them all.
                spec.gameId = ids.front();
                if (ids.size() > 1)
                    result.warnings.push_back("warning: " + game.folder + " holds " +
                                              std::to_string(ids.size()) + " combined directory files (" +
                                              ListDirectoryFiles(ids) + "); the build uses " +
                                              CombinedDirectoryName(ids.front()) + ", choose another with --id");
            }
        } else if (game.id && !game.id->empty()) {
            // A warning and not an error: spec.gameId simply stays empty and the game is still
            // built.
            result.warnings.push_back("warning: the game ID \"" + *game.id + "\" of " + game.folder +
                                      " is dropped: version 2 profiles carry no ID");
        }
        // game.name cannot be empty when set, as both ways of giving a name refuse or skip an
        // empty one.
        spec.name = game.name ? *game.name : defaults.name;
        // Has to run before push_back: otherwise the game would be found to match itself and its
        // number would be one too high.
        WarnOfSameFolder(spec, request.games, result.warnings);
        request.games.push_back(spec);
    }
    // Reached with neither error nor listError set; there may still be warnings, which the caller
    // prints or, under --strict, refuses.
    return result;
}

}  // namespace zemra
