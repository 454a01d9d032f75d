// The preview program on images built from game folders: the demo games
// and real ones, a full image of 16 games. Every page is walked with the
// keys and checked against the folders.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "console/lastgamelayout.h"
#include "gamewriter/demogames.h"
#include "gamewriter/gamewriter.h"
#include "imagecheck/imagecheck.h"
#include "screens/startpage.h"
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
        MarksShown marks;
        CheckWords(session, index, games[index], &marks);
        // The demo logics say words in logic 0, in rooms and in a called
        // logic: their words have marks.
        EXPECT_GT(marks.marked, 0);
        CheckObjects(session, index, games[index]);
        CheckViews(session, index, games[index], nullptr);
        ASSERT_EQ(3u, games[index].sounds.size());
        CheckSounds(session, index, games[index], SoundPlays::kEvery);
    }
}

// Asked for a game or sound past the end of its list, the harness says which
// it wanted and where the list ended, not that the program stopped drawing.
TEST(PreviewDemo, ThePageAskedForPastAListsEndIsNamed) {
    SKIP_WITHOUT_PREVIEW();
    DemoFolders demo;
    Session session(BuildPreviewImage(demo.specs));
    session.waitForFirstPage();
    const auto faultOf = [&](const std::function<void()>& open) {
        try {
            open();
        } catch (const screens::ConsoleFault& fault) {
            return std::string(fault.what());
        }
        return std::string("no fault");
    };
    EXPECT_EQ("wanted game 5 highlighted on the menu, but the program shows: menu, game 2 highlighted",
              faultOf([&] { screens::OpenGame(session, 4); }));
    EXPECT_EQ("wanted sound 9, but the program shows: sounds of game 1, sound 2",
              faultOf([&] { screens::OpenSound(session, 0, 9); }));
}

// The demo's chime on the channels, by the values worked out by hand from
// its notes: each tone's rate n = 2048 - 131072 / f (65536 / f for the
// wave channel) for f = 111860 / divisor, its volume 15 - attenuation;
// white noise at 111860 / 16 Hz as the noise channel's nearest, 524288 /
// (10 * 2^3); periodic noise at the third tone's 111860 / 854 Hz shifted
// 127/15 times as fast, 524288 / (14 * 2^5), on the 7-bit sequence.
TEST(PreviewSounds, EachVoicePlaysOnItsChannelAtItsPitchAndVolume) {
    SKIP_WITHOUT_PREVIEW();
    DemoFolders demo;
    Session session(BuildPreviewImage(demo.specs));
    session.waitForFirstPage();
    screens::OpenSound(session, 0, 2);
    session.emulator().holdKeys(screens::KEY_A);
    int frame = 0;
    for (; frame < 60 && !screens::ReadSoundRegisters(session.emulator()).masterOn; ++frame) {
        session.runFrame();
        session.emulator().holdKeys(0);
    }
    ASSERT_LT(frame, 60) << "A did not start the sound";
    session.idle(2);
    screens::ChannelRegisters first = screens::ReadChannelRegisters(session.emulator());
    EXPECT_EQ(0xD080, first.square1Envelope) << "C5 at attenuation 2: volume 13, half duty";
    EXPECT_EQ(2048 - 251, first.square1Rate & 0x7FF);
    EXPECT_EQ(0x9080, first.square2Envelope) << "C4 at attenuation 6";
    EXPECT_EQ(2048 - 500, first.square2Rate & 0x7FF);
    EXPECT_EQ(0x8000, first.waveVolume) << "C3 at attenuation 4: volume 11 of 15, the wave channel's 75%";
    EXPECT_EQ(2048 - 500, first.waveRate & 0x7FF);
    EXPECT_EQ(0xC000, first.noiseEnvelope & 0xF000) << "white noise at attenuation 3";
    EXPECT_EQ(0x35, first.noiseClock & 0xFF);
    EXPECT_EQ(0x0F, screens::ReadSoundRegisters(session.emulator()).channelsOn);
    session.idle(33);  // into the periodic noise, ticks 30 to 40
    screens::ChannelRegisters periodic = screens::ReadChannelRegisters(session.emulator());
    EXPECT_EQ(0xA000, periodic.noiseEnvelope & 0xF000);
    EXPECT_EQ(0x5F, periodic.noiseClock & 0xFF);
    EXPECT_EQ(0xD080, periodic.square1Envelope) << "E5, still at attenuation 2";
    EXPECT_EQ(2048 - 199, periodic.square1Rate & 0x7FF) << "E5: 131072 * 170 / 111860";
}

