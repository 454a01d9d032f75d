// `zemra render` from a built image and from game folders, version 2 and
// version 3 (nibble-packed pictures, LZW-packed views), read back with libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "clisupport.h"
#include "cli/commands.h"
#include "cli/pngencode.h"
#include "cli/pngwrite.h"
#include "cli/viewsheet.h"
#include "picdraw/picdraw.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using clitest::Bytes;
using testsupport::TempDir;

// A blue screen with a red line from (10, 10) to (20, 10) on the visual
// screen and a cyan line along the bottom row on both screens.
const Bytes kBluePicture = {0xF0, 0x01, 0xF8, 0, 0, 0xF0, 0x04, 0xF6, 10, 10, 20, 10,
                            0xF2, 0x03, 0xF0, 0x03, 0xF6, 0, 167, 159, 167, 0xFF};
// A green screen with a black plot of the size 1 circle pen at (40, 40),
// whose shape differs between the interpreter generations.
const Bytes kGreenPicture = {0xF0, 0x02, 0xF8, 80, 80, 0xF0, 0x00, 0xF9, 0x01, 0xFA, 40, 40, 0xFF};

// Loop 0: a cel of 2 x 3 and one of 1 x 1 (transparent colour 15), loop 1
// the mirror of loop 0; a description.
gamewriter::Bytes TwoLoopView() {
    // Each string is one row of a cel and each hex digit one pixel, so "4f" is colour 4 followed
    // by 15, the transparent colour. ExpectTwoLoopSheet holds the same values written out by hand,
    // so the two must change together.
    return gamewriter::ViewBuilder()
        .loop({{15, {"4f", "12", "f3"}}, {15, {"e"}}})
        .mirrorOf(0)
        .description("A test view.")
        .build();
}

// Starts from the small game of the given version and swaps its pictures and views for the ones
// above: pictures 0 and 12 and view 3. The tests ask for these numbers, and the listing in
// WritesEveryPictureIntoAFolder depends on there being no others.
gamewriter::Game PictureGame(int major) {
    using namespace gamewriter;
    Game game = major == 3 ? clitest::SmallVersion3Game() : clitest::SmallVersion2Game();
    Storage storage = major == 3 ? Storage::Nibble : Storage::Plain;
    // This has to run before the additions below, or it would remove them too.
    std::erase_if(game.resources,
                  [](const Resource& resource) { return resource.kind == PICTURE || resource.kind == VIEW; });
    game.resources.push_back({PICTURE, 0, kGreenPicture, 0, storage});
    game.resources.push_back({PICTURE, 12, kBluePicture, 0, storage});
    // The view contents are the same in both versions and only the storage differs, so a single
    // expected sheet serves for both.
    game.resources.push_back({VIEW, 3, TwoLoopView(), 0, major == 3 ? Storage::Lzw : Storage::Plain});
    return game;
}

// What ReadPng found in a file. The other fields mean something only when read is true; after a
// failed read they may be empty or partly filled.
struct Png {
    bool read = false;
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> indices;  // one byte a pixel

    // Row by row from the top: in an image 320 wide, (20, 10) is index 10 * 320 + 20 = 3220. The
    // vector's checked at() throws when the index is past the end, so using an image that was not
    // read fails the test instead of reading stray memory.
    int at(int x, int y) const { return indices.at(static_cast<std::size_t>(y) * width + x); }
};

