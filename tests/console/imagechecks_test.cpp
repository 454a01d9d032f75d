// The preview program on images damaged on purpose: each damage must bring
// it to its error page (or the no-data page) naming the fault and the
// address of the field at fault, with the program counter staying in the
// program's memory throughout (the session checks it after every frame). A
// damage in one game's block gives that game's error page, opened from the
// menu; one in the header or table, the image's at power-on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "console/probe.h"
#include "previewsupport.h"
#include "screens/navigator.h"
#include "screens/probe.h"
#include "screens/screentext.h"
#include "screens/session.h"

namespace zemra::previewtest {
namespace {

using clitest::AddressField;
using clitest::LE32At;
using clitest::OffsetOf;
using clitest::PutLE32At;

constexpr std::uint32_t kCartridge = 0x08000000;
constexpr std::size_t kEntry = 0x20020;  // file offset of the first table entry
enum Field {
    BLOCK_BASE,
    LOGIC_DIR,
    PICTURE_DIR,
    OBJECT_NAMES = 5,
    OBJECT_NAME_PTRS,
    WORD_LIST = 8,
    LETTER_INDEX,
    WORD_BITMAPS,
    WORD_BITMAP_PTRS
};

std::uint32_t FieldValue(const Bytes& image, int game, Field field) { return LE32At(image, AddressField(game, field)); }
std::uint32_t FieldAddress(int game, Field field) { return kCartridge + AddressField(game, field); }

// A version 2 game and a version 3 game, built once for all the cases.
const Bytes& IntactImage() {
    static const Bytes image = [] {
        testsupport::TempDir dir;
        return BuildPreviewImage(dir, {clitest::SmallVersion2Game(), clitest::SmallVersion3Game()});
    }();
    return image;
}

// The page the image shows at power-on, or, when the menu marks a game
// damaged, the page that opening the first such game shows.
ZemraProbe Boot(const Bytes& image, screens::Screen* screen = nullptr) {
    screens::Session session(image);
    ZemraProbe first = session.waitForFirstPage();
    session.idle(2);
    if (first.page == kPageMenu && first.damagedGames != 0) {
        int game = 0;
        while (!((first.damagedGames >> game) & 1)) ++game;
        screens::OpenGame(session, game);
        session.idle(1);
    }
    if (screen) *screen = session.screen();
    return session.probe();
}

// Whether the screen shows `text` whole and in whole words: its lines,
// joined by spaces, hold it.
bool ShowsInWholeWords(const screens::Screen& screen, const std::string& text) {
    std::string joined = screens::ReadScreenText(screen);
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    return joined.find(text) != std::string::npos;
}

struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
    std::uint32_t page;
    std::uint32_t fault;
    // The faulty field's console address, from the intact image.
    std::function<std::uint32_t(const Bytes&)> address;
    std::uint32_t game;  // index, or 0xFFFFFFFF for the header
};

std::function<std::uint32_t(const Bytes&)> At(std::uint32_t address) {
    return [address](const Bytes&) { return address; };
}

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"no signature", [](Bytes& b) { b[0x20000] = 'X'; }, kPageNoData, kFaultNone, At(0), 0},
        {"cut inside the header", [](Bytes& b) { b.resize(0x20010); }, kPageNoData, kFaultNone, At(0), 0},
        {"game count 0", [](Bytes& b) { b[0x20018] = 0; }, kPageError, kFaultGameCount, At(0x08020018), 0xFFFFFFFF},
        {"game count 17", [](Bytes& b) { b[0x20018] = 17; }, kPageError, kFaultGameCount, At(0x08020018), 0xFFFFFFFF},
        {"second entry never filled", [](Bytes& b) { std::fill(b.begin() + kEntry + 80, b.begin() + kEntry + 160, 0); },
         kPageError, kFaultEntryMagic, At(kCartridge + kEntry + 80), 1},
        {"reserved header byte set", [](Bytes& b) { b[0x2001F] = 1; }, kPageError, kFaultHeader, At(0x0802001F),
         0xFFFFFFFF},
        {"bytes after the display name's zero", [](Bytes& b) { b[kEntry + 6 + 20] = 'x'; }, kPageError, kFaultName,
         At(kCartridge + kEntry + 6 + 20), 0},
        {"a version of no profile", [](Bytes& b) { b[kEntry + 4] = 0x18; }, kPageError, kFaultVersion,
         At(kCartridge + kEntry + 3), 0},
        {"display name without its zero",
         [](Bytes& b) { std::fill(b.begin() + kEntry + 6, b.begin() + kEntry + 32, 'N'); }, kPageError, kFaultName,
         At(kCartridge + kEntry + 6), 0},
        {"logicDir outside the cartridge", [](Bytes& b) { PutLE32At(b, AddressField(0, LOGIC_DIR), 0x0A000000); },
         kPageError, kFaultAddressRange, At(FieldAddress(0, LOGIC_DIR)), 0},
        {"logicDir below the cartridge", [](Bytes& b) { PutLE32At(b, AddressField(0, LOGIC_DIR), 0x03000000); },
         kPageError, kFaultAddressRange, At(FieldAddress(0, LOGIC_DIR)), 0},
        {"logicDir not a multiple of 4",
         [](Bytes& b) { PutLE32At(b, AddressField(0, LOGIC_DIR), FieldValue(b, 0, LOGIC_DIR) + 2); }, kPageError,
         kFaultAlignment, At(FieldAddress(0, LOGIC_DIR)), 0},
        {"pictureDir not 1024 bytes after logicDir",
         [](Bytes& b) { PutLE32At(b, AddressField(0, PICTURE_DIR), FieldValue(b, 0, PICTURE_DIR) + 4); }, kPageError,
         kFaultSectionOrder, At(FieldAddress(0, PICTURE_DIR)), 0},
        {"second block not where the first ends",
         [](Bytes& b) { PutLE32At(b, AddressField(1, BLOCK_BASE), FieldValue(b, 1, BLOCK_BASE) + 4); }, kPageError,
         kFaultSectionOrder, At(FieldAddress(1, BLOCK_BASE)), 1},
        {"picture entry pointing into the game table",
         [](Bytes& b) { PutLE32At(b, OffsetOf(FieldValue(b, 0, PICTURE_DIR)), 0x08020020); }, kPageGameError,
         kFaultResource, [](const Bytes& b) { return FieldValue(b, 0, PICTURE_DIR); }, 0},
        {"picture record without its 0x34 0x12",
         [](Bytes& b) { b[OffsetOf(LE32At(b, OffsetOf(FieldValue(b, 0, PICTURE_DIR))))] = 0; }, kPageGameError,
         kFaultResource, [](const Bytes& b) { return FieldValue(b, 0, PICTURE_DIR); }, 0},
        {"picture record longer than the resources",
         [](Bytes& b) { b[OffsetOf(LE32At(b, OffsetOf(FieldValue(b, 0, PICTURE_DIR)))) + 4] = 0x40; }, kPageGameError,
         kFaultResource, [](const Bytes& b) { return FieldValue(b, 0, PICTURE_DIR); }, 0},
        {"object name running out of the names",
         [](Bytes& b) {
             const std::uint32_t last = FieldValue(b, 0, OBJECT_NAME_PTRS) - 1;
             b[OffsetOf(last)] = 'x';
         },
         kPageGameError, kFaultObjects, [](const Bytes& b) { return FieldValue(b, 0, OBJECT_NAME_PTRS) + 4; }, 0},
        {"word record length past its section", [](Bytes& b) { b[OffsetOf(FieldValue(b, 0, WORD_LIST))] = 0xFF; },
         kPageGameError, kFaultWordList, [](const Bytes& b) { return FieldValue(b, 0, WORD_LIST); }, 0},
        {"letter index entry of a off by one",
         [](Bytes& b) {
             const std::size_t entry = OffsetOf(FieldValue(b, 0, LETTER_INDEX));
             PutLE32At(b, entry, LE32At(b, entry) + 1);
         },
         kPageGameError, kFaultLetterIndex, [](const Bytes& b) { return FieldValue(b, 0, LETTER_INDEX); }, 0},
        {"letter index entry for a letter without words",
         [](Bytes& b) { PutLE32At(b, OffsetOf(FieldValue(b, 0, LETTER_INDEX)) + 4 * 25, FieldValue(b, 0, WORD_LIST)); },
         kPageGameError, kFaultLetterIndex, [](const Bytes& b) { return FieldValue(b, 0, LETTER_INDEX) + 4 * 25; }, 0},
        {"usage map pointer moved by one",
         [](Bytes& b) {
             const std::size_t table = OffsetOf(FieldValue(b, 0, WORD_BITMAP_PTRS));
             PutLE32At(b, table, LE32At(b, table) + 1);  // logic 0 has a map
         },
         kPageGameError, kFaultBitmaps, [](const Bytes& b) { return FieldValue(b, 0, WORD_BITMAP_PTRS); }, 0},
    };
    return damages;
}

