// Damaged games made in code, and what the build must tell about each: the
// resources it leaves out and why, a game that cannot start, a game that
// cannot be added and a fatal error that names the file and the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "agiread/error.h"
#include "gamewriter/gamewriter.h"
#include "rombuild/builddriver.h"
#include "rombuild/romtestsupport.h"
#include "support/smallgame.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using gamewriter::Game;
using gamewriter::LogicBuilder;
using gamewriter::Storage;
using romtest::Bytes;
using romtest::ReadBytes;
using romtest::RecordingProgress;
using testsupport::SmallGame;

// Replaces the whole file, or makes it when there is none; its folder must exist already. Empty
// `bytes` leave a file of 0 bytes, which the tests use for an empty object file, dictionary and
// interpreter image.
void WriteFile(const fs::path& path, const Bytes& bytes) {
    // The stream is local, so it is flushed and closed on return, and a build that follows reads
    // the new bytes.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// SmallGame(2) (logic 0 and picture 1 in vol.0) with logics 3 and 5 to 12
// and view 2 in vol.1, in this order: vol.1 holds logic 3 at offset 0 and
// view 2, 4 bytes of data, last.
Game TwoVolumeGame() {
    // Logic 0 and picture 1 stay in vol.0, so the game can still be built after vol.1 is cut or
    // removed.
    Game game = SmallGame(2);
    // Number 4 is skipped so that the warnings must show both a single number and a range: "3,
    // 5-12". The nine logics have the same code and so records of equal size, which lets a test
    // find logic 5 at one record's length into vol.1.
    for (int number : {3, 5, 6, 7, 8, 9, 10, 11, 12})
        game.resources.push_back({LOGIC, number, LogicBuilder().returns().build(), 1, Storage::Plain});
    // Being last, the view is the one resource that loses bytes when the end of vol.1 is cut by
    // less than its 4 bytes of data.
    game.resources.push_back({VIEW, 2, Bytes{1, 1, 0, 0}, 1, Storage::Plain});
    return game;
}

// Holds for version 2 volumes, whose record header has 5 bytes: 12 34, the volume number and a
// 16-bit length. Version 3 headers have 7, so those cases add 7 themselves. The view of
// TwoVolumeGame takes 5 + 4 = 9 bytes.
std::size_t RecordSize(const Bytes& data) { return 5 + data.size(); }

// The size is the new length of the file, not the number of bytes to take off. A missing file
// makes resize_file throw, and a size above the current one would lengthen the file with zeros
// instead of cutting it.
void Truncate(const fs::path& file, std::uintmax_t size) { fs::resize_file(file, size); }

// Reads the whole file, changes one byte and writes it back, so the length stays the same. An
// offset past the end throws from `at` and does not make the file grow.
void PatchByte(const fs::path& file, std::size_t at, std::uint8_t value) {
    Bytes bytes = ReadBytes(file);
    bytes.at(at) = value;
    WriteFile(file, bytes);
}

// The low byte comes first: 0A 01 gives 0x0A | 0x01 << 8 = 266. The shift binds tighter than the
// `|`, and `at` throws if either byte lies past the end.
std::uint16_t ReadLE16(const fs::path& file, std::size_t at) {
    Bytes bytes = ReadBytes(file);
    return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

// Writes the low byte first, the order ReadLE16 reads: 10 becomes 0A 00. Each PatchByte call
// rewrites the file, so an offset on the last byte changes that byte before the second call
// throws.
void PatchLE16(const fs::path& file, std::size_t at, std::uint16_t value) {
    PatchByte(file, at, static_cast<std::uint8_t>(value & 0xFF));
    PatchByte(file, at + 1, static_cast<std::uint8_t>(value >> 8));
}

// Adds `delta` to the 16-bit field at `at`: a header's L at 3, S at 5.
void AdjustLE16(const fs::path& file, std::size_t at, int delta) {
    // The sum is made on the full 16-bit value so that a carry or borrow reaches the high byte:
    // 0x00FA plus 10 gives 0x0104. The cast wraps a result outside 0 to 65535.
    PatchLE16(file, at, static_cast<std::uint16_t>(ReadLE16(file, at) + delta));
}

// A picture of many colour changes, so that its packed and compressed
// forms are much shorter than its 60-odd bytes.
Bytes LongPicture() {
    // Each of the 12 rounds sets a new colour and draws one line, from (0, 10)-(20, 40) up to (11,
    // 10)-(31, 40). A header that claims only 10 bytes therefore cuts the picture well before its
    // end code.
    gamewriter::PictureBuilder picture;
    for (int colour = 0; colour < 12; ++colour) picture.visual(colour).line({{colour, 10}, {colour + 20, 40}});
    return picture.build();
}

// SmallGame(2) or (3) with one more resource, alone in volume 1, so that
// its header lies at the start of that volume.
Game WithVolumeOneResource(int major, ResourceKind kind, const Bytes& data, Storage storage) {
    // The added resource has number 2, which is the "(2)" in the expected warnings. With its
    // header at offset 0, tests can patch the volume byte at 2, the length at 3 and, in version 3,
    // the stored length at 5 without searching for the record.
    Game game = SmallGame(major);
    game.resources.push_back({kind, 2, data, 1, storage});
    return game;
}

// GoogleTest makes a new fixture for each test, so tests share no folder or recorded calls. Within
// a test the usual order is WriteGame, then the damage to the folder, then Build; a test that
// builds more than once must reset `progress` in between.
class GameProblemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The image must not be empty, since an empty one adds a warning of its own and the tests
        // compare the complete list of warnings.
        image = dir.write("zemra.bin", Bytes(1000, 0x5A)).string();
        // One whole record and the end marker, so the vocabulary file adds no warning to those a
        // test expects from its game.
        vocab = dir.write("vocab.bin", romtest::VocabularyFile({{"look", 0x0080}})).string();
        // Only the path is set here; the file appears when a build succeeds, and later builds in
        // the same test write to the same path.
        output = (dir.path() / "out.gba").string();
    }

    // Writes the game's files undamaged and returns the spec that leads the build to them. Damage
    // goes in after this call, as writing the game again would undo it. Games in one test need
    // different folder names to stay apart.
    GameSpec WriteGame(const Game& game, const std::string& folderName = "game") {
        fs::path folder = dir.path() / folderName;
        gamewriter::WriteGameFolder(game, folder);
        GameSpec spec;
        // The profile has to suit the major version of the files just written: index 4 for version
        // 3, index 1 for the version 2 games.
        spec.profile = ProfileAt(game.major == 3 ? 4 : 1);
        spec.gameId = game.gameId;
        // This name opens each warning about the game and stands in "Error adding game: Damaged",
        // so the expected texts depend on it.
        spec.name = "Damaged";
        // The folder ends in a separator, as the error for an empty object file shows: there the
        // file name follows the folder directly.
        spec.folder = folder.string() + kPathSeparator;
        return spec;
    }

    // Builds a cartridge of this one game. `progress` both receives the calls made during the
    // build and records its result; Record's return value tells whether the build succeeded.
    bool Build(const GameSpec& spec) { return progress.Record(BuildRom(image, output, vocab, {spec}, progress)); }

    // One damaged game and what it must report. `what` labels a failure and also names the game's
    // folder, so two cases of one test must not share a text.
    struct WarningCase {
        const char* what;
        Game game;
        // Runs after the game's files are written and before the build. An empty lambda is for
        // games whose fault already lies in `game`.
        std::function<void(const fs::path& folder)> damage;
        // The complete list in the order of reporting. It must not be empty, because
        // ExpectWarnings takes its last element.
        std::vector<std::string> warnings;
    };

    // Each game builds, then gives its warnings, in order, after it.
    void ExpectWarnings(const std::vector<WarningCase>& cases) {
        for (const WarningCase& c : cases) {
            SCOPED_TRACE(c.what);
            // Without a fresh recorder the warnings of earlier cases would stay in the list and
            // break the comparison below.
            progress = RecordingProgress{};
            GameSpec spec = WriteGame(c.game, c.what);
            c.damage(fs::path(spec.folder));
            EXPECT_TRUE(Build(spec));
            // Messages are for errors that stop a build; a game that merely loses something must
            // give none.
            EXPECT_TRUE(progress.messages.empty());
            // Compares the complete lists, so an extra, missing or reordered warning fails as well
            // as a wrong text.
            EXPECT_EQ(progress.warnings, c.warnings);
            // Guards `back()` in the next check. As an ASSERT it leaves the function, so the
            // remaining cases are not run.
            ASSERT_FALSE(progress.calls.empty());
            // `calls` keeps the calls in their order, so this proves that no other recorded call
            // came after the last warning.
            EXPECT_EQ(progress.calls.back(), "warning " + c.warnings.back()) << "the warnings follow the game";
        }
    }

    testsupport::TempDir dir;
    // Paths, not contents. Expected warnings quote `image` and `vocab` as they stand here.
    std::string image, vocab, output;
    // Gathers calls until it is replaced, across builds too.
    RecordingProgress progress;
};