// Reads what libpng holds in the file; the rows are unpacked to a byte a pixel.
bool ReadPngInto(std::FILE* file, Png& png, std::vector<std::uint8_t>& pixels) {
    // With no error handlers given, libpng reports an error by jumping to the setjmp below.
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!reader) return false;
    png_infop info = png_create_info_struct(reader);
    // Every libpng error from here on comes back to this point with a nonzero value, and the
    // structures are freed here. A jump runs no destructors, so no object that owns memory may be
    // created in this function after this line; that is why the caller owns both png and pixels.
    if (!info || setjmp(png_jmpbuf(reader))) {
        png_destroy_read_struct(&reader, info ? &info : nullptr, nullptr);
        return false;
    }
    png_init_io(reader, file);
    png_read_info(reader, info);
    png.width = png_get_image_width(reader, info);
    png.height = png_get_image_height(reader, info);
    // Read before the unpacking is set up, so this is the depth stored in the file: 4 for a
    // picture, even though its pixels are handed over as whole bytes.
    png.bitDepth = png_get_bit_depth(reader, info);
    png.colourType = png_get_color_type(reader, info);
    png_colorp colours = nullptr;
    int count = 0;
    // The colours belong to libpng and go away with its structures, so they are copied. Without a
    // palette the vector stays empty, and the size checks in the tests fail.
    if (png_get_PLTE(reader, info, &colours, &count)) png.palette.assign(colours, colours + count);
    // Bounds the size before anything is allocated from it: at most 1024 * 1024 bytes. The jump
    // takes the same clean-up path as an error of libpng itself.
    if (png.width > 1024 || png.height > 1024) longjmp(png_jmpbuf(reader), 1);
    // Gives each pixel of less than 8 bits a byte of its own without scaling its value, so colour
    // 4 stays 4. It must be requested before png_read_update_info, which puts it into effect for
    // the rows.
    png_set_packing(reader);
    png_read_update_info(reader, info);
    // Each row gets width bytes, which fits images with one channel of at most 8 bits, such as the
    // palette images read here.
    pixels.assign(png.width * png.height, 0);
    for (png_uint_32 y = 0; y < png.height; ++y) png_read_row(reader, &pixels[y * png.width], nullptr);
    // Reads on to the end chunk, so a file that breaks off after its last row counts as unreadable
    // too.
    png_read_end(reader, nullptr);
    png_destroy_read_struct(&reader, &info, nullptr);
    return true;
}

// A file that cannot be opened or decoded gives a Png with read false, never an exception or a
// test failure of its own; the caller has to check it.
Png ReadPng(const fs::path& path) {
    Png png;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return png;
    // Declared here, outside the function that calls setjmp, so that it is still destroyed
    // normally when libpng jumps out of a read.
    std::vector<std::uint8_t> pixels;
    png.read = ReadPngInto(file, png, pixels);
    png.indices = pixels;
    // ReadPngInto leaves the file open on success and on failure alike, so this one call covers
    // both.
    std::fclose(file);
    return png;
}

// Puts the command name in front, so the tests list only what follows "zemra render".
clitest::CommandRun Render(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"render"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return clitest::RunCommand(all);
}

// What kBluePicture must give, as the PC shows it: each picture pixel two
// PNG pixels wide.
void ExpectBluePicture(const Png& png) {
    // A fatal check leaves only this helper, not the test that called it. It is needed here
    // because the pixel checks below would throw on an image without pixels.
    ASSERT_TRUE(png.read);
    EXPECT_EQ(320u, png.width);
    EXPECT_EQ(168u, png.height);
    EXPECT_EQ(4, png.bitDepth);
    EXPECT_EQ(PNG_COLOR_TYPE_PALETTE, png.colourType);
    // Written out in full instead of taken from the program's own palette, so that a wrong colour
    // there cannot agree with itself.
    const std::array<std::array<int, 3>, 16> ega = {{{0, 0, 0},       {0, 0, 170},     {0, 170, 0},    {0, 170, 170},
                                                     {170, 0, 0},     {170, 0, 170},   {170, 85, 0},   {170, 170, 170},
                                                     {85, 85, 85},    {85, 85, 255},   {85, 255, 85},  {85, 255, 255},
                                                     {255, 85, 85},   {255, 85, 255},  {255, 255, 85}, {255, 255, 255}}};
    ASSERT_EQ(16u, png.palette.size());
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(ega[i][0], png.palette[i].red) << "colour " << i;
        EXPECT_EQ(ega[i][1], png.palette[i].green) << "colour " << i;
        EXPECT_EQ(ega[i][2], png.palette[i].blue) << "colour " << i;
    }
    EXPECT_EQ(1, png.at(0, 0));
    // Row 166 is the last one above the cyan line, so the fill must still show there.
    EXPECT_EQ(1, png.at(319, 166));
    // Columns 10 to 20 of the red line, both ends included, become PNG columns 20 to 41. The
    // pixels at 19 and 42 are the nearest on either side and must still be blue.
    EXPECT_EQ(1, png.at(19, 10));
    EXPECT_EQ(4, png.at(20, 10));
    EXPECT_EQ(4, png.at(41, 10));
    EXPECT_EQ(1, png.at(42, 10));
    EXPECT_EQ(3, png.at(0, 167));
    EXPECT_EQ(3, png.at(319, 167));
}