TEST(PreviewImageChecks, AnIntactImageOpensOnTheMenu) {
    SKIP_WITHOUT_PREVIEW();
    ASSERT_FALSE(IntactImage().empty());
    ZemraProbe probe = Boot(IntactImage());
    EXPECT_EQ(static_cast<std::uint32_t>(kPageMenu), probe.page) << screens::DescribeProbe(probe);
    EXPECT_EQ(static_cast<std::uint32_t>(kFaultNone), probe.errorCode);
}

TEST(PreviewImageChecks, EachDamageReachesItsPageNamingTheField) {
    SKIP_WITHOUT_PREVIEW();
    ASSERT_FALSE(IntactImage().empty());
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.what);
        Bytes image = IntactImage();
        damage.apply(image);
        screens::Screen screen;
        ZemraProbe probe = Boot(image, &screen);
        EXPECT_EQ(damage.page, probe.page) << screens::DescribeProbe(probe);
        if (damage.page == kPageNoData) continue;
        EXPECT_FALSE(screens::ErrorText(probe).empty());
        EXPECT_TRUE(ShowsInWholeWords(screen, screens::ErrorText(probe)))
            << "the error page does not show \"" << screens::ErrorText(probe) << "\" on\n"
            << screens::ReadScreenText(screen);
        EXPECT_EQ(damage.fault, probe.errorCode) << screens::DescribeProbe(probe);
        EXPECT_EQ(damage.address(IntactImage()), probe.errorAddress) << screens::DescribeProbe(probe);
        EXPECT_EQ(damage.game, probe.errorGame);
    }
}