// Games that build, each with the warnings it must give, in order.
TEST_F(GameProblemsTest, ResourcesLeftOutAreReportedAfterTheGame) {
    // The size of one logic record, and so also the offset of logic 5, the second record of vol.1.
    const std::size_t logic3 = RecordSize(LogicBuilder().returns().build());
    // The full length of vol.1: nine equal logic records and the view's 9 bytes.
    const std::size_t vol1 = 9 * logic3 + RecordSize({1, 1, 0, 0});
    Game v3 = TwoVolumeGame();
    // The resources stay the same, but version 3 puts the game's id before the volume name:
    // TGvol.1 in place of vol.1.
    v3.major = 3;
    v3.gameId = "TG";
    Game noLogic0 = SmallGame(2);
    // The first resource is logic 0. Renumbered, it is still a sound logic, so the one fault is
    // that nothing has number 0.
    noLogic0.resources[0].number = 1;
    Game logic0Elsewhere = SmallGame(2);
    // Picture 1 stays in vol.0, so losing vol.2 leaves something to build, and the game gives two
    // warnings: the dropped logic, then the missing start.
    logic0Elsewhere.resources[0].volume = 2;
    // Cut to `logic3` bytes, vol.1 holds logic 3 whole, while the other eight logics and the view
    // would start at or past its end and are dropped. Cut by 2 bytes, it still holds half of the
    // view's data, so the view is kept and padded. Byte 0 begins the 12 34 mark of logic 3, and
    // byte `logic3 + 2` is the volume number in logic 5's header. Directory entries take 3 bytes,
    // so 900 bytes make the 300 entries that exceed the limit of 256.
    const std::vector<WarningCase> cases = {
        {"a volume the folder lacks", TwoVolumeGame(), [](const fs::path& f) { fs::remove(f / "vol.1"); },
         {"Damaged: 9 logics (3, 5-12), 1 view (2) dropped: vol.1 is missing"}},
        {"a version 3 volume the folder lacks", v3, [](const fs::path& f) { fs::remove(f / "TGvol.1"); },
         {"Damaged: 9 logics (3, 5-12), 1 view (2) dropped: TGvol.1 is missing"}},
        {"a volume that ends after its first resource", TwoVolumeGame(),
         [&](const fs::path& f) { Truncate(f / "vol.1", logic3); },
         {"Damaged: 8 logics (5-12), 1 view (2) dropped: the directory points past the end of vol.1 (" +
          std::to_string(logic3) + " bytes)"}},
        {"a volume that ends inside its last resource's data", TwoVolumeGame(),
         [&](const fs::path& f) { Truncate(f / "vol.1", vol1 - 2); },
         {"Damaged: 1 view (2) cut short: vol.1 (" + std::to_string(vol1 - 2) +
          " bytes) ends inside the data; the missing bytes are zeros"}},
        {"an entry that points at no resource header", TwoVolumeGame(),
         [](const fs::path& f) { PatchByte(f / "vol.1", 0, 0x00); },
         {"Damaged: 1 logic (3) dropped: the directory points at no resource header (12 34) in vol.1"}},
        {"an entry whose header names another volume", TwoVolumeGame(),
         [&](const fs::path& f) { PatchByte(f / "vol.1", logic3 + 2, 0x03); },
         {"Damaged: 1 logic (5) dropped: the resource headers the directory points at in vol.1 belong to another "
          "volume"}},
        {"no logic 0 at all", noLogic0, [](const fs::path&) {}, {"Damaged: the game has no logic 0, so it cannot start"}},
        {"logic 0 in a missing volume", logic0Elsewhere, [](const fs::path& f) { fs::remove(f / "vol.2"); },
         {"Damaged: 1 logic (0) dropped: vol.2 is missing", "Damaged: the game has no logic 0, so it cannot start"}},
        {"a directory of more than 256 entries", SmallGame(2),
         [](const fs::path& f) { WriteFile(f / "picdir", Bytes(300 * 3, 0xFF)); },
         {"Damaged: picdir claims 300 picture entries, more than the 256 a kind can have; no pictures were read from "
          "it"}},
    };
    ExpectWarnings(cases);
}