// What TwoLoopView must give: a sheet of two rows (loops) of two cells
// (cels) of 4 x 3 sheet pixels, each cel pixel two wide, every cel at its
// cell's bottom-left corner, its transparent pixels the checker and the
// rest of the sheet the background.
void ExpectTwoLoopSheet(const Png& png) {
    ASSERT_TRUE(png.read);
    const int m = kSheetMargin;
    // One margin before each cell and one after the last. A cell is 4 wide because the widest cel
    // has 2 pixels, each drawn twice, and 3 high because rows are not doubled.
    EXPECT_EQ(static_cast<png_uint_32>(m + 2 * (4 + m)), png.width);
    EXPECT_EQ(static_cast<png_uint_32>(m + 2 * (3 + m)), png.height);
    EXPECT_EQ(8, png.bitDepth);
    // The first 16 entries are the picture colours; the loop below relies on at least that many
    // being there.
    ASSERT_EQ(kViewSheetPalette.size(), png.palette.size());
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(kEgaPalette[i].red, png.palette[i].red) << "colour " << i;
    // Turns a position inside a cell into one on the sheet: cell (loop, column) starts at x = m +
    // column * (4 + m) and y = m + loop * (3 + m).
    auto cel = [&](int loop, int column, int x, int y) { return png.at(m + column * (4 + m) + x, m + loop * (3 + m) + y); };
    // The checker has squares of 4 x 4 pixels counted from the corner of the sheet, not of the
    // cel, so its phase depends on where the cel lies. Sheet pixel (4, 3) gives 1 ^ 0 = 1, light;
    // (4, 4) gives 1 ^ 1 = 0, dark.
    auto checker = [&](int loop, int column, int x, int y) {
        const int sx = m + column * (4 + m) + x, sy = m + loop * (3 + m) + y;
        return ((sx >> 2) ^ (sy >> 2)) & 1 ? kSheetCheckerLight : kSheetCheckerDark;
    };
    // Loop 0, cel 0 as drawn: "4f", "12", "f3".
    const int rows[3][2] = {{4, -1}, {1, 2}, {-1, 3}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Halving x undoes the double width, and 1 - x / 2 reads the same row from the other
            // end. Row 0 is thus 4, 4, clear, clear in loop 0 and clear, clear, 4, 4 in loop 1.
            // Clear pixels are -1 in the table, since 15 would be an ordinary colour.
            const int colour = rows[y][x / 2], mirrored = rows[y][1 - x / 2];
            EXPECT_EQ(colour < 0 ? checker(0, 0, x, y) : colour, cel(0, 0, x, y)) << "loop 0 at " << x << "," << y;
            EXPECT_EQ(mirrored < 0 ? checker(1, 0, x, y) : mirrored, cel(1, 0, x, y)) << "loop 1 at " << x << "," << y;
        }
    // Cel 1, one pixel of yellow, at the bottom-left corner of its cell.
    EXPECT_EQ(14, cel(0, 1, 0, 2));
    EXPECT_EQ(14, cel(0, 1, 1, 2));
    // The pixels right of and above the small cel are background, not checker: the checker shows
    // only through transparent pixels inside a cel's own box.
    EXPECT_EQ(kSheetBackground, cel(0, 1, 2, 2));
    EXPECT_EQ(kSheetBackground, cel(0, 1, 0, 1));
    EXPECT_EQ(kSheetBackground, png.at(0, 0));
}

