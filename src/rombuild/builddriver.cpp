// The build driver: checks the three files, then reads the games one by
// one, each into the memory of the one before, and writes each game's block
// to the output as soon as it is laid out, stopping at the first game that
// cannot be added; the shell goes out last, when its game table is known.
#include "rombuild/builddriver.h"

#include <new>
#include <optional>

#include "agiread/gamefiles.h"
#include "files/inputfile.h"
#include "agiread/readgame.h"
#include "agiread/windows1252.h"
#include "rombuild/gameblock.h"
#include "rombuild/imagebuffer.h"
#include "rombuild/imagefile.h"
#include "rombuild/outputname.h"
#include "rombuild/romimage.h"
#include "wordlist/vocabulary.h"
#include "wordusage/gamewords.h"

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
const char kSizeLimitMessage[] = "ROM size limit of 32 MB exceeded by game: ";
const char kWarningsRefusedMessage[] = "The build gave warnings, and warnings were to stop it: no image was written.";
const char kMemoryMessage[] = "Not enough memory to build the image!";

// What is known of an input that cannot be used, for the message's detail.
std::string DescribeInput(const std::string& name, const std::string& reason) {
    if (name.empty()) return "no file was named";
    return name + ": " + reason;
}

// The vocabulary file, whole: every game's word list is marked from it.
std::vector<std::uint8_t> ReadVocabularyFile(const std::string& vocabName) {
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (ReadInputFile(vocabName, kGameFileCeiling, bytes, &reason) != InputFault::NONE)
        throw Error(ErrorKind::VocabularyFile, kVocabMessage, DescribeInput(vocabName, reason));
    return bytes;
}

// The interpreter image, whole, after the checks that must pass before
// anything is built.
std::vector<std::uint8_t> ReadInterpreterImage(const std::string& inputName, const std::string& outputName,
                                               const std::string& vocabName, const std::vector<GameSpec>& games,
                                               std::vector<std::string>& warnings) {
    // Read whole in one call, refused unread when it is too large; that
    // fault is told only after the checks of the output below.
    std::vector<std::uint8_t> bytes;
    std::string reason;
    const InputFault fault = ReadInputFile(inputName, kInterpreterAreaSize, bytes, &reason);
    if (fault != InputFault::NONE && fault != InputFault::TOO_LARGE)
        throw Error(ErrorKind::InterpreterImage, kInputMessage, DescribeInput(inputName, reason));
    if (!outputName.empty() && (NamesSameFile(outputName, inputName) || NamesSameFile(outputName, vocabName)))
        throw Error(ErrorKind::OutputIsAnInput, kSameFileMessage);
    std::optional<GameFileClash> clash;
    if (!outputName.empty()) clash = FindGameFileClash(outputName, games);
    if (clash) {
        const GameSpec& game = games[clash->game];
        throw Error(ErrorKind::OutputIsAGameFile, kGameFileMessage,
                    outputName + " is " + clash->file + " of the game \"" + ConvertFromWindows1252(game.name) +
                        "\" in " + game.folder);
    }
    // A larger image would push the header off the address the interpreter
    // expects it at and put every address of the image out by the excess.
    if (fault == InputFault::TOO_LARGE) throw Error(ErrorKind::InterpreterTooLarge, kInputTooLargeMessage);
    // An image of no bytes builds, but the cartridge would have nothing to start.
    if (bytes.empty())
        warnings.push_back("the interpreter image " + inputName +
                           " is empty (0 bytes); the cartridge cannot start without the interpreter");
    return bytes;
}

// A vocabulary file that the lookup has to stop reading at its end still
// gives a build, but the user should know that the file is not whole.
void WarnOfVocabularyFault(const std::string& vocabName, const std::vector<std::uint8_t>& vocabulary,
                           std::vector<std::string>& warnings) {
    std::string fault = FindVocabularyFault(vocabulary);
    if (!fault.empty())
        warnings.push_back("the vocabulary file " + vocabName + " is damaged: " + fault +
                           "; its records are used up to there");
}

// What the driver has to say about a game that was added: the resources
// left out, and a game that cannot start.
std::vector<std::string> DescribeWarnings(const std::string& shownName, const GameSpec& spec,
                                          const GameData& game) {
    const bool logicZero = game.slotTable[LOGIC][0].present();
    std::vector<std::string> lines = DescribeGameProblems(spec, game.report, logicZero);
    for (std::string& line : lines) line = shownName + ": " + line;
    return lines;
}

// Reads game `entry` of the list, computes its words, writes its block to
// the image and fills its table entry in the shell. Returns the game's
// warnings. `tables` is the memory every game's tables are laid out in.
std::vector<std::string> AddGame(ImageFile& image, ImageBuffer& shell, ImageBuffer& tables, int entry,
                                 const GameSpec& spec, const std::vector<std::uint8_t>& vocabulary,
                                 GameReading& reading) {
    const std::string shownName = ConvertFromWindows1252(spec.name);
    const GameData& game = ReadGame(spec, reading);
    const WordData words = BuildGameWords(game, vocabulary);
    std::optional<BlockAddresses> addresses = LayOutGameBlock(game, words, image.size(), tables);
    if (!addresses) throw Error(ErrorKind::CartridgeFull, kSizeLimitMessage + shownName);
    WriteGameTableEntry(shell, entry, spec, *addresses);
    image.Append(game.packedBuffer);
    image.Append(tables.bytes());
    return DescribeWarnings(shownName, spec, game);
}

}  // namespace

BuildResult BuildRom(const std::string& inputName, const std::string& outputName, const std::string& vocabName,
                     const std::vector<GameSpec>& games, ProgressDisplay& progress, const BuildOptions& options) {
    BuildResult result;
    try {
        const std::vector<std::uint8_t> vocabulary = ReadVocabularyFile(vocabName);
        const std::vector<std::uint8_t> interpreter =
            ReadInterpreterImage(inputName, outputName, vocabName, games, result.warnings);

        ImageBuffer shell;
        WriteImageShell(shell, interpreter, static_cast<int>(games.size()));
        // Opened before the games are read, so that an output that cannot
        // be written is told of at once; an output given up is removed.
        ImageFile image = options.imageInMemory ? ImageFile(*options.imageInMemory, shell.size())
                                                : ImageFile(outputName, shell.size());

        progress.SelectRow(0);
        GameReading reading;
        ImageBuffer tables;
        for (std::size_t i = 0; i < games.size(); ++i) {
            progress.Repaint();
            progress.SetStatus("Adding Game: " + ConvertFromWindows1252(games[i].name));
            std::vector<std::string> gameWarnings =
                AddGame(image, shell, tables, static_cast<int>(i), games[i], vocabulary, reading);
            // Every game reads the same file: it is told of once, after the
            // first game added.
            if (i == 0) WarnOfVocabularyFault(vocabName, vocabulary, result.warnings);
            result.warnings.insert(result.warnings.end(), gameWarnings.begin(), gameWarnings.end());
            if (i + 1 < games.size()) progress.SelectRow(static_cast<int>(i + 1));
        }
        // Thrown before the shell is written: the output is then given up.
        if (options.refuseWarnings && !result.warnings.empty())
            throw Error(ErrorKind::WarningsRefused, kWarningsRefusedMessage);
        image.Finish(shell.bytes());
        result.imageSize = image.size();
    } catch (const Error& error) {
        result.error = error;
    } catch (const std::bad_alloc&) {
        result.error = Error(ErrorKind::OutOfMemory, kMemoryMessage);
    }
    return result;
}

}  // namespace zemra