// Records whose data is not what their header gives are kept as the header
// gives them, cut or padded; the user hears which.
TEST_F(GameProblemsTest, RecordsThatDoNotHoldWhatTheirHeaderGivesAreReported) {
    const Bytes picture = LongPicture();
    // The long run of one letter compresses well, so the stored length in the header is clearly
    // below the expanded one.
    const Bytes text = LogicBuilder().message(std::string(200, 'a')).returns().build();
    // Seven bytes of picture data without FF, the end code whose absence the build must report.
    const Bytes noEnd = {0xF0, 0x01, 0xF6, 10, 10, 20, 20};
    Game loose = SmallGame(2);
    // A loose resource is a file of its own, so the warning names picture.002 and no volume.
    loose.resources.push_back({PICTURE, 2, noEnd, 0, Storage::Loose});
    // Patches at 3 change the length the data should have once expanded, those at 5 the stored
    // length. At byte 2, 0x81 is volume 1 with the high bit that marks a packed picture. The
    // record was stored plain, so its two lengths are equal and the build copies it as it is. In
    // the last case the file loses 3 bytes of a 7-byte header and its stream; the stream then runs
    // short too, but only the cut volume may be reported.
    const std::vector<WarningCase> cases = {
        {"a version 2 picture whose header claims 10 bytes", WithVolumeOneResource(2, PICTURE, picture, Storage::Plain),
         [](const fs::path& f) { PatchLE16(f / "vol.1", 3, 10); },
         {"Damaged: 1 picture (2) cut short: its data in vol.1 ends before the picture's end code (FF)"}},
        {"a packed picture whose header claims 10 bytes", WithVolumeOneResource(3, PICTURE, picture, Storage::Nibble),
         [](const fs::path& f) { PatchLE16(f / "TGvol.1", 3, 10); },
         {"Damaged: 1 picture (2) cut short: its data in TGvol.1 ends before the picture's end code (FF)"}},
        {"a loose picture without its end code", loose, [](const fs::path&) {},
         {"Damaged: 1 picture (2) cut short: its data in picture.002 ends before the picture's end code (FF)"}},
        {"a picture marked packed but stored with equal lengths",
         WithVolumeOneResource(3, PICTURE, noEnd, Storage::Plain),
         [](const fs::path& f) { PatchByte(f / "TGvol.1", 2, 0x81); },
         {"Damaged: 1 picture (2) cut short: marked nibble-packed in TGvol.1 but stored with equal lengths, so copied "
          "unexpanded: no end code (FF)"}},
        {"a compressed logic whose header claims more bytes than it expands to",
         WithVolumeOneResource(3, LOGIC, text, Storage::Lzw),
         [](const fs::path& f) { AdjustLE16(f / "TGvol.1", 3, 10); },
         {"Damaged: 1 logic (2) cut short: the compressed data in TGvol.1 ends before the length its header gives; "
          "the missing bytes are zeros"}},
        {"a compressed logic whose header claims fewer bytes than it expands to",
         WithVolumeOneResource(3, LOGIC, text, Storage::Lzw),
         [](const fs::path& f) { AdjustLE16(f / "TGvol.1", 3, -5); },
         {"Damaged: 1 logic (2) cut short: the compressed data in TGvol.1 holds more than the length its header "
          "gives; the rest is left out"}},
        {"a compressed logic whose header claims fewer stored bytes than its stream needs",
         WithVolumeOneResource(3, LOGIC, text, Storage::Lzw),
         [](const fs::path& f) { AdjustLE16(f / "TGvol.1", 5, -3); },
         {"Damaged: 1 logic (2) cut short: the compressed data in TGvol.1 needs more bytes than the stored length "
          "its header gives; the rest was expanded from zeros"}},
        {"a packed picture whose header claims fewer stored bytes than it needs",
         WithVolumeOneResource(3, PICTURE, picture, Storage::Nibble),
         [](const fs::path& f) { AdjustLE16(f / "TGvol.1", 5, -3); },
         {"Damaged: 1 picture (2) cut short: the compressed data in TGvol.1 needs more bytes than the stored length "
          "its header gives; the rest was expanded from zeros"}},
        {"a compressed logic whose volume ends inside it: that cause alone",
         WithVolumeOneResource(3, LOGIC, text, Storage::Lzw),
         [](const fs::path& f) { Truncate(f / "TGvol.1", fs::file_size(f / "TGvol.1") - 3); },
         {"Damaged: 1 logic (2) cut short: TGvol.1 (" +
          std::to_string(7 + gamewriter::EncodeLzw(text).size() - 3) +
          " bytes) ends inside the data; the missing bytes are zeros"}},
    };
    ExpectWarnings(cases);
}