// Gives every test its own folder with the same two games in it, once as the game folders v2 and
// v3 and once together in an image, where game 1 is version 2 and game 2 is version 3. GoogleTest
// makes a new fixture for each test, so file names can be reused between tests.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        version2_ = dir_.path() / "v2";
        version3_ = dir_.path() / "v3";
        gamewriter::WriteGameFolder(PictureGame(2), version2_);
        gamewriter::WriteGameFolder(PictureGame(3), version3_);
        TempDir buildDir;
        Bytes image = clitest::BuildImage(buildDir, {PictureGame(2), PictureGame(3)});
        // A fatal failure in SetUp keeps the test body from running, so no test starts without its
        // image.
        ASSERT_FALSE(image.empty());
        image_ = dir_.path() / "two.gba";
        clitest::WriteBytes(image_, image);
    }

    fs::path out(const std::string& name) const { return dir_.path() / name; }

    TempDir dir_;
    fs::path version2_, version3_, image_;
};

TEST_F(RenderTest, DrawsAPictureFromEachGameOfAnImage) {
    for (const char* game : {"1", "2"}) {
        SCOPED_TRACE(std::string("game ") + game);
        fs::path png = out(std::string("game") + game + ".png");
        // Both games hold the same picture, stored plain in game 1 and nibble-packed in game 2, so
        // one expectation covers both ways of unpacking.
        clitest::CommandRun run = Render({image_.string(), "--game", game, "--picture", "12", "-o", png.string()});
        ASSERT_EQ(kExitSuccess, run.status) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
        ExpectBluePicture(ReadPng(png));
    }
    // Game 1 is the default.
    clitest::CommandRun run = Render({image_.string(), "--picture", "12", "-o", out("default.png").string()});
    ASSERT_EQ(kExitSuccess, run.status) << run.err;
    ExpectBluePicture(ReadPng(out("default.png")));
}

TEST_F(RenderTest, DrawsAPictureStraightFromGameFolders) {
    for (const fs::path& folder : {version2_, version3_}) {
        SCOPED_TRACE(folder.string());
        fs::path png = out(folder.filename().string() + ".png");
        clitest::CommandRun run = Render({folder.string(), "--picture", "12", "-o", png.string()});
        ASSERT_EQ(kExitSuccess, run.status) << run.err;
        ExpectBluePicture(ReadPng(png));
    }
}

// Rows 39 to 41 of the plot: three rows for a version 2 game, the middle
// one only for a version 3 game, from its folder and from the image alike.
TEST_F(RenderTest, DrawsTheSize1PenAsTheGamesInterpreterDoes) {
    // Where the picture comes from, and whether that game's interpreter draws the smaller pen.
    struct Source {
        std::vector<std::string> arguments;
        bool version3;
    };
    const Source sources[] = {{{version2_.string()}, false},
                              {{version3_.string()}, true},
                              {{image_.string(), "--game", "1"}, false},
                              {{image_.string(), "--game", "2"}, true}};
    for (const Source& source : sources) {
        SCOPED_TRACE(source.arguments.front() + (source.arguments.size() > 1 ? " " + source.arguments.back() : ""));
        std::vector<std::string> arguments = source.arguments;
        const fs::path png = out("pen.png");
        arguments.insert(arguments.end(), {"--picture", "0", "-o", png.string()});
        clitest::CommandRun run = Render(arguments);
        ASSERT_EQ(kExitSuccess, run.status) << run.err;
        Png green = ReadPng(png);
        ASSERT_TRUE(green.read);
        // Rows 38 and 42 lie just outside the larger shape, so a plot that is too tall is caught
        // as well.
        for (int y = 38; y <= 42; ++y) {
            const bool drawn = y == 40 || (!source.version3 && (y == 39 || y == 41));
            // The plot covers picture columns 39 and 40, which are PNG columns 78 to 81. Those are
            // black in a drawn row; everything around them keeps the green of the fill.
            for (int x = 76; x < 84; ++x)  // picture columns 38 to 41, two PNG pixels each
                EXPECT_EQ(drawn && x >= 78 && x < 82 ? 0 : 2, green.at(x, y)) << x << "," << y;
        }
    }
}

