// The preview program on images of real games from the shared folder
// (skipped when it is absent): several version 2 games and all three
// version 3 ones, every page and every picture checked against the folder.
#include <gtest/gtest.h>

#include <ostream>

#include "screens/previewchecks.h"
#include "support/gametable.h"

namespace zemra::screenstest {
namespace {

std::optional<testsupport::RealGame> FindRealGame(const std::string& folder) {
    for (const testsupport::RealGame& game : testsupport::ReadRealGames())
        if (game.folder == folder) return game;
    return std::nullopt;
}

// What the words page's marks show for a game's words.
enum WordMarks {
    NO_WORDS,   // the game has no word list
    MARKED,     // some words have marks, every list fits on its lines
    CUT_LISTS,  // some lists are too long for two lines and end in "+N more"
};

struct RealCase {
    const char* folder;
    WordMarks marks;
};

std::ostream& operator<<(std::ostream& out, const RealCase& c) { return out << c.folder; }

class PreviewRealGame : public testing::TestWithParam<RealCase> {};

TEST_P(PreviewRealGame, ShowsEveryPageAsTheFolderHoldsIt) {
    SKIP_WITHOUT_PROGRAM(PreviewProgram(), "the preview program zemra-preview.bin");
    std::optional<testsupport::RealGame> real = FindRealGame(GetParam().folder);
    if (!real) GTEST_SKIP() << GetParam().folder << " is not in " << ZEMRA_AGI_GAMES_DIR;
    GameSpec spec = real->spec();
    FolderGame game = ReadFolderGame(spec, BundledVocabulary());
    Session session(BuildPreviewImage({spec}));
    ASSERT_EQ(static_cast<std::uint32_t>(kPageMenu), session.waitForFirstPage().page)
        << screens::DescribeProbe(session.probe());
    CheckMenu(session, {spec.name});
    CheckGamePage(session, 0, game);
    CheckPictures(session, 0, game, nullptr);
    MarksShown marks;
    CheckWords(session, 0, game, &marks);
    // The checks of the marks are only as good as the words that have some.
    EXPECT_EQ(GetParam().marks != NO_WORDS, marks.marked > 0) << marks.marked << " of " << marks.checks;
    EXPECT_EQ(GetParam().marks == CUT_LISTS, marks.cut > 0) << marks.cut << " of " << marks.checks;
    CheckObjects(session, 0, game);
    CheckViews(session, 0, game, nullptr);
    CheckSounds(session, 0, game, SoundPlays::kShortestAndLongest);
}

// Version 2 games of different interpreters and sizes, and every version 3
// game of the folder (LZW and nibble-packed resources, two game IDs).
INSTANTIATE_TEST_SUITE_P(Folders, PreviewRealGame,
                         testing::Values(RealCase{"sq0", CUT_LISTS}, RealCase{"sqx", CUT_LISTS},
                                         RealCase{"tnaorw", MARKED}, RealCase{"demo1", NO_WORDS},
                                         RealCase{"sergd1", CUT_LISTS}, RealCase{"demo2", NO_WORDS},
                                         RealCase{"demo3", NO_WORDS}, RealCase{"kq4dem", NO_WORDS},
                                         RealCase{"vtgadv", CUT_LISTS}),
                         [](const testing::TestParamInfo<RealCase>& info) { return std::string(info.param.folder); });

}  // namespace
}  // namespace zemra::screenstest