// Two picture entries at one record, the other picture's record, of the
// same length, left without an entry: the lengths of the entries' records
// still fill the packed resources, and only the entries show the fault.
TEST(PreviewImageChecks, EntriesSharingARecordReachTheErrorPage) {
    SKIP_WITHOUT_PREVIEW();
    gamewriter::Game game = clitest::SmallVersion2Game();
    game.resources.push_back({PICTURE, 1, Bytes{0xF0, 0x02, 0xFF}, 0, gamewriter::Storage::Plain});
    testsupport::TempDir dir;
    Bytes image = BuildPreviewImage(dir, {game});
    ASSERT_EQ(static_cast<std::uint32_t>(kPageMenu), Boot(image).page);
    const std::size_t pictures = OffsetOf(FieldValue(image, 0, PICTURE_DIR));
    PutLE32At(image, pictures + 4, LE32At(image, pictures));
    screens::Screen screen;
    ZemraProbe probe = Boot(image, &screen);
    EXPECT_EQ(static_cast<std::uint32_t>(kPageGameError), probe.page) << screens::DescribeProbe(probe);
    EXPECT_EQ(static_cast<std::uint32_t>(kFaultResource), probe.errorCode) << screens::DescribeProbe(probe);
    EXPECT_EQ(FieldValue(image, 0, PICTURE_DIR) + 4, probe.errorAddress);
    EXPECT_EQ(0u, probe.errorGame);
    EXPECT_EQ("pictureDir entry 1 shares the record of pictureDir 0", screens::ErrorText(probe));
    // Longer than a line: broken at a space.
    EXPECT_TRUE(ShowsInWholeWords(screen, screens::ErrorText(probe))) << screens::ReadScreenText(screen);
    EXPECT_EQ("pictureDir entry 1 shares the record of", screens::ReadTextLine(screen, 5));
}

TEST(PreviewImageChecks, TheProgramAloneHoldsNoGameData) {
    SKIP_WITHOUT_PREVIEW();
    EXPECT_EQ(static_cast<std::uint32_t>(kPageNoData), Boot(PreviewProgram()).page);
}

// A file cut anywhere inside the games reads zeros (or, at a power of two,
// open bus and mirrors) where data should be: every cut must reach an
// error page, the image's or a game's; a cut only through the zeros that
// end the last table may not. A cut inside the game table is named as
// such, not as the entry field its zeros break.
TEST(PreviewImageChecks, CutOffImagesReachTheErrorPage) {
    SKIP_WITHOUT_PREVIEW();
    const Bytes& intact = IntactImage();
    ASSERT_FALSE(intact.empty());
    const std::size_t secondBlock = OffsetOf(FieldValue(intact, 1, BLOCK_BASE));
    const std::size_t cuts[] = {kEntry + 40,
                                kEntry + 100,
                                secondBlock - 100,
                                secondBlock + 10,
                                OffsetOf(FieldValue(intact, 1, WORD_LIST)) + 3,
                                OffsetOf(FieldValue(intact, 1, WORD_BITMAPS)) + 1};
    for (std::size_t cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        Bytes image(intact.begin(), intact.begin() + static_cast<std::ptrdiff_t>(cut));
        ZemraProbe probe = Boot(image);
        EXPECT_TRUE(probe.page == kPageError || probe.page == kPageGameError) << screens::DescribeProbe(probe);
        if (cut >= kEntry + 2 * 80) continue;  // past the table of two games
        EXPECT_EQ(static_cast<std::uint32_t>(kFaultImageEnd), probe.errorCode) << screens::DescribeProbe(probe);
        EXPECT_EQ(0xFFFFFFFFu, probe.errorGame) << screens::DescribeProbe(probe);
        EXPECT_EQ("the image ends inside the game table", screens::ErrorText(probe));
        EXPECT_LE(probe.errorAddress, kCartridge + cut);  // where its zeros start
    }
}