TEST_F(RenderTest, WritesThePriorityScreenWhenAsked) {
    clitest::CommandRun run = Render({version3_.string(), "--picture", "12", "--priority", "-o", out("priority.png").string()});
    ASSERT_EQ(kExitSuccess, run.status) << run.err;
    Png png = ReadPng(out("priority.png"));
    ASSERT_TRUE(png.read);
    // Here the two screens differ: the visual screen has 1 at this point. The next point reads 4
    // on both, since red is colour 4 and the red line left the priority screen alone.
    EXPECT_EQ(4, png.at(0, 0)) << "the fill ran with the priority screen off";
    EXPECT_EQ(4, png.at(20, 10));
    EXPECT_EQ(3, png.at(0, 167));
    EXPECT_EQ(3, png.at(319, 167));
}

TEST_F(RenderTest, WritesEveryPictureIntoAFolder) {
    // Neither "all" nor "pictures" exists yet, so the command has to create both levels.
    fs::path folder = out("all/pictures");
    clitest::CommandRun run = Render({image_.string(), "--game", "2", "--all", "-o", folder.string()});
    ASSERT_EQ(kExitSuccess, run.status) << run.err;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared. The exact list also shows that views are included and that nothing else is left in
    // the folder.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::vector<std::string>({"picture.000.png", "picture.012.png", "view.003.png"}), names);
    ExpectTwoLoopSheet(ReadPng(folder / "view.003.png"));
    ExpectBluePicture(ReadPng(folder / "picture.012.png"));
    Png green = ReadPng(folder / "picture.000.png");
    ASSERT_TRUE(green.read);
    EXPECT_EQ(2, green.at(0, 0));
    EXPECT_EQ(2, green.at(319, 167));
}

TEST_F(RenderTest, DrawsAViewFromAnImageAndFromGameFolders) {
    for (const auto& source : {std::vector<std::string>{image_.string(), "--game", "2"},
                               std::vector<std::string>{version2_.string()},
                               std::vector<std::string>{version3_.string()}}) {
        SCOPED_TRACE(source[0]);
        std::vector<std::string> arguments = source;
        const fs::path png = out("view.png");
        arguments.insert(arguments.end(), {"--view", "3", "-o", png.string()});
        clitest::CommandRun run = Render(arguments);
        ASSERT_EQ(kExitSuccess, run.status) << run.err;
        // The whole of the standard output is compared, so any additional line fails the test.
        EXPECT_EQ("Wrote " + png.string() + " (view 3)\n", run.out);
        EXPECT_TRUE(run.err.empty()) << run.err;
        ExpectTwoLoopSheet(ReadPng(png));
    }
}