// Sounds the reader finds damaged are marked and never hang the program:
// one shorter than its voices' offsets does not play, one whose voice runs
// past its record plays up to there; one with no notes ends at once, and a
// long one plays on to its end.
TEST(PreviewSounds, DamagedSoundsAreMarkedAndNeverHang) {
    SKIP_WITHOUT_PREVIEW();
    testsupport::TempDir dir;
    gamewriter::Game game = gamewriter::DemoVersion2Game();
    // 30 seconds of one tone on the first voice, the others empty.
    gamewriter::Bytes tone = {8, 0, 13, 0, 13, 0, 13, 0, 0x08, 0x07, 0x0D, 0x84, 0x93, 0xFF, 0xFF};
    // The second voice's note is cut by the record's end.
    gamewriter::Bytes cut = {8, 0, 15, 0, 13, 0, 13, 0, 0x1E, 0x00, 0x0D, 0x84, 0x93, 0xFF, 0xFF, 0x1E, 0x00, 0x0D};
    game.resources.push_back({SOUND, 7, gamewriter::Bytes{8, 0, 0}, 0, gamewriter::Storage::Plain});
    game.resources.push_back({SOUND, 9, cut, 0, gamewriter::Storage::Plain});
    game.resources.push_back({SOUND, 10, gamewriter::Bytes{8, 0, 8, 0, 8, 0, 8, 0, 0xFF, 0xFF}, 0, gamewriter::Storage::Plain});
    game.resources.push_back({SOUND, 200, tone, 1, gamewriter::Storage::Plain});
    gamewriter::WriteGameFolder(game, dir.path() / "sounds");
    std::vector<GameSpec> specs{GameSpec{ProfileAt(1), "", "Sounds", (dir.path() / "sounds").string() + kPathSeparator}};
    FolderGame folder = ReadFolderGame(specs[0], BundledVocabulary());
    ASSERT_EQ((std::vector<int>{0, 1, 2, 7, 9, 10, 200}), folder.sounds);
    Session session(BuildPreviewImage(specs));
    session.waitForFirstPage();
    CheckSounds(session, 0, folder, SoundPlays::kEvery);
    screens::OpenSound(session, 0, 9);
    EXPECT_TRUE(ScreenHasLine(session.screen(), "Voice 2 runs past its record at 15"));
    screens::OpenSound(session, 0, 7);
    EXPECT_TRUE(ScreenHasLine(session.screen(), "Shorter than its voices' offsets"));
}

// A full table: the menu scrolls through all sixteen names, each game's
// page has its own counts, and every page of the last game, the farthest
// into the image, shows it right.
TEST(PreviewSixteenGames, ListsEveryGameAndReachesTheLast) {
    SKIP_WITHOUT_PREVIEW();
    testsupport::TempDir dir;
    std::vector<GameSpec> specs;
    for (int i = 0; i < 16; ++i) {
        bool v3 = i % 2 == 1;
        gamewriter::Game game = v3 ? gamewriter::DemoVersion3Game() : gamewriter::DemoVersion2Game();
        // Games of different sizes, so that no two blocks are alike.
        game.objects.resize(1 + i % 5);
        std::string folder = (dir.path() / ("game" + std::to_string(i))).string();
        gamewriter::WriteGameFolder(game, folder);
        char name[40];  // room for any int: -Og does not know that i stays below 16
        std::snprintf(name, sizeof name, "Game %02d of sixteen %s", i + 1, v3 ? "(v3)" : "(v2)");
        specs.push_back(GameSpec{ProfileAt(v3 ? 4 : 1), v3 ? "DQ" : "", name, folder + kPathSeparator});
    }
    std::vector<FolderGame> games = ReadFolders(specs);
    Session session(BuildPreviewImage(specs));
    session.waitForFirstPage();
    std::vector<std::string> names;
    for (const GameSpec& spec : specs) names.push_back(spec.name);
    CheckMenu(session, names);
    for (int index : {0, 7, 14, 15}) {
        SCOPED_TRACE(specs[index].name);
        CheckGamePage(session, index, games[index]);
        CheckObjects(session, index, games[index]);
    }
    CheckPictures(session, 15, games[15], nullptr);
    CheckWords(session, 15, games[15]);
    CheckSounds(session, 15, games[15], SoundPlays::kEvery);
    CheckViews(session, 15, games[15], nullptr);
}

