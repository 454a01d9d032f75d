// The build driver: checks the three files, writes the image shell and adds
// the games one by one, stopping at the first that cannot be added.
#include "rombuild/builddriver.h"

#include <optional>

#include "agiread/directories.h"
#include "agiread/gamefiles.h"
#include "agiread/objects.h"
#include "agiread/packing.h"
#include "agiread/windows1252.h"
#include "files/inputfile.h"
#include "rombuild/buildstate.h"
#include "rombuild/gameblock.h"
#include "rombuild/outputname.h"
#include "rombuild/romimage.h"
#include "wordlist/vocabulary.h"
#include "wordlist/wordlist.h"

namespace zemra {

namespace {

const char kVocabMessage[] =
    "Error opening vocab definition file! Please specify the location of the file included with this program by "
    "clicking on the \"Browse...\" button.";
const char kInputMessage[] =
    "Error opening input rom! Please specify the location of the file included with this program by clicking on "
    "the \"Browse...\" button.";
const char kSameFileMessage[] = "The output file must not be the input rom or the vocab definition file!";
const char kGameFileMessage[] = "The output file must not be a file of one of the games!";
const char kInputTooLargeMessage[] = "Input rom is larger than 128 KB!";
const char kOutputMessage[] = "Error opening file for output!";
const char kWriteMessage[] = "Error writing output file!";
const char kAddGameMessage[] = "Error adding game: ";
const char kSizeLimitMessage[] = "ROM size limit of 32 MB exceeded by game: ";

// What is known of an input that cannot be used, for the message's detail.
std::string DescribeInput(const std::string& name, const std::string& reason) {
    if (name.empty()) return "no file was named";
    return name + ": " + reason;
}

// A vocabulary file that the lookup has to stop reading at its end still
// gives a build, but the user should know that the file is not whole. The
// bytes are those the word list step loaded.
void WarnOfVocabularyFault(const std::string& vocabName, const std::vector<std::uint8_t>& vocabularyData,
                           ProgressDisplay& progress) {
    std::string fault = FindVocabularyFault(vocabularyData);
    if (!fault.empty())
        progress.ShowWarning("the vocabulary file " + vocabName + " is damaged: " + fault +
                             "; its records are used up to there");
}

// What the driver has to say about a game that was added: the resources
// left out, and a game that cannot start.
void WarnOfGameProblems(const std::string& shownName, const GameSpec& game, const GameResources& resources,
                        ProgressDisplay& progress) {
    const bool logicZero = resources.slotTable[LOGIC][0].present();
    for (const std::string& line : DescribeGameProblems(game, resources.report, logicZero))
        progress.ShowWarning(shownName + ": " + line);
}

}  // namespace

AddGameResult AddGame(BuildState& state, GameWork& work, const GameSpec& spec) {
    ResetGameWork(work);
    state.currentGame = spec;
    const GameSpec& game = state.currentGame;
    // Every stage reads the game's layout from its profile.
    if (game.profile == nullptr) {
        work.resources.report.failure = "no version profile was chosen for it";
        return GAME_FAILED;
    }

    bool combined = (game.profile->flags & COMBINED_DIRECTORY) != 0;
    for (ResourceKind kind : {LOGIC, PICTURE, VIEW, SOUND})
        if (ReadResourceDirectory(game, work.resources, combined, kind) != 1) return GAME_FAILED;
    if (SizeResources(game, work.resources) != 1) return GAME_FAILED;
    if (PackResources(game, work.resources) != 1) return GAME_FAILED;
    if (ReadObjectFile(game, work.resources) != 1) return GAME_FAILED;
    if (BuildWordList(game, state.vocabName, work.words, state.wordTextBuffer, work.resources.report.wordsTok) != 1)
        return GAME_FAILED;
    return WriteGameBlock(state.output, game, work.resources, work.words);
}

int BuildRom(const std::string& inputName, const std::string& outputName, const std::string& vocabName,
             const std::vector<GameSpec>& games, ProgressDisplay& progress, std::uint64_t* imageLength) {
    // 1.-2.
    const int gameCount = static_cast<int>(games.size());
    BuildState state;
    state.inputName = inputName;
    state.outputName = outputName;
    state.vocabName = vocabName;

    // 3. The vocabulary file is only probed here; the word list step reads it.
    {
        InputFile vocab;
        if (!vocab.open(state.vocabName)) {
            progress.ShowDetailedMessage(kVocabMessage, DescribeInput(state.vocabName, vocab.reason()));
            return 0;
        }
        if (vocab.length() > kGameFileCeiling) {
            progress.ShowDetailedMessage(kVocabMessage,
                                         DescribeInput(state.vocabName, TooLargeReason(vocab.length(), kGameFileCeiling)));
            return 0;
        }
    }

    // 4.
    InputFile image;
    if (!image.open(state.inputName)) {
        progress.ShowDetailedMessage(kInputMessage, DescribeInput(state.inputName, image.reason()));
        return 0;
    }

    // Checks that must pass before the output is created or truncated.
    if (NamesSameFile(state.outputName, state.inputName) || NamesSameFile(state.outputName, state.vocabName)) {
        progress.ShowMessage(kSameFileMessage);
        return 0;
    }
    if (std::optional<GameFileClash> clash = FindGameFileClash(state.outputName, games)) {
        const GameSpec& game = games[clash->game];
        progress.ShowDetailedMessage(kGameFileMessage, state.outputName + " is " + clash->file + " of the game \"" +
                                                           ConvertFromWindows1252(game.name) + "\" in " + game.folder);
        return 0;
    }
    // A larger image would push the header off the address the interpreter
    // expects it at and put every address of the image out by the excess.
    if (image.length() > kInterpreterAreaSize) {
        progress.ShowMessage(kInputTooLargeMessage);
        return 0;
    }
    // An image of no bytes builds, but the cartridge would have nothing to start.
    if (image.length() == 0)
        progress.ShowWarning("the interpreter image " + state.inputName +
                             " is empty (0 bytes); the cartridge cannot start without the interpreter");
    std::vector<std::uint8_t> imageBytes(static_cast<std::size_t>(image.length()));
    if (image.readAt(0, imageBytes.data(), imageBytes.size()) != imageBytes.size()) {
        progress.ShowDetailedMessage(kInputMessage, DescribeInput(state.inputName, image.reason()));
        return 0;
    }
    image.close();

    // 5.
    RomOutput& output = state.output;
    if (!output.Open(state.outputName)) {
        progress.ShowDetailedMessage(kOutputMessage, output.problem());
        return 0;
    }

    // Every ending but success gives the output up, so that the previous
    // image, or no file, stays where the user had it. A fatal read error
    // leaves the build here and travels on to the front end.
    auto stop = [&](const std::string& message, const std::string& detail = {}) {
        output.Discard();
        progress.ShowDetailedMessage(message, detail);
        return 0;
    };
    try {
        // 6.-7.
        WriteImageShell(output, imageBytes, gameCount);
        output.Flush();
        if (!output.Good()) return stop(kWriteMessage, output.problem());
        int row = 0;
        progress.SelectRow(row);

        // 8.
        GameWork work;
        bool vocabularyChecked = false;
        for (int i = 0; i < gameCount; ++i) {
            progress.Repaint();
            GameSpec spec = games[static_cast<std::size_t>(i)];
            // The name is held as the image holds it, in Windows-1252; the
            // front ends show UTF-8.
            const std::string shownName = ConvertFromWindows1252(spec.name);
            progress.SetStatus("Adding Game: " + shownName);
            AddGameResult result = AddGame(state, work, spec);
            // Every game reads the same file: it is told of once, after the
            // first game that read it whole.
            if (result == GAME_ADDED && !vocabularyChecked) {
                WarnOfVocabularyFault(state.vocabName, work.words.vocabularyData, progress);
                vocabularyChecked = true;
            }
            ReleaseGameData(work);
            if (result == GAME_TOO_LARGE) return stop(kSizeLimitMessage + shownName);
            if (result != GAME_ADDED) return stop(kAddGameMessage + shownName, work.resources.report.failure);
            WarnOfGameProblems(shownName, state.currentGame, work.resources, progress);
            output.Flush();
            if (!output.Good()) return stop(kWriteMessage, output.problem());
            if (i + 1 < gameCount) progress.SelectRow(++row);
        }
    } catch (...) {
        output.Discard();
        throw;
    }

    // 9.
    if (imageLength) *imageLength = static_cast<std::uint64_t>(output.Length());
    if (!output.Close()) {
        progress.ShowDetailedMessage(kWriteMessage, output.problem());
        return 0;
    }
    return 1;
}

}  // namespace zemra