// A view whose record ends inside a cel's rows is drawn as far as it goes,
// with a warning; one whose loop table is cut cannot be drawn at all, and
// --all writes everything else and then fails.
TEST_F(RenderTest, DrawsADamagedViewAsFarAsItGoesAndFailsOnOneItCannotDraw) {
    gamewriter::Game game = PictureGame(2);
    // Unlike TwoLoopView this has no description, so the byte removed next belongs to the last cel
    // and not to a text.
    gamewriter::Bytes cut = gamewriter::ViewBuilder().loop({{15, {"4f", "12", "f3"}}, {15, {"e"}}}).build();
    cut.pop_back();  // the end of the second cel's row
    game.resources.push_back({VIEW, 5, cut, 0, gamewriter::Storage::Plain});
    // These seven bytes end before all the loop offsets the view should have, so there is no cel
    // to start from.
    game.resources.push_back({VIEW, 6, {1, 1, 3, 0, 0, 9, 0}, 0, gamewriter::Storage::Plain});
    gamewriter::WriteGameFolder(game, out("damaged"));

    clitest::CommandRun run = Render({out("damaged").string(), "--view", "5", "-o", out("cut.png").string()});
    EXPECT_EQ(kExitSuccess, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("warning: view 5, loop 0 cel 1: a cel's rows run past the record"))
        << run.err;
    EXPECT_TRUE(ReadPng(out("cut.png")).read);

    run = Render({out("damaged").string(), "--view", "6", "-o", out("never.png").string()});
    EXPECT_EQ(kExitFailure, run.status);
    EXPECT_NE(std::string::npos, run.err.find("view 6 cannot be drawn: the loop offsets run past the record"))
        << run.err;
    // A view that cannot be drawn must not leave an empty or partial file behind.
    EXPECT_FALSE(fs::exists(out("never.png")));

    // Pictures 0 and 12 and views 3 and 5 are written, which makes the "2 pictures" and "2 views"
    // below; view 6 is the one that fails. The summary still goes to the standard output although
    // the status is a failure.
    run = Render({out("damaged").string(), "--all", "-o", out("all").string()});
    EXPECT_EQ(kExitFailure, run.status);
    EXPECT_NE(std::string::npos, run.err.find("1 view could not be drawn")) << run.err;
    EXPECT_EQ("Wrote 2 pictures (visual screen) and 2 views to " + out("all").string() + "\n", run.out);
    EXPECT_TRUE(fs::exists(out("all") / "view.005.png"));
    EXPECT_FALSE(fs::exists(out("all") / "view.006.png"));
}

TEST_F(RenderTest, ReplacesAnExistingFileWhole) {
    fs::path png = out("existing.png");
    // Far longer than the new PNG, so any of the old text left after it would show in the file
    // size.
    clitest::WriteText(png, std::string(100000, 'x'));
    clitest::CommandRun run = Render({version2_.string(), "--picture", "0", "-o", png.string()});
    ASSERT_EQ(kExitSuccess, run.status) << run.err;
    EXPECT_LT(fs::file_size(png), 100000u);
    EXPECT_EQ(2, ReadPng(png).at(100, 100));
    // No temporary file with this ending may remain beside the finished one.
    EXPECT_FALSE(fs::exists(png.string() + ".part"));
}

TEST_F(RenderTest, WarnsOfAPictureCutBeforeItsEndCode) {
    gamewriter::Game game = PictureGame(2);
    // A green fill and then nothing: the 0xFF that ends the other two pictures is absent.
    game.resources.push_back({PICTURE, 7, Bytes{0xF0, 0x02, 0xF8, 0, 0}, 0, gamewriter::Storage::Plain});
    gamewriter::WriteGameFolder(game, out("cut"));
    clitest::CommandRun run = Render({out("cut").string(), "--picture", "7", "-o", out("cut.png").string()});
    ASSERT_EQ(kExitSuccess, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("warning: picture 7 ends without its end code")) << run.err;
    EXPECT_EQ(2, ReadPng(out("cut.png")).at(319, 167)) << "the fill before the cut is drawn";
    // The warning concerns only the picture asked for: picture 12 of the same folder is complete
    // and is drawn without one.
    EXPECT_TRUE(Render({out("cut").string(), "--picture", "12", "-o", out("whole.png").string()}).err.empty());
}

