// The preview program on images built from game folders: the demo games
// and real ones, a full image of 16 games. Every page is walked with the
// keys and checked against the folders.
#include <gtest/gtest.h>

#include "gamewriter/demogames.h"
#include "screens/previewchecks.h"
#include "support/gametable.h"

namespace zemra::screenstest {
namespace {

#define SKIP_WITHOUT_PREVIEW() SKIP_WITHOUT_PROGRAM(PreviewProgram(), "the preview program zemra-preview.bin")

struct DemoFolders {
    testsupport::TempDir dir;
    std::vector<GameSpec> specs;

    DemoFolders() {
        gamewriter::WriteGameFolder(gamewriter::DemoVersion2Game(), dir.path() / "demo2");
        gamewriter::WriteGameFolder(gamewriter::DemoVersion3Game(), dir.path() / "demo3");
        specs = {GameSpec{ProfileAt(1), "", "Demo Quest (v2)", (dir.path() / "demo2").string() + kPathSeparator},
                 GameSpec{ProfileAt(4), "DQ", "Demo Quest (v3)", (dir.path() / "demo3").string() + kPathSeparator}};
    }
};

std::vector<FolderGame> ReadFolders(const std::vector<GameSpec>& specs) {
    std::vector<FolderGame> games;
    for (const GameSpec& spec : specs) games.push_back(ReadFolderGame(spec, BundledVocabulary()));
    return games;
}

TEST(PreviewDemo, ShowsEveryPageOfBothDemoGames) {
    SKIP_WITHOUT_PREVIEW();
    DemoFolders demo;
    std::vector<FolderGame> games = ReadFolders(demo.specs);
    Session session(BuildPreviewImage(demo.specs));
    ASSERT_EQ(static_cast<std::uint32_t>(kPageMenu), session.waitForFirstPage().page);
    CheckMenu(session, {demo.specs[0].name, demo.specs[1].name});
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(games[index].spec.name);
        ASSERT_FALSE(games[index].pictures.empty());
        CheckGamePage(session, index, games[index]);
        CheckPictures(session, index, games[index], nullptr);
        CheckWords(session, index, games[index]);
        CheckObjects(session, index, games[index]);
    }
}

}  // namespace
}  // namespace zemra::screenstest