// Views of every shape the page handles: a walker whose second loop mirrors
// the first (animated with A), a description longer than its two lines
// (shown whole with Select), a cel larger than the cel area (squeezed), a
// view with no loops and one whose record ends inside a cel's rows; and a
// game with no views at all.
TEST(PreviewViews, AnimatesShowsWholeTextsSqueezesAndTellsDamage) {
    SKIP_WITHOUT_PREVIEW();
    testsupport::TempDir dir;
    gamewriter::Game game = gamewriter::DemoVersion2Game();
    const std::string text =
        "A long description, as the inventory of a game shows it: it goes on past the two lines that the page "
        "gives it under the cel, so that only Select shows the whole of it.";
    std::vector<std::string> large;
    for (int y = 0; y < 150; ++y) {
        std::string row;
        for (int x = 0; x < 150; ++x) row.push_back("0123456789abcdef"[(x / 10 + y / 10) % 16]);
        large.push_back(row);
    }
    gamewriter::Bytes cut = gamewriter::ViewBuilder().loop({{0, {"1234", "5678", "9abc"}}}).build();
    cut.resize(cut.size() - 4);
    game.resources.push_back({VIEW, 2, gamewriter::ViewBuilder().loop({{0, {"1"}}}).description(text).build(), 0,
                              gamewriter::Storage::Plain});
    game.resources.push_back({VIEW, 3, gamewriter::ViewBuilder().loop({{3, large}}).build(), 0,
                              gamewriter::Storage::Plain});
    game.resources.push_back({VIEW, 4, gamewriter::ViewBuilder().build(), 0, gamewriter::Storage::Plain});
    game.resources.push_back({VIEW, 5, cut, 1, gamewriter::Storage::Plain});
    gamewriter::WriteGameFolder(game, dir.path() / "views");
    std::erase_if(game.resources, [](const gamewriter::Resource& resource) { return resource.kind == VIEW; });
    gamewriter::WriteGameFolder(game, dir.path() / "none");
    std::vector<GameSpec> specs{GameSpec{ProfileAt(1), "", "Views", (dir.path() / "views").string() + kPathSeparator},
                                GameSpec{ProfileAt(1), "", "No views", (dir.path() / "none").string() + kPathSeparator}};
    FolderGame folder = ReadFolderGame(specs[0], BundledVocabulary());
    ASSERT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), folder.views);
    Session session(BuildPreviewImage(specs));
    session.waitForFirstPage();
    CheckViews(session, 1, ReadFolderGame(specs[1], BundledVocabulary()), nullptr);
    CheckViews(session, 0, folder, nullptr);
    EXPECT_TRUE(ScreenHasLine(session.screen(), "View 0  loop 0 of 2  cel 0 of 2"));

    // A: the walker's cels follow each other every few frames, round the loop.
    screens::OpenView(session, 0, 0);
    const std::vector<std::uint8_t> walker = folder.viewRecord(0);
    session.press(screens::KEY_DOWN);  // the mirrored loop
    session.press(screens::KEY_A);
    ASSERT_TRUE(session.probe().sub & kViewAnimating);
    std::vector<int> seen;
    for (int frame = 0; frame < 8 * ZEMRA_VIEW_ANIMATION_FRAMES; ++frame) {
        session.runFrame();
        const ZemraProbe probe = session.probe();
        if (probe.busy) continue;
        const int cel = static_cast<int>(probe.sub >> kViewCelShift & 0xFF);
        if (seen.empty() || seen.back() != cel) {
            seen.push_back(cel);
            session.runFrame();  // the frame that shows the whole page
            ExpectCelShown(session, 0, walker, 1, cel, "animated cel " + std::to_string(cel));
        }
    }
    EXPECT_GE(seen.size(), 6u) << "the cels did not step every " << ZEMRA_VIEW_ANIMATION_FRAMES << " frames";
    for (std::size_t k = 1; k < seen.size(); ++k) EXPECT_EQ((seen[k - 1] + 1) % 2, seen[k]);
    // The page the press waits for may be a step of the animation drawn
    // before the program took the key: the frames of one step settle it.
    session.press(screens::KEY_A);
    session.idle(ZEMRA_VIEW_ANIMATION_FRAMES);
    const std::uint32_t stopped = session.probe().sub;
    EXPECT_FALSE(stopped & kViewAnimating);
    session.idle(3 * ZEMRA_VIEW_ANIMATION_FRAMES);
    EXPECT_EQ(stopped, session.probe().sub) << "the cels went on after A stopped them";

    // Select: the whole description in place of the cel, and back.
    screens::OpenView(session, 0, 2);
    const std::vector<std::uint8_t> described = folder.viewRecord(2);
    session.press(screens::KEY_SELECT);
    ASSERT_TRUE(session.probe().sub & kViewWholeText);
    ExpectCelShown(session, 2, described, 0, 0, "with its whole text");
    const std::vector<std::string> lines = DescriptionLines(described, 11);
    ASSERT_GT(lines.size(), 2u);
    for (std::size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(AsRead(lines[k]), ReadTextLine(session.screen(), 3 + static_cast<int>(k)));
    session.press(screens::KEY_SELECT);
    ExpectCelShown(session, 2, described, 0, 0, "after Select twice");
    EXPECT_EQ(AsRead(DescriptionLines(described, 2).back()), ReadTextLine(session.screen(), 13));
    EXPECT_NE(std::string::npos, DescriptionLines(described, 2).back().find('\x85'));

    screens::OpenView(session, 0, 5);
    EXPECT_TRUE(session.probe().sub & kViewDamaged);
    EXPECT_TRUE(ScreenHasLine(session.screen(), "a cel's rows run past the record"));
}