TEST_F(RenderTest, ReportsBadInputAsFailures) {
    Bytes damaged = clitest::ReadBytes(image_);
    // Changing this single byte is enough for the signature not to be recognised.
    damaged[0x20000] = 'X';
    clitest::WriteBytes(out("damaged.gba"), damaged);
    Bytes cut = clitest::ReadBytes(image_);
    // The cut takes the end of the image. The case below names no game and so asks for game 1, yet
    // expects an error about game 2: damage to one game makes the command refuse the image for the
    // others too.
    cut.resize(cut.size() - 700);
    clitest::WriteBytes(out("cut.gba"), cut);
    fs::create_directory(out("empty"));

    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // All cases share this output name, so a file written by any of them is noticed.
    const std::string png = out("never.png").string();
    const Case cases[] = {
        {{out("damaged.gba").string(), "--picture", "12", "-o", png}, "no ZEMRA signature"},
        {{out("cut.gba").string(), "--picture", "12", "-o", png}, "game 2: "},
        {{image_.string(), "--game", "3", "--picture", "12", "-o", png}, "there is no game 3: the image holds 2 games"},
        {{image_.string(), "--picture", "5", "-o", png}, "there is no picture 5"},
        {{image_.string(), "--view", "4", "-o", png}, "there is no view 4"},
        {{out("missing.gba").string(), "--picture", "5", "-o", png}, "cannot read"},
        {{out("empty").string(), "--picture", "5", "-o", png}, "holds no words.tok"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments[0] + " " + test.arguments[1]);
        clitest::CommandRun run = Render(test.arguments);
        EXPECT_EQ(kExitFailure, run.status);
        EXPECT_NE(std::string::npos, run.err.find("zemra render: ")) << run.err;
        EXPECT_NE(std::string::npos, run.err.find(test.message)) << run.err;
        EXPECT_FALSE(fs::exists(png));
    }
}

// Bad arguments have a status of their own and print the usage text, unlike the failures above.
// Several cases ask for picture 1, which none of the games has, so they also show that the
// arguments are judged before the picture is looked up.
TEST_F(RenderTest, RejectsBadArgumentsAsUsageErrors) {
    const std::string image = image_.string(), png = out("never.png").string();
    const std::vector<std::string> cases[] = {
        {},
        {image, "--picture", "1", "--all", "-o", png},
        {image, "--picture", "1", "--view", "3", "-o", png},
        {image, "--view", "3", "--all", "-o", png},
        {image, "--view", "256", "-o", png},
        {image, "--view", "3", "--view", "3", "-o", png},
        {image, "--view", "3", "--priority", "-o", png},
        {image, "-o", png},
        {image, "--picture", "1"},
        {image, "--picture", "256", "-o", png},
        {image, "--picture", "x", "-o", png},
        {image, "--game", "0", "--picture", "1", "-o", png},
        {image, "--game", "17", "--picture", "1", "-o", png},
        {image, "--picture", "1", "-o", png, "--colour"},
        {image, image, "--picture", "1", "-o", png},
        {version2_.string(), "--game", "1", "--picture", "1", "-o", png},
    };
    for (const std::vector<std::string>& arguments : cases) {
        // Joined in a loop because the first case has no arguments at all, and so no first element
        // to name it by.
        std::string joined;
        for (const std::string& argument : arguments) joined += argument + " ";
        SCOPED_TRACE(joined);
        clitest::CommandRun run = Render(arguments);
        EXPECT_EQ(kExitUsage, run.status);
        EXPECT_NE(std::string::npos, run.err.find("Usage:")) << run.err;
        EXPECT_FALSE(fs::exists(png));
    }
}

