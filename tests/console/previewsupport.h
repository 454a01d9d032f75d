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
    return clitest::BuildImage(dir, games, ZEMRA_PREVIEW_BIN);
}

}  // namespace zemra::previewtest

#define SKIP_WITHOUT_PREVIEW() SKIP_WITHOUT_PROGRAM(ZEMRA_PREVIEW_BIN, "the preview program")