// An image cut to exactly 256 KB: the cartridge then answers past its end
// with open bus and copies of its start, and the first section address past
// the cut is reported as lying past the image's end.
TEST(PreviewImageChecks, AnImageCutToAPowerOfTwoEndsThere) {
    SKIP_WITHOUT_PREVIEW();
    gamewriter::Game game = clitest::SmallVersion2Game();
    for (int view = 0; view < 3; ++view) {
        Bytes data(60000);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + view);
        game.resources.push_back({VIEW, view, data, 0, gamewriter::Storage::Plain});
    }
    testsupport::TempDir dir;
    Bytes image = BuildPreviewImage(dir, {game});
    ASSERT_GT(image.size(), 0x40000u);
    ASSERT_EQ(static_cast<std::uint32_t>(kPageMenu), Boot(image).page);
    image.resize(0x40000);
    ZemraProbe probe = Boot(image);
    EXPECT_EQ(static_cast<std::uint32_t>(kPageError), probe.page) << screens::DescribeProbe(probe);
    EXPECT_EQ(static_cast<std::uint32_t>(kFaultAddressRange), probe.errorCode) << screens::DescribeProbe(probe);
    EXPECT_EQ(FieldAddress(0, LOGIC_DIR), probe.errorAddress);
}

// One damaged game among good ones: the menu lists all three and marks only
// the damaged one, which opens on its fault's page; its neighbours, before
// and after it in the image, open and show their pictures and words.
TEST(PreviewImageChecks, ADamagedGameLeavesTheOthersBrowsable) {
    SKIP_WITHOUT_PREVIEW();
    testsupport::TempDir dir;
    const gamewriter::Game v2 = clitest::SmallVersion2Game();
    Bytes image = BuildPreviewImage(dir, {v2, clitest::SmallVersion3Game(), v2});
    ASSERT_FALSE(image.empty());
    const std::size_t letters = OffsetOf(FieldValue(image, 1, LETTER_INDEX));
    PutLE32At(image, letters, LE32At(image, letters) + 1);
    screens::Session session(image);
    ZemraProbe first = session.waitForFirstPage();
    ASSERT_EQ(static_cast<std::uint32_t>(kPageMenu), first.page) << screens::DescribeProbe(first);
    EXPECT_EQ(0b010u, first.damagedGames);
    for (int game = 0; game < 3; ++game) {
        const std::string line = screens::ReadTextLine(session.screen(), 2 + game);
        EXPECT_EQ(game == 1, line.find("damaged") != std::string::npos) << line;
        EXPECT_NE(std::string::npos, line.find("Game " + std::to_string(game + 1))) << line;
    }
    screens::OpenGame(session, 1);
    ZemraProbe fault = session.probe();
    ASSERT_EQ(static_cast<std::uint32_t>(kPageGameError), fault.page) << screens::DescribeProbe(fault);
    EXPECT_EQ(static_cast<std::uint32_t>(kFaultLetterIndex), fault.errorCode);
    EXPECT_EQ(FieldValue(image, 1, LETTER_INDEX), fault.errorAddress);
    EXPECT_EQ(1u, fault.errorGame);
    EXPECT_EQ("Game 2 is damaged.", screens::ReadTextLine(session.screen(), 2));
    for (int game : {0, 2}) {
        SCOPED_TRACE("game " + std::to_string(game + 1));
        screens::OpenChoice(session, game, screens::CHOICE_PICTURES);
        EXPECT_EQ(static_cast<std::uint32_t>(kPagePicture), session.probe().page);
        EXPECT_GE(static_cast<std::int32_t>(session.probe().item), 0);
        screens::OpenChoice(session, game, screens::CHOICE_WORDS);
        EXPECT_EQ(static_cast<std::uint32_t>(kPageWords), session.probe().page);
        EXPECT_EQ(0u, session.probe().item);  // apple
    }
}

}  // namespace
}  // namespace zemra::previewtest