// What a damaged inventory object file or dictionary loses is named after
// the game; the game still builds.
TEST_F(GameProblemsTest, WhatTheObjectAndWordFilesLoseIsReported) {
    // OBJECT of SmallGame: 3 bytes, entries at 3 and 6, names "?" at 9 and
    // "key" at 11, 15 bytes in all. WORDS.TOK: the table, apple at 52 and
    // its section's end byte at 60, look at 61 and its end byte at 68.
    Game plainObjects = SmallGame(2);
    // Unencrypted, so that the 3 patched in at offset 6 is read as 3. That offset lies among the
    // entries, before the names that start at 9.
    plainObjects.encryptObject = false;
    Game manyObjects = SmallGame(2);
    // Objects 0 to 255 fit, so 300 - 256 = 44 are dropped, numbers 256 to 299.
    manyObjects.objects.assign(300, {"box", 1});
    // The words added below differ in their last two letters, k / 26 and k % 26, from "aa" for 0
    // to "xb" for 599, so they are distinct and already in alphabetical order. The 511 that fit
    // take 511 * 125 = 63875 bytes; one more, with apple's 10, would make 64010 and pass the limit
    // of 64000.
    Game manyWords = SmallGame(2);
    // Entries of 125 bytes: 511 of them fit after apple's list of 10 bytes.
    for (int k = 0; k < 600; ++k)
        manyWords.words.push_back({"b" + std::string(118, 'x') + static_cast<char>('a' + k / 26) +
                                       static_cast<char>('a' + k % 26),
                                   static_cast<std::uint16_t>(k + 10)});
    // The letter table is 26 entries of 2 bytes, 52 in all. The six bytes after it are the "6 more
    // bytes" of the warning and keep the file from looking merely empty.
    const Bytes tableOfZeros = romtest::Concat({Bytes(52, 0), {0, 0x1E, 0x93, 0, 5, 0}});
    // Cut to 9 bytes, the object file ends where its names begin, so both are lost; cut to 12, it
    // keeps only the first letter of "key". Cut to 20 bytes, the dictionary keeps table entries
    // for 10 letters, a to j, so the 16 from k to z get no words, and a's section at 52 is out of
    // reach. Cut to 68, it lacks nothing but the last end byte: look is whole, but whether more
    // words followed cannot be known, hence "may be".
    const std::vector<WarningCase> cases = {
        {"an object file cut inside its entries' names", SmallGame(2),
         [](const fs::path& f) { Truncate(f / "object", 9); },
         {"Damaged: 2 object names (0-1) lost: their offsets point past the end of object (9 bytes)"}},
        {"an object file cut inside its last name", SmallGame(2), [](const fs::path& f) { Truncate(f / "object", 12); },
         {"Damaged: 1 object name (1) cut short: object (12 bytes) ends inside it"}},
        {"a name offset into the entries", plainObjects, [](const fs::path& f) { PatchLE16(f / "object", 6, 3); },
         {"Damaged: 1 object name (1) lost: its offset points before the names area of object (15 bytes)"}},
        {"more objects than a game can have", manyObjects, [](const fs::path&) {},
         {"Damaged: 44 objects (256-299) dropped: object claims 300 objects, more than the 256 a game can have"}},
        {"an empty dictionary", SmallGame(2), [](const fs::path& f) { WriteFile(f / "words.tok", {}); },
         {"Damaged: words.tok is empty (0 bytes): the game has no words"}},
        {"a dictionary cut inside its letter table", SmallGame(2),
         [](const fs::path& f) { Truncate(f / "words.tok", 20); },
         {"Damaged: the words of 1 letter (a) lost: its section would start past the end of words.tok (20 bytes)",
          "Damaged: 16 letters (k-z) get no words: words.tok (20 bytes) ends inside its letter table"}},
        {"a dictionary cut inside its first word", SmallGame(2),
         [](const fs::path& f) { Truncate(f / "words.tok", 56); },
         {"Damaged: the words of 1 letter (l) lost: its section would start past the end of words.tok (56 bytes)",
          "Damaged: the words of letter a cut short: words.tok (56 bytes) ends inside its first word"}},
        {"a dictionary cut inside a later word", SmallGame(2), [](const fs::path& f) {
             // Built anew because the check needs a second word under a. The words are given in
             // alphabetical order, since an entry stores how many letters it shares with the word
             // before it.
             Bytes tok = gamewriter::EncodeWordsTok({{"apple", 3}, {"axe", 4}, {"look", 2}});
             // Apple takes bytes 52 to 59. Axe shares one letter, so it takes 60 to 64: the count,
             // two letters and a 2-byte number, of which the cut removes the second byte. The
             // section of l would start after that, so it is lost too.
             tok.resize(64);  // inside the number of axe
             WriteFile(f / "words.tok", tok);
         },
         {"Damaged: the words of 1 letter (l) lost: its section would start past the end of words.tok (64 bytes)",
          "Damaged: the words of letter a cut short: words.tok (64 bytes) ends inside its word 2; the 1 word before "
          "it is kept"}},
        {"a dictionary without its final end byte", SmallGame(2),
         [](const fs::path& f) { Truncate(f / "words.tok", 68); },
         {"Damaged: the words of letter l may be cut short: words.tok (68 bytes) ends after its word 1, without the "
          "section's end byte"}},
        {"a letter table of zeros before words", SmallGame(2),
         [&](const fs::path& f) { WriteFile(f / "words.tok", tableOfZeros); },
         {"Damaged: the letter table of words.tok is all zeros, though 6 more bytes follow it: the game has no words"}},
        {"more words than a dictionary can take", manyWords, [](const fs::path&) {},
         {"Damaged: the words from word 512 of letter b on dropped: the words before them fill the 64000 bytes a "
          "game's dictionary can take"}},
    };
    ExpectWarnings(cases);
}