// The menu starts on the game opened last, kept in the cartridge's SRAM:
// a second power-on with the first's save memory starts there, and save
// memory that holds no game of this image starts at game 1.
TEST(PreviewLastGame, TheMenuStartsOnTheGameOpenedLast) {
    SKIP_WITHOUT_PREVIEW();
    DemoFolders demo;
    const std::vector<std::uint8_t> image = BuildPreviewImage(demo.specs);
    auto firstItem = [](const std::vector<std::uint8_t>& boot, const std::vector<std::uint8_t>& save) {
        Session session(boot, save);
        ZemraProbe probe = session.waitForFirstPage();
        EXPECT_EQ(static_cast<std::uint32_t>(kPageMenu), probe.page) << screens::DescribeProbe(probe);
        return probe.item;
    };
    std::vector<std::uint8_t> kept;
    {
        Session session(image);
        EXPECT_EQ(0u, session.waitForFirstPage().item);  // a cartridge never written
        screens::OpenGame(session, 1);
        kept = session.emulator().saveData();
    }
    ASSERT_GE(kept.size(), static_cast<std::size_t>(ZEMRA_LAST_GAME_SIZE));
    EXPECT_EQ(1u, firstItem(image, kept));
    {
        // Opened again: the latest game is the one kept.
        Session session(image, kept);
        session.waitForFirstPage();
        screens::OpenGame(session, 0);
        EXPECT_EQ(0u, firstItem(image, session.emulator().saveData()));
    }
    // The same games in another order make another image.
    EXPECT_EQ(0u, firstItem(BuildPreviewImage({demo.specs[1], demo.specs[0]}), kept));
    struct Damage {
        const char* what;
        int offset;
        std::uint8_t value;
    };
    const Damage damages[] = {
        {"signature", 0, 'X'},
        {"image identity", ZEMRA_LAST_GAME_IMAGE + 2, static_cast<std::uint8_t>(kept[ZEMRA_LAST_GAME_IMAGE + 2] ^ 1)},
        {"check byte", ZEMRA_LAST_GAME_CHECK, 0xFF},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::vector<std::uint8_t> save = kept;
        save[damage.offset] = damage.value;
        EXPECT_EQ(0u, firstItem(image, save));
    }
    // An index beyond the image's games, however well it is checked.
    std::vector<std::uint8_t> beyond = kept;
    beyond[ZEMRA_LAST_GAME_INDEX] = 2;
    beyond[ZEMRA_LAST_GAME_CHECK] = static_cast<std::uint8_t>(~2);
    EXPECT_EQ(0u, firstItem(image, beyond));
}

