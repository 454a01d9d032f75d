// What the preview program's tests share: images built in code with the
// program in the interpreter's place, and the skip when it was not built.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/clisupport.h"
#include "gamewriter/gamewriter.h"
#include "screens/screenssupport.h"
#include "support/tempdir.h"

namespace zemra::previewtest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes PreviewProgram() { return testsupport::ReadFileBytes(ZEMRA_PREVIEW_BIN); }

// Builds `games` into an image whose first 128 KB hold the preview program.
inline Bytes BuildPreviewImage(const testsupport::TempDir& dir, const std::vector<gamewriter::Game>& games) {
    clitest::BuildInputs inputs(dir);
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
    clitest::NullProgress progress;
    if (BuildRom(ZEMRA_PREVIEW_BIN, output, inputs.vocab, specs, progress) != 1) return {};
    return clitest::ReadBytes(output);
}

}  // namespace zemra::previewtest

#define SKIP_WITHOUT_PREVIEW() SKIP_WITHOUT_PROGRAM(ZEMRA_PREVIEW_BIN, "the preview program")