// Leaving resources out is all the warnings add: the image is the one the
// game would give had its directories never listed them.
TEST_F(GameProblemsTest, AGameThatLosesAVolumeBuildsTheImageOfTheGameWithoutIt) {
    GameSpec damaged = WriteGame(TwoVolumeGame(), "damaged");
    // Removes nine logics and the view at one stroke; what remains is what SmallGame(2) has.
    fs::remove(fs::path(damaged.folder) / "vol.1");
    ASSERT_TRUE(Build(damaged));
    // Read now, because the second build writes to the same output path.
    const Bytes withWarnings = ReadBytes(output);
    // Ten resources are lost, but for one cause, so they share one warning.
    EXPECT_EQ(progress.warnings.size(), 1u);

    progress = RecordingProgress{};
    ASSERT_TRUE(Build(WriteGame(SmallGame(2), "whole")));
    EXPECT_TRUE(progress.warnings.empty());
    // Both games have the same name and differ in folder, so equal bytes also show that neither
    // the folder nor the warnings leave a trace in the image.
    EXPECT_EQ(ReadBytes(output), withWarnings);
}

// Faults of the build's own inputs: an empty interpreter image is told
// before the first game, a damaged vocabulary file once, after the first
// game (every game reads it), before that game's own warnings.
TEST_F(GameProblemsTest, DamagedInterpreterImageOrVocabularyFileWarnsOnce) {
    // Here `image` and `vocab` are file contents, unlike the fixture's strings of the same names,
    // which are the paths the contents are written to.
    struct Case {
        const char* what;
        Bytes image;
        Bytes vocab;
        std::string warning;
    };
    const Bytes goodImage(1000, 0x5A);
    const Bytes goodVocab = romtest::VocabularyFile({{"look", 0x0080}});
    // The end marker is the last byte of the file, so dropping it leaves one whole record and
    // nothing after it.
    const Bytes noEndMarker(goodVocab.begin(), goodVocab.end() - 1);
    // Starts from the file without its marker, so that the bytes added below are read as the
    // second record.
    Bytes cutRecord = noEndMarker;
    cutRecord.push_back(9);  // a record of 9 more bytes, of which the file holds 2
    cutRecord.push_back(0x80);
    cutRecord.push_back(0x00);
    const Case cases[] = {
        {"an empty interpreter image", {}, goodVocab,
         "the interpreter image " + image + " is empty (0 bytes); the cartridge cannot start without the interpreter"},
        {"a vocabulary file without its end marker", goodImage, noEndMarker,
         "the vocabulary file " + vocab +
             " is damaged: it has no end marker (the file ends after 1 record); its records are used up to there"},
        {"a vocabulary file whose last record runs past its end", goodImage, cutRecord,
         "the vocabulary file " + vocab +
             " is damaged: record 2 runs past the end of the file; its records are used up to there"},
    };
    // With logic 0 erased, picture 1 still lets the game build, and its own warning shows that the
    // warning about the build's inputs comes first.
    Game withoutLogic0 = SmallGame(2);
    withoutLogic0.resources.erase(withoutLogic0.resources.begin());
    GameSpec first = WriteGame(withoutLogic0, "first");
    // A whole game that adds no warning. It reads the same vocabulary file, so a warning given
    // once for each game would appear twice.
    GameSpec second = WriteGame(SmallGame(3), "second");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress = RecordingProgress{};
        // Both files are written for each case, so that the damage of the one before does not
        // carry over.
        WriteFile(image, c.image);
        WriteFile(vocab, c.vocab);
        // Calls BuildRom directly because Build takes a single game.
        EXPECT_TRUE(progress.Record(BuildRom(image, output, vocab, {first, second}, progress)));
        EXPECT_EQ(progress.warnings,
                  (std::vector<std::string>{c.warning, "Damaged: the game has no logic 0, so it cannot start"}));
    }
}