// Every character of Windows-1252 the image may hold, in a display name and
// in object names, reads back from the screen as itself (the five undefined
// bytes as their one marked glyph); texts too long for their place end with
// a mark, and the selected one scrolls through its place to its end.
TEST(PreviewText, ShowsEveryCharacterAndMarksAndScrollsWhatGoesOn) {
    SKIP_WITHOUT_PREVIEW();
    testsupport::TempDir dir;
    gamewriter::Game game = gamewriter::DemoVersion2Game();
    std::string all;
    for (int c = 0x20; c <= 0xFF; ++c)
        if (c != 0x7F) all.push_back(static_cast<char>(c));
    game.objects.clear();
    for (std::size_t at = 0; at < all.size(); at += kObjectNameColumns)
        game.objects.push_back({all.substr(at, kObjectNameColumns), static_cast<std::uint8_t>(at / 10)});
    const std::string lamp = "a lamp of brass, dented, that once lit the way";
    const std::string longWord = "roger wilco and the sarien encounter";
    game.objects.push_back({lamp, 7});
    game.objects.push_back({"exactly twenty-six letters", 8});
    game.words.push_back({longWord, 301});
    game.words.push_back({"rope", 302});
    gamewriter::WriteGameFolder(game, dir.path() / "text");
    const std::string name = "\x8C" "uvre \x93\x8A\x9E\x94 \x96 \x80" "5 \xA9\x99 \x9F\x85\xC5\xE5";
    std::vector<GameSpec> specs{GameSpec{ProfileAt(1), "", name, (dir.path() / "text").string() + kPathSeparator}};
    FolderGame folder = ReadFolderGame(specs[0], BundledVocabulary());
    Session session(BuildPreviewImage(specs));
    session.waitForFirstPage();
    CheckMenu(session, {name});
    EXPECT_EQ(name, AsRead(name)) << "a character of the name shares its glyph";
    // Every character apart from the undefined ones has a glyph of its own.
    std::string read = AsRead(all);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const unsigned c = static_cast<unsigned char>(all[i]);
        const bool undefined = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
        const bool shared = c == 0xA0 || c == 0xAD;  // no-break space, soft hyphen
        if (!undefined && !shared) {
            EXPECT_EQ(all[i], read[i]) << "character 0x" << std::hex << c;
        } else if (undefined) {
            EXPECT_EQ('\x81', read[i]) << "character 0x" << std::hex << c;
        }
    }
    int scrolled = 0;
    CheckObjects(session, 0, folder, &scrolled);
    MarksShown marks;
    marks.scrolled = &scrolled;
    CheckWords(session, 0, folder, &marks);
    // The lamp's name and the long word scroll through every window.
    EXPECT_EQ(static_cast<int>(lamp.size() - kObjectNameColumns + 1 + longWord.size() - kWordTextColumns + 1),
              scrolled);
}

