// The build driver: checks the three files, writes the image shell and adds
// the games one by one, stopping at the first that cannot be added.
#include "rombuild/builddriver.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "agiread/directories.h"
#include "agiread/filepath.h"
#include "agiread/objects.h"
#include "agiread/packing.h"
#include "agiread/windows1252.h"
#include "rombuild/buildstate.h"
#include "rombuild/gameblock.h"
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
const char kInputTooLargeMessage[] = "Input rom is larger than 128 KB!";
const char kOutputMessage[] = "Error opening file for output!";
const char kWriteMessage[] = "Error writing output file!";
const char kAddGameMessage[] = "Error adding game: ";
const char kSizeLimitMessage[] = "ROM size limit of 32 MB exceeded by game: ";

// A directory opens like a file on some systems but holds no bytes to read.
bool OpensForReading(const std::string& name, std::ifstream& file) {
    std::error_code error;
    if (name.empty() || std::filesystem::is_directory(PathFromUtf8(name), error)) return false;
    file.open(PathFromUtf8(name), std::ios::in | std::ios::binary);
    return file.is_open();
}

// Writing the output over one of the inputs would destroy it before it is
// read: the image is copied first, the vocabulary file read for every game.
// Both an existing file reached through another name or a link and a
// not yet existing path that resolves to the same place are caught.
bool NamesSameFile(const std::string& outputName, const std::string& inputName) {
    namespace fs = std::filesystem;
    const fs::path output = PathFromUtf8(outputName), input = PathFromUtf8(inputName);
    std::error_code error;
    if (fs::exists(output, error) && fs::equivalent(output, input, error)) return true;
    fs::path a = fs::weakly_canonical(output, error);
    if (error) return false;
    fs::path b = fs::weakly_canonical(input, error);
    if (error) return false;
    return a == b;
}

std::streamoff StreamLength(std::ifstream& file) {
    file.seekg(0, std::ios::end);
    std::streamoff length = file.tellg();
    file.seekg(0, std::ios::beg);
    return length;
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
    if (BuildWordList(game, state.vocabName, work.words, state.wordTextBuffer) != 1) return GAME_FAILED;
    return WriteGameBlock(state.output, game, work.resources, work.words);
}

int BuildRom(const std::string& inputName, const std::string& outputName, const std::string& vocabName,
             const std::vector<GameSpec>& games, ProgressDisplay& progress) {
    // 1.-2.
    const int gameCount = static_cast<int>(games.size());
    BuildState state;
    state.inputName = inputName;
    state.outputName = outputName;
    state.vocabName = vocabName;

    // 3. The vocabulary file is only probed here; the word list step reads it.
    {
        std::ifstream vocab;
        if (!OpensForReading(state.vocabName, vocab)) {
            progress.ShowMessage(kVocabMessage);
            return 0;
        }
    }

    // 4.
    std::ifstream image;
    if (!OpensForReading(state.inputName, image)) {
        progress.ShowMessage(kInputMessage);
        return 0;
    }

    // Checks that must pass before the output is created or truncated.
    if (NamesSameFile(state.outputName, state.inputName) || NamesSameFile(state.outputName, state.vocabName)) {
        progress.ShowMessage(kSameFileMessage);
        return 0;
    }
    // A larger image would push the header off the address the interpreter
    // expects it at and put every address of the image out by the excess.
    const std::streamoff imageLength = StreamLength(image);
    if (imageLength > static_cast<std::streamoff>(kInterpreterAreaSize)) {
        progress.ShowMessage(kInputTooLargeMessage);
        return 0;
    }
    // An image of no bytes builds, but the cartridge would have nothing to start.
    if (imageLength == 0)
        progress.ShowWarning("the interpreter image " + state.inputName +
                             " is empty (0 bytes); the cartridge cannot start without the interpreter");

    // 5.
    RomOutput& output = state.output;
    if (!output.Open(state.outputName)) {
        progress.ShowMessage(kOutputMessage);
        return 0;
    }

    // A fatal read error leaves the build here; what was written so far is
    // flushed to disk before it travels on to the front end.
    try {
        // 6.-7.
        WriteImageShell(output, image, gameCount);
        image.close();
        output.Flush();
        if (!output.Good()) {
            output.Close();
            progress.ShowMessage(kWriteMessage);
            return 0;
        }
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
            if (result == GAME_TOO_LARGE) {
                output.Close();
                progress.ShowMessage(kSizeLimitMessage + shownName);
                return 0;
            }
            if (result != GAME_ADDED) {
                output.Close();
                progress.ShowDetailedMessage(kAddGameMessage + shownName, work.resources.report.failure);
                return 0;
            }
            WarnOfGameProblems(shownName, state.currentGame, work.resources, progress);
            output.Flush();
            if (!output.Good()) {
                output.Close();
                progress.ShowMessage(kWriteMessage);
                return 0;
            }
            if (i + 1 < gameCount) progress.SelectRow(++row);
        }
    } catch (...) {
        output.Close();
        throw;
    }

    // 9.
    if (!output.Close()) {
        progress.ShowMessage(kWriteMessage);
        return 0;
    }
    return 1;
}

}  // namespace zemra