// The Windows build writes its PNG files with an encoder of its own; what a
// reader takes from them must be what libpng wrote.
TEST(PngEncode, ReadsBackAsTheFileLibpngWrites) {
    TempDir dir;
    std::vector<std::uint8_t> screen(kPictureWidth * kPictureHeight);
    // Neighbouring pixels differ by 7 modulo 16, which runs through all 16 colours. As 160 * 7 is
    // a multiple of 16, the i / 160 term is what moves each row on by one: index 0 gives 0, index
    // 1 gives 7 and index 160 gives 1. Swapped or shifted rows therefore show up.
    for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<std::uint8_t>((i * 7 + i / 160) % 16);
    const fs::path ours = dir.path() / "ours.png", theirs = dir.path() / "theirs.png";
    // The writer returns its error message, so an empty string means success.
    ASSERT_EQ(WritePicturePng(theirs.string(), screen.data()), "");
    const std::vector<std::uint8_t> bytes = EncodePicturePng(screen.data());
    clitest::WriteBytes(ours, bytes);
    Png a = ReadPng(ours), b = ReadPng(theirs);
    ASSERT_TRUE(a.read);
    ASSERT_TRUE(b.read);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.bitDepth, b.bitDepth);
    EXPECT_EQ(a.colourType, b.colourType);
    ASSERT_EQ(a.palette.size(), b.palette.size());
    for (std::size_t i = 0; i < a.palette.size(); ++i) {
        EXPECT_EQ(a.palette[i].red, b.palette[i].red);
        EXPECT_EQ(a.palette[i].green, b.palette[i].green);
        EXPECT_EQ(a.palette[i].blue, b.palette[i].blue);
    }
    // The decoded pixels are compared and not the files, since two compressors may pack the same
    // rows into different bytes.
    EXPECT_EQ(a.indices, b.indices);
}

TEST(PngEncode, WritesIndexedImagesAsLibpngDoes) {
    TempDir dir;
    // An odd width and a small height, unlike a picture's, so that sizes fixed for pictures would
    // be found out.
    const int width = 37, height = 11;
    std::vector<std::uint8_t> pixels(width * height);
    // The 407 pixels outnumber the at most 256 entries a PNG palette can have, so every index is
    // used at least once.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % kViewSheetPalette.size());
    const fs::path ours = dir.path() / "ours.png", theirs = dir.path() / "theirs.png";
    ASSERT_EQ(WriteIndexedPng(theirs.string(), width, height, pixels, kViewSheetPalette), "");
    clitest::WriteBytes(ours, EncodeIndexedPng(width, height, pixels, kViewSheetPalette));
    Png a = ReadPng(ours), b = ReadPng(theirs);
    ASSERT_TRUE(a.read);
    ASSERT_TRUE(b.read);
    EXPECT_EQ(static_cast<png_uint_32>(width), a.width);
    EXPECT_EQ(b.height, a.height);
    EXPECT_EQ(8, a.bitDepth);
    EXPECT_EQ(8, b.bitDepth);
    ASSERT_EQ(kViewSheetPalette.size(), a.palette.size());
    ASSERT_EQ(kViewSheetPalette.size(), b.palette.size());
    EXPECT_EQ(kViewSheetPalette.back().blue, a.palette.back().blue);
    // Both files are held against the source pixels and not just against each other. Here one
    // value gives one PNG pixel, without the doubling that pictures get.
    EXPECT_EQ(pixels, a.indices);
    EXPECT_EQ(pixels, b.indices);
}

// Its image data is compressed: a picture of one colour takes a few hundred
// bytes, where stored blocks would take the 27 KB of the raw rows.
TEST(PngEncode, CompressesTheImageData) {
    std::vector<std::uint8_t> screen(kPictureWidth * kPictureHeight, 1);
    // The raw size comes from 168 rows of 320 pixels at 4 bits, 160 bytes each, plus a filter byte
    // a row: 27048 bytes. The limit leaves room for the headers and the palette but not for
    // uncompressed rows.
    EXPECT_LT(EncodePicturePng(screen.data()).size(), 1000u);
}


}  // namespace
}  // namespace zemra