// "Error adding game: NAME" keeps its text; why is its detail.
TEST_F(GameProblemsTest, AGameThatCannotBeAddedSaysWhy) {
    // Unlike WarningCase, `damage` may also change the spec, which one case needs to take the
    // version profile away. `detail` is the reason given beside the fixed message.
    struct Case {
        const char* what;
        Game game;
        std::function<void(const fs::path& folder, GameSpec& spec)> damage;
        std::string detail;
    };
    Game empty = SmallGame(2);
    // No resources are left to list, so the version 2 directory files come out with 0 bytes.
    empty.resources.clear();
    Game emptyV3 = SmallGame(3);
    // Version 3 has one directory file for the four kinds. Its 8 bytes are their 2-byte offsets,
    // so it is not empty although it lists nothing.
    emptyV3.resources.clear();
    const Case cases[] = {
        {"every volume missing", SmallGame(2), [](const fs::path& f, GameSpec&) { fs::remove(f / "vol.0"); },
         "no resource could be read: 1 logic (0), 1 picture (1) dropped: vol.0 is missing"},
        {"empty directory files", empty, [](const fs::path&, GameSpec&) {},
         "the directory files hold no resources (logdir is 0 bytes, picdir is 0 bytes, viewdir is 0 bytes, snddir "
         "is 0 bytes)"},
        {"a combined directory file of empty kinds", emptyV3, [](const fs::path&, GameSpec&) {},
         "the directory files hold no resources (TGdir is 8 bytes)"},
        {"no version profile", SmallGame(2), [](const fs::path&, GameSpec& spec) { spec.profile = nullptr; },
         "no version profile was chosen for it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress = RecordingProgress{};
        GameSpec spec = WriteGame(c.game, c.what);
        // Passes the spec by reference, so a change made here reaches the build below.
        c.damage(fs::path(spec.folder), spec);
        EXPECT_FALSE(Build(spec));
        EXPECT_EQ(progress.messages, std::vector<std::string>{"Error adding game: Damaged"});
        EXPECT_EQ(progress.details, std::vector<std::string>{c.detail});
        // What was dropped is told within the detail and must not be repeated as a warning.
        EXPECT_TRUE(progress.warnings.empty());
    }
}

// Nine-bit LZW codes, least significant bit first.
Bytes Codes9(const std::vector<int>& codes) {
    // Codes must lie between 0 and 511, as a larger one would run into the bits of the next.
    // Example: 256 gives byte 00 and leaves one bit, 1; 65 shifted by 1 joins it to make 0x83,
    // with two zero bits left for a last byte 00.
    Bytes bytes;
    // Wide enough: at most 7 bits wait from the code before, and 9 more make 16.
    std::uint32_t buffer = 0;
    int bits = 0;
    for (int code : codes) {
        buffer |= static_cast<std::uint32_t>(code) << bits;
        // Adds the 9 new bits to the count first, then emits whole bytes from the low end while 8
        // or more bits are waiting.
        for (bits += 9; bits >= 8; bits -= 8, buffer >>= 8) bytes.push_back(static_cast<std::uint8_t>(buffer));
    }
    // The remaining bits go into a last byte filled up with zeros; without it the end of the final
    // code would be lost.
    if (bits > 0) bytes.push_back(static_cast<std::uint8_t>(buffer));
    return bytes;
}

// Unlike the losses above, these faults stop the build. Each must give one message, one detail and
// the kind DamagedGame.
TEST_F(GameProblemsTest, ReadErrorsNameTheFileAndTheFault) {
    struct Case {
        const char* what;
        Game game;
        std::function<void(const fs::path& folder)> damage;
        std::string message;
        std::string detail;
    };
    // Entry 259 is defined while it is read, with itself as its prefix:
    // decoding it never reaches a byte.
    const Bytes looping = Codes9({256, 65, 259, 65, 259, 257});
    // A volume of one version 3 record: 12 34, volume 0, expanded length 100, stored length 7,
    // then the stream. The lengths differ, so the data is expanded and not copied. The record
    // starts at offset 0, the 0x00000 in the expected detail.
    const Bytes volume =
        romtest::Concat({{0x12, 0x34, 0x00, 100, 0, static_cast<std::uint8_t>(looping.size()), 0}, looping});
    // The message quotes the full path, so this must match the folder WriteGame makes from the
    // case's `what`, "empty object", with the separator it adds.
    const std::string objectFolder = (dir.path() / "empty object").string() + kPathSeparator;
    const Case cases[] = {
        {"empty object", SmallGame(2), [](const fs::path& f) { WriteFile(f / "object", {}); },
         "Unable to read the inventory objects of \"" + objectFolder + "object\"!",
         "The file is 0 bytes, too short to hold the 2-byte offset of its names area."},
        {"damaged lzw", SmallGame(3), [&](const fs::path& f) { WriteFile(f / "TGvol.0", volume); },
         "lzw: error in code expansion.\n",
         "logic 0 in TGvol.0 at 0x00000: its compressed data is damaged (a code leads back through more than 4000 "
         "table entries)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress = RecordingProgress{};
        GameSpec spec = WriteGame(c.game, c.what);
        c.damage(fs::path(spec.folder));
        EXPECT_FALSE(Build(spec));
        EXPECT_EQ(progress.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(progress.details, std::vector<std::string>{c.detail});
        // Also proves that one error was reported, not several.
        EXPECT_EQ(progress.kinds, std::vector<ErrorKind>{ErrorKind::DamagedGame});
    }
}

}  // namespace
}  // namespace zemra
