// The preview program on images of real games from the shared folder
// (skipped when it is absent): several version 2 games and all three
// version 3 ones, every page and every picture checked against the folder.
#include <gtest/gtest.h>

#include "screens/previewchecks.h"
#include "support/gametable.h"

namespace zemra::screenstest {
namespace {

std::optional<testsupport::RealGame> FindRealGame(const std::string& folder) {
    for (const testsupport::RealGame& game : testsupport::ReadRealGames())
        if (game.folder == folder) return game;
    return std::nullopt;
}

class PreviewRealGame : public testing::TestWithParam<const char*> {};

TEST_P(PreviewRealGame, ShowsEveryPageAsTheFolderHoldsIt) {
    SKIP_WITHOUT_PROGRAM(PreviewProgram(), "the preview program zemra-preview.bin");
    std::optional<testsupport::RealGame> real = FindRealGame(GetParam());
    if (!real) GTEST_SKIP() << GetParam() << " is not in " << ZEMRA_AGI_GAMES_DIR;
    GameSpec spec = real->spec();
    FolderGame game = ReadFolderGame(spec, BundledVocabulary());
    Session session(BuildPreviewImage({spec}));
    ASSERT_EQ(static_cast<std::uint32_t>(kPageMenu), session.waitForFirstPage().page)
        << screens::DescribeProbe(session.probe());
    CheckMenu(session, {spec.name});
    CheckGamePage(session, 0, game);
    CheckPictures(session, 0, game, nullptr);
    CheckWords(session, 0, game);
    CheckObjects(session, 0, game);
}

// Version 2 games of different interpreters and sizes, and every version 3
// game of the folder (LZW and nibble-packed resources, two game IDs).
INSTANTIATE_TEST_SUITE_P(Folders, PreviewRealGame,
                         testing::Values("sq0", "sqx", "tnaorw", "demo1", "sergd1", "demo2", "demo3", "kq4dem",
                                         "vtgadv"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace zemra::screenstest