// Little-endian words of an image, read and written at file offsets.
std::uint32_t WordAt(const std::vector<std::uint8_t>& image, std::size_t at) {
    return image.at(at) | (image.at(at + 1) << 8) | (image.at(at + 2) << 16) |
           (static_cast<std::uint32_t>(image.at(at + 3)) << 24);
}
void SetWordAt(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) image.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

constexpr std::size_t kHeader = kHeaderOffset, kTable = kHeaderOffset + kHeaderSize, kEntrySize = kGameTableEntrySize;
// The offset in a table entry of a section's address.
constexpr std::size_t AddressAt(Section section) { return kEntryAddressesOffset + 4 * static_cast<std::size_t>(section); }
std::size_t OffsetOf(std::uint32_t address) { return address - kCartridgeBase; }

constexpr std::uint32_t kHeaderFault = imagecheck::kNoGame;

struct Damage {
    const char* name;
    void (*apply)(std::vector<std::uint8_t>& image);
    // kPageNoData or kPageError at power-on, or kPageGameError: the menu,
    // with game `game` marked damaged and opening on its fault's page.
    std::uint32_t page;
    std::uint32_t fault;
    std::uint32_t game;  // the game the fault is in, from 0; kHeaderFault for the header and table
    // A cut inside the packed records may be found by the records' walk
    // first, before the block's end is reached: that fault is as right.
    std::uint32_t alsoRight = kFaultNone;
};

const Damage kDamages[] = {
    {"signature", [](std::vector<std::uint8_t>& image) { image[kHeader] ^= 0x20; }, kPageNoData, kFaultNone,
     kHeaderFault},
    {"no_header", [](std::vector<std::uint8_t>& image) { image.resize(kHeader); }, kPageNoData, kFaultNone,
     kHeaderFault},
    {"game_count", [](std::vector<std::uint8_t>& image) { image[kHeader + kSignatureField] = 17; }, kPageError, kFaultGameCount,
     kHeaderFault},
    {"entry_magic", [](std::vector<std::uint8_t>& image) { image[kTable + kEntrySize] = 'X'; }, kPageError,
     kFaultEntryMagic, 1},
    {"directory_out_of_range",
     [](std::vector<std::uint8_t>& image) { SetWordAt(image, kTable + AddressAt(kPictureDir), kCartridgeEnd); }, kPageError,
     kFaultAddressRange, 0},
    {"directory_unaligned",
     [](std::vector<std::uint8_t>& image) {
         SetWordAt(image, kTable + AddressAt(kPictureDir), WordAt(image, kTable + AddressAt(kPictureDir)) + 2);
     },
     kPageError, kFaultAlignment, 0},
    {"picture_past_the_end",
     [](std::vector<std::uint8_t>& image) {
         std::size_t table = OffsetOf(WordAt(image, kTable + AddressAt(kPictureDir)));
         SetWordAt(image, table + 4, kCartridgeBase + static_cast<std::uint32_t>(image.size()) + 0x100);
     },
     kPageGameError, kFaultResource, 0},
    {"word_list_unaligned",
     [](std::vector<std::uint8_t>& image) {
         SetWordAt(image, kTable + kEntrySize + AddressAt(kWordList),
                   WordAt(image, kTable + kEntrySize + AddressAt(kWordList)) + 1);
     },
     kPageError, kFaultAlignment, 1},
    {"cut_off_in_the_records",
     [](std::vector<std::uint8_t>& image) {
         std::size_t second = OffsetOf(WordAt(image, kTable + kEntrySize + AddressAt(kBlockBase)));
         image.resize(second + (image.size() - second) / 4);
     },
     kPageGameError, kFaultResource, 1},
    // mGBA reads zeros past an image whose size is no power of two, as a
    // flash cartridge does: a cut inside the word list reads zeros where
    // records stand.
    {"cut_off_in_the_words",
     [](std::vector<std::uint8_t>& image) {
         image.resize(OffsetOf(WordAt(image, kTable + kEntrySize + AddressAt(kWordList))) + 40);
     },
     kPageGameError, kFaultWordList, 1, kFaultLetterIndex},
};

