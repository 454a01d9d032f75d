// How long the preview program takes to show a picture, and a view, over
// every picture and every view of every real game in the shared folder:
// frames from the key press that asks for one to the first frame that shows
// it whole. The emulator counts frames exactly, so the figures are the same
// on every run and the target can be a test: 95% of the pages within 30
// frames, none over 120.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "screens/previewchecks.h"
#include "support/gametable.h"

namespace zemra::screenstest {
namespace {

struct FrameSummary {
    std::size_t count = 0;
    int percentile95 = 0;
    int maximum = 0;
    std::vector<PictureFrames> slowest;
};

// The 95th percentile by nearest rank: the smallest count that at least 95%
// of the pictures stay within.
FrameSummary Summarise(std::vector<PictureFrames> frames) {
    FrameSummary summary;
    summary.count = frames.size();
    if (frames.empty()) return summary;
    std::stable_sort(frames.begin(), frames.end(),
                     [](const PictureFrames& a, const PictureFrames& b) { return a.frames > b.frames; });
    summary.maximum = frames.front().frames;
    std::size_t rank = (frames.size() * 95 + 99) / 100;  // ceil(0.95 n), from the fastest
    summary.percentile95 = frames[frames.size() - rank].frames;
    summary.slowest.assign(frames.begin(),
                           frames.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(8, frames.size())));
    return summary;
}

TEST(PictureFrameSummary, TakesTheNearestRankPercentile) {
    std::vector<PictureFrames> frames;
    for (int i = 1; i <= 40; ++i) frames.push_back({"g", i, i});  // 1 to 40 frames
    FrameSummary summary = Summarise(frames);
    EXPECT_EQ(40u, summary.count);
    EXPECT_EQ(38, summary.percentile95);  // 38 of 40 pictures take at most 38 frames
    EXPECT_EQ(40, summary.maximum);
    ASSERT_EQ(8u, summary.slowest.size());
    EXPECT_EQ(40, summary.slowest.front().frames);
    EXPECT_EQ(33, summary.slowest.back().frames);
}

// Steps through every real game's pictures or views, collecting the frames
// of each page; `step` is CheckPictures or CheckViews.
template <typename Step>
FrameSummary MeasureRealGames(const char* what, Step step) {
    std::vector<testsupport::RealGame> reals = testsupport::ReadRealGames();
    std::vector<PictureFrames> frames;
    int games = 0, unbuilt = 0;
    for (const testsupport::RealGame& real : reals) {
        GameSpec spec = real.spec();
        std::vector<std::uint8_t> image;
        try {
            image = BuildPreviewImage({spec});
        } catch (const std::exception&) {
            ++unbuilt;  // a folder the build refuses (the build's own tests say why)
            continue;
        }
        SCOPED_TRACE(real.folder);
        FolderGame game = ReadFolderGame(spec, BundledVocabulary());
        Session session(image);
        ZemraProbe first = session.waitForFirstPage();
        EXPECT_EQ(static_cast<std::uint32_t>(kPageMenu), first.page) << screens::DescribeProbe(first);
        if (first.page != kPageMenu) continue;
        step(session, game, frames);
        ++games;
    }
    FrameSummary summary = Summarise(frames);
    std::printf("%s frames over %d games (folders the build refuses: %d): %zu pages, 95th percentile %d, maximum %d\n"
                "Slowest:",
                what, games, unbuilt, summary.count, summary.percentile95, summary.maximum);
    for (const PictureFrames& slow : summary.slowest)
        std::printf(" %s/%d %d;", slow.game.c_str(), slow.picture, slow.frames);
    std::printf("\n");
    return summary;
}

TEST(PreviewPictureFrames, NinetyFivePercentWithinThirtyFramesAndNoneOverOneHundredTwenty) {
    SKIP_WITHOUT_PROGRAM(PreviewProgram(), "the preview program zemra-preview.bin");
    if (testsupport::ReadRealGames().empty()) GTEST_SKIP() << "no real games in " << ZEMRA_AGI_GAMES_DIR;
    FrameSummary summary = MeasureRealGames("Picture", [](Session& session, const FolderGame& game,
                                                          std::vector<PictureFrames>& frames) {
        CheckPictures(session, 0, game, &frames, false);
    });
    RecordProperty("pictures", static_cast<int>(summary.count));
    RecordProperty("percentile95", summary.percentile95);
    RecordProperty("maximum", summary.maximum);
    EXPECT_LE(summary.percentile95, 30);
    EXPECT_LE(summary.maximum, 120);
}

// Each view's page as R brings it, at its first loop and cel.
TEST(PreviewViewFrames, NinetyFivePercentWithinThirtyFramesAndNoneOverOneHundredTwenty) {
    SKIP_WITHOUT_PROGRAM(PreviewProgram(), "the preview program zemra-preview.bin");
    if (testsupport::ReadRealGames().empty()) GTEST_SKIP() << "no real games in " << ZEMRA_AGI_GAMES_DIR;
    FrameSummary summary = MeasureRealGames("View", [](Session& session, const FolderGame& game,
                                                       std::vector<PictureFrames>& frames) {
        CheckViews(session, 0, game, &frames, false);
    });
    RecordProperty("views", static_cast<int>(summary.count));
    RecordProperty("percentile95", summary.percentile95);
    RecordProperty("maximum", summary.maximum);
    EXPECT_LE(summary.percentile95, 30);
    EXPECT_LE(summary.maximum, 120);
}

}  // namespace
}  // namespace zemra::screenstest
