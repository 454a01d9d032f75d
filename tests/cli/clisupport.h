// Helpers of the command-line tests: game folders and images made in code,
// and byte access to an image read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "agiread/error.h"
#include "cli/commands.h"
#include "cli/vocabtext.h"
#include "gamewriter/gamewriter.h"
#include "rombuild/builddriver.h"
#include "rombuild/imagelayout.h"
#include "support/tempdir.h"

namespace zemra::clitest {

using Bytes = std::vector<std::uint8_t>;

// What a zemra command line run in this process printed, and its exit
// status; in the process, so that the Windows build runs these tests too.
struct CommandRun {
    int status = -1;
    std::string out, err;
};

inline CommandRun RunCommand(const std::vector<std::string>& arguments, const std::string& programFolder = "") {
    std::ostringstream out, err;
    CommandRun run;
    run.status = RunZemra(arguments, programFolder, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

inline std::uint32_t LE32At(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes.at(at)) | (static_cast<std::uint32_t>(bytes.at(at + 1)) << 8) |
           (static_cast<std::uint32_t>(bytes.at(at + 2)) << 16) | (static_cast<std::uint32_t>(bytes.at(at + 3)) << 24);
}

inline void PutLE32At(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::size_t OffsetOf(std::uint32_t address) { return address - kCartridgeBase; }

// File offset of word `word` (0 blockBase .. 11 wordBitmapPtrs) of game `game`'s entry.
inline std::size_t AddressField(int game, int word) {
    return kHeaderOffset + kHeaderSize + kGameTableEntrySize * static_cast<std::size_t>(game) + kEntryAddressesOffset +
           4 * static_cast<std::size_t>(word);
}

// A small version 2 game: three logics (logic 1 tests said(apple, axe)),
// one picture, one sound, two objects and the words apple (3), axe (7) and
// bag (12), so that its word list holds exactly three records.
inline gamewriter::Game SmallVersion2Game() {
    using namespace gamewriter;
    Game game;
    game.major = 2;
    game.agidataVersion = "2.917";
    game.resources.push_back({LOGIC, 0, LogicBuilder().call(1).returns().build(), 0, Storage::Plain});
    game.resources.push_back(
        {LOGIC, 1, LogicBuilder().said({3, 7}).returns().message("An apple.").build(), 0, Storage::Plain});
    game.resources.push_back({LOGIC, 2, LogicBuilder().said({12}).returns().build(), 0, Storage::Plain});
    game.resources.push_back({PICTURE, 0, Bytes{0xF0, 0x01, 0xFF}, 0, Storage::Plain});
    game.resources.push_back({SOUND, 3, Bytes{0x08, 0x00, 0xFF, 0xFF}, 0, Storage::Plain});
    game.words = {{"apple", 3}, {"axe", 7}, {"bag", 12}};
    game.objects = {{"?", 0}, {"apple", 5}};
    return game;
}

// A version 3 game with ID "T3": LZW-compressed logics and a nibble-packed picture.
inline gamewriter::Game SmallVersion3Game() {
    using namespace gamewriter;
    Game game = SmallVersion2Game();
    game.major = 3;
    game.gameId = "T3";
    game.agidataVersion = "3.002.149";
    game.upperCaseNames = true;
    for (Resource& resource : game.resources) {
        if (resource.kind == LOGIC) resource.storage = Storage::Lzw;
        if (resource.kind == PICTURE) resource.storage = Storage::Nibble;
    }
    game.resources.push_back({VIEW, 4, Bytes{1, 1, 0, 0}, 1, Storage::Plain});
    return game;
}

class NullProgress : public ProgressDisplay {
public:
    void SelectRow(int) override {}
    void Repaint() override {}
    void SetStatus(const std::string&) override {}
};

// The files of a build made in code: a stand-in interpreter image of 1000
// bytes and a vocabulary file that flags "axe".
struct BuildInputs {
    explicit BuildInputs(const testsupport::TempDir& dir) {
        interpreter = (dir.path() / "zemra.bin").string();
        vocab = (dir.path() / "vocab.bin").string();
        Bytes image(1000);
        for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i);
        WriteBytes(interpreter, image);
        WriteBytes(vocab, CompileVocabularyText("0x0080\taxe\n0x0000\tapple\n").bytes);
    }
    std::string interpreter;
    std::string vocab;
};

// Builds `games` (each written into its own folder under `dir`) into
// dir/out.gba with BuildRom and returns the image; empty when the build failed.
// `interpreter` names another interpreter image than the stand-in.
inline Bytes BuildImage(const testsupport::TempDir& dir, const std::vector<gamewriter::Game>& games,
                        const std::string& interpreter = {}) {
    BuildInputs inputs(dir);
    std::vector<GameSpec> specs;
    for (std::size_t i = 0; i < games.size(); ++i) {
        std::filesystem::path folder = dir.path() / ("game" + std::to_string(i));
        gamewriter::WriteGameFolder(games[i], folder);
        GameSpec spec;
        spec.profile = ProfileAt(games[i].major == 3 ? 4 : 1);
        spec.gameId = games[i].gameId;
        spec.name = "Game " + std::to_string(i + 1);
        spec.folder = folder.string() + kPathSeparator;
        specs.push_back(spec);
    }
    std::string output = (dir.path() / "out.gba").string();
    NullProgress progress;
    if (!BuildRom(interpreter.empty() ? inputs.interpreter : interpreter, output, inputs.vocab, specs, progress)
             .built())
        return {};
    return ReadBytes(output);
}

}  // namespace zemra::clitest