class PreviewDamagedImage : public testing::TestWithParam<Damage> {};

void ExpectFault(const screens::ForeseenFault& foreseen, const ZemraProbe& probe) {
    EXPECT_EQ(foreseen.fault, probe.errorCode) << screens::DescribeProbe(probe);
    EXPECT_EQ(foreseen.address, probe.errorAddress) << screens::DescribeProbe(probe);
    EXPECT_EQ(foreseen.game, probe.errorGame) << screens::DescribeProbe(probe);
}

// The page the program shows first is the one the host's run of the shared
// image checks foresees, fault, field and game alike; so are the games it
// marks damaged on the menu, and the fault each of them opens on.
void ExpectForeseenPages(const std::vector<std::uint8_t>& image) {
    screens::StartPage foreseen = screens::ExpectStartPage(image);
    Session session(image);
    ZemraProbe first = session.waitForFirstPage();
    ASSERT_EQ(foreseen.page, first.page) << screens::DescribeProbe(first);
    if (first.page == kPageError) ExpectFault(foreseen.error, first);
    if (first.page != kPageMenu) return;
    EXPECT_EQ(foreseen.damagedGames, first.damagedGames);
    for (std::size_t game = 0; game < foreseen.gameFaults.size(); ++game) {
        if (!((foreseen.damagedGames >> game) & 1)) continue;
        screens::OpenGame(session, static_cast<int>(game));
        ExpectFault(foreseen.gameFaults[game], session.probe());
    }
}

bool IsRightFault(const Damage& damage, std::uint32_t code) {
    return code == damage.fault || (damage.alsoRight != kFaultNone && code == damage.alsoRight);
}

// A damaged header or table brings the program to its page at once, and it
// stays there whatever is pressed, the program running only where a program
// belongs (the session checks the program counter after every frame).
void ExpectEndPage(Session& session, const ZemraProbe& first) {
    const Damage& damage = testing::TestWithParam<Damage>::GetParam();
    if (damage.page == kPageError) {
        EXPECT_TRUE(IsRightFault(damage, first.errorCode)) << screens::DescribeProbe(first);
        EXPECT_EQ(damage.game, first.errorGame) << screens::DescribeProbe(first);
        EXPECT_TRUE(ScreenHasLine(session.screen(), "The image is damaged."));
        // The game's line goes on with its name.
        std::string where = damage.game == kHeaderFault
                                ? std::string("In the header or game table")
                                : "In game " + std::to_string(damage.game + 1) + " of the table";
        EXPECT_TRUE(ScreenHasLine(session.screen(), where, 0, static_cast<int>(where.size())));
        EXPECT_TRUE(ScreenHasWholeWords(session.screen(), screens::ErrorText(first)));
        char at[16];
        std::snprintf(at, sizeof at, "At 0x%08X", first.errorAddress);
        EXPECT_TRUE(ScreenHasLine(session.screen(), at));
    } else {
        EXPECT_TRUE(ScreenHasLine(session.screen(), "This image holds no game data."));
    }
    for (std::uint32_t key : {screens::KEY_A, screens::KEY_DOWN, screens::KEY_R, screens::KEY_L, screens::KEY_B,
                              screens::KEY_START, screens::KEY_A})
        EXPECT_FALSE(session.tryPress(key, 20)) << "the end page acted on a key";
    session.idle(60);
    EXPECT_EQ(first.page, session.probe().page);
}

// A damaged block leaves the image browsable: the menu marks the game, A
// opens its fault's page, B goes back, and the other game opens as before.
void ExpectDamagedGame(Session& session, const ZemraProbe& first, const DemoFolders& demo) {
    const Damage& damage = testing::TestWithParam<Damage>::GetParam();
    ASSERT_EQ(static_cast<std::uint32_t>(kPageMenu), first.page) << screens::DescribeProbe(first);
    EXPECT_EQ(1u << damage.game, first.damagedGames);
    EXPECT_EQ(static_cast<std::uint32_t>(kFaultNone), first.errorCode);
    const std::string name = demo.specs[damage.game].name;
    EXPECT_TRUE(ScreenHasLine(session.screen(), PadTo("  " + std::to_string(damage.game + 1) + " " + name, 31) +
                                                    "damaged"));
    screens::OpenGame(session, static_cast<int>(damage.game));
    ZemraProbe page = session.probe();
    ASSERT_EQ(static_cast<std::uint32_t>(kPageGameError), page.page) << screens::DescribeProbe(page);
    EXPECT_TRUE(IsRightFault(damage, page.errorCode)) << screens::DescribeProbe(page);
    EXPECT_EQ(damage.game, page.errorGame);
    EXPECT_EQ(damage.game, page.game);
    EXPECT_TRUE(ScreenHasLine(session.screen(), "Game " + std::to_string(damage.game + 1) + " is damaged."));
    EXPECT_TRUE(ScreenHasLine(session.screen(), name));
    EXPECT_TRUE(ScreenHasWholeWords(session.screen(), screens::ErrorText(page)));
    char at[16];
    std::snprintf(at, sizeof at, "At 0x%08X", page.errorAddress);
    EXPECT_TRUE(ScreenHasLine(session.screen(), at));
    for (std::uint32_t key : {screens::KEY_A, screens::KEY_DOWN, screens::KEY_R, screens::KEY_L})
        EXPECT_FALSE(session.tryPress(key, 20)) << "the fault page acted on a key";
    session.press(screens::KEY_B);
    EXPECT_EQ(static_cast<std::uint32_t>(kPageMenu), session.probe().page);
    EXPECT_EQ(damage.game, session.probe().item);
    const int other = 1 - static_cast<int>(damage.game);
    screens::OpenGame(session, other);
    EXPECT_EQ(static_cast<std::uint32_t>(kPageGame), session.probe().page);
    EXPECT_EQ(AsRead(demo.specs[other].name), ReadTextAt(session.screen(), 0, 0, 25));
}

TEST_P(PreviewDamagedImage, ShowsItsFaultWhereItLies) {
    SKIP_WITHOUT_PREVIEW();
    DemoFolders demo;
    std::vector<std::uint8_t> image = BuildPreviewImage(demo.specs);
    GetParam().apply(image);
    Session session(image);
    ZemraProbe first = session.waitForFirstPage();
    if (GetParam().page == kPageGameError) {
        ExpectDamagedGame(session, first, demo);
    } else {
        EXPECT_EQ(GetParam().page, first.page) << screens::DescribeProbe(first);
        ExpectEndPage(session, first);
    }
    ExpectForeseenPages(image);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewDamagedImage, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Bytes changed at random in the header, the table and the blocks, and cuts
// at random: wherever the damage falls, the program's checks on the console
// and the host's agree on what it shows.
TEST(PreviewRandomDamage, TheProgramAndTheHostChecksAgree) {
    SKIP_WITHOUT_PREVIEW();
    DemoFolders demo;
    const std::vector<std::uint8_t> intact = BuildPreviewImage(demo.specs);
    std::mt19937 random(20261220);
    const std::size_t games = intact.size() - kHeader;
    // Most of all changes fall on the header and the table, where every
    // field is an address or a count.
    for (int round = 0; round < 60; ++round) {
        std::vector<std::uint8_t> image = intact;
        const std::size_t span = round % 2 ? games : kEntrySize * 2 + kHeaderSize;
        const std::size_t at = kHeader + random() % span;
        image[at] = static_cast<std::uint8_t>(random());
        if (round % 6 == 5) image.resize(kHeader + random() % games);
        SCOPED_TRACE("byte " + std::to_string(at) + (image.size() < intact.size() ? ", cut to " + std::to_string(image.size()) : ""));
        ExpectForeseenPages(image);
    }
}

}  // namespace
}  // namespace zemra::screenstest
