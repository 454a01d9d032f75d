// Builds an image from three small games and checks it against a model of
// the layout written here from the games' definitions: where each section
// lies, what each address points at, and every byte in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "gamewriter/gamewriter.h"
#include "rombuild/builddriver.h"
#include "rombuild/romtestsupport.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

using gamewriter::LogicBuilder;
using gamewriter::Storage;
using romtest::Bytes;
using romtest::LE32At;

// A word as the image should hold it: ModelBlock writes the number low byte first and the text
// with a closing zero.
struct ExpectedWord {
    std::string text;
    std::uint16_t number;  // as written, flag included
};

// A game definition for gamewriter together with the results that can't be read straight off it:
// the word records that survive, and the usage maps.
struct Fixture {
    std::string name;
    int profileRow;
    gamewriter::Game game;
    std::optional<std::vector<ExpectedWord>> words;  // sorted; none when WORDS.TOK has no section
    std::uint32_t bitmapSize;
    std::map<int, Bytes> maps;  // logic number -> its word usage map
};

// Version 2, DOS-style upper-case names, a loose logic file, a synonym and
// a word the vocabulary flags.
Fixture VersionTwoGame() {
    Fixture f;
    f.name = "Upper Case Quest";
    f.profileRow = 1;
    gamewriter::Game& g = f.game;
    g.major = 2;
    g.upperCaseNames = true;
    // The loose logic carries volume 1, yet the model sorts it ahead of volume 0 and gives it
    // volume byte 0. The records should therefore lie as logic 3, logic 0, logic 5, view 2, sound
    // 0, picture 1.
    g.resources = {
        {LOGIC, 0, LogicBuilder().said({2}).returns().message("You see nothing.").build(), 0, Storage::Plain},
        {LOGIC, 3, LogicBuilder().said({12}).returns().message("A bag.").message("Two").build(), 1, Storage::Loose},
        {LOGIC, 5, LogicBuilder().assignN(10, 1).returns().build(), 0, Storage::Plain},
        {PICTURE, 1, {0xF0, 0x02, 0xF6, 0x10, 0x10, 0x20, 0x20, 0xFF}, 1, Storage::Plain},
        {VIEW, 2, {1, 2, 3, 4, 5, 6, 7}, 0, Storage::Plain},
        {SOUND, 0, {8, 0, 0, 0, 0xFF, 0xFF}, 0, Storage::Plain},
    };
    g.words = {{"apple", 3}, {"axe", 7}, {"bag", 12}, {"hatchet", 7}, {"look", 2}, {"zebra", 20}};
    g.objects = {{"?", 0}, {"key", 3}, {"lamp", 255}};
    // "look" is flagged by the vocabulary; "hatchet" shares axe's number and gets no record.
    f.words = std::vector<ExpectedWord>{{"apple", 3}, {"axe", 7}, {"bag", 12}, {"look", 0x8002}, {"zebra", 20}};
    // A map has two bits per word number, so word n sits in byte n / 4. The highest number here is
    // 20, which needs byte 5 and so 6 bytes.
    f.bitmapSize = (20 + 1) / 4 + 1;
    // Logic 5 says nothing and gets no map, so its map pointer stays 0.
    Bytes map0(f.bitmapSize, 0), map3(f.bitmapSize, 0);
    map0[0] = 0x10;  // word 2, mark 1
    map3[3] = 0x01;  // word 12, mark 1
    map3[0] = 0x20;  // logic 0's word 2 merged in as mark 2
    f.maps = {{0, map0}, {3, map3}};
    return f;
}

// Version 3 with a combined directory, an LZW logic and a nibble-packed picture.
Fixture VersionThreeGame() {
    Fixture f;
    f.name = "Three";
    f.profileRow = 4;
    gamewriter::Game& g = f.game;
    g.major = 3;
    g.gameId = "TG";
    // The packed forms are listed with their plain data, because the model expects records to hold
    // the unpacked bytes. View 0 has 300 bytes, 0x012C, so the high byte of the record size is
    // nonzero too.
    g.resources = {
        {LOGIC, 0, LogicBuilder().said({5}).returns().message("Opened.").build(), 0, Storage::Lzw},
        {PICTURE,
         2,
         {0xF0, 0x04, 0xF8, 0x30, 0x40, 0xF2, 0x0A, 0xF6, 0x01, 0x02, 0x50, 0x60, 0xFF},
         0,
         Storage::Nibble},
        {VIEW, 0, Bytes(300, 0x33), 1, Storage::Plain},
        {VIEW, 200, {9, 9, 9}, 1, Storage::Lzw},
    };
    g.words = {{"door", 6}, {"open", 5}};
    g.objects = {{"stone", 9}};
    f.words = std::vector<ExpectedWord>{{"door", 6}, {"open", 5}};
    f.bitmapSize = (6 + 1) / 4 + 1;
    // Word 5 is in byte 1 at bits 2 and 3, so mark 1 gives 0x04.
    f.maps = {{0, Bytes{0x00, 0x04}}};  // word 5, mark 1
    return f;
}

// No words at all: every letter offset of WORDS.TOK is 0.
Fixture WordlessGame() {
    Fixture f;
    f.name = "Quiet";
    f.profileRow = 0;
    f.game.major = 2;
    // The single record takes 6 bytes, so two zeros must follow it before the logic directory.
    f.game.resources = {{PICTURE, 0, {0xFF}, 0, Storage::Plain}};
    f.game.objects = {{"?", 0}};
    f.bitmapSize = 1;
    return f;
}

// Lowest byte first: 0x08020110 becomes 10 01 02 08.
void AppendLE32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One game's block and its table entry as the console interpreter expects them.
struct ExpectedBlock {
    Bytes bytes;
    // Start addresses of the twelve sections in layout order. They also form the last 48 bytes of
    // the game's table entry.
    std::uint32_t addresses[12];
};

// Appends the sections strictly in order and notes each start just before its bytes go in. The
// base must be a multiple of 4; the block ends with a 1024-byte table on a 4-byte boundary, so the
// next game's base is one as well.
ExpectedBlock ModelBlock(const Fixture& f, std::uint32_t base) {
    ExpectedBlock out;
    Bytes& b = out.bytes;
    // Console address of the next byte to be appended. It moves with every append, so it has to be
    // read before the data it should point at.
    auto address = [&] { return base + static_cast<std::uint32_t>(b.size()); };
    auto align = [&] {
        while (address() % 4 != 0) b.push_back(0);
    };

    // Loose files first, then volume by volume; kind, then number, within each.
    std::vector<const gamewriter::Resource*> order;
    for (const auto& r : f.game.resources) order.push_back(&r);
    // Loose files get volume -1 to sort before volume 0. Kind and number then settle the order
    // within a volume.
    auto key = [](const gamewriter::Resource* r) {
        return std::make_tuple(r->storage == Storage::Loose ? -1 : r->volume, static_cast<int>(r->kind), r->number);
    };
    std::sort(order.begin(), order.end(), [&](auto* x, auto* y) { return key(x) < key(y); });
    std::map<std::pair<int, int>, std::uint32_t> recordAddress;
    out.addresses[0] = base;
    for (const auto* r : order) {
        // Taken before the header is written, since directory entries point at the header and not
        // at the data.
        recordAddress[{r->kind, r->number}] = address();
        std::uint8_t volumeByte = r->storage == Storage::Loose ? 0 : static_cast<std::uint8_t>(r->volume);
        // The top bit marks a picture that was stored nibble-packed, so picture 2 of the version 3
        // game gets 0x80. LZW storage leaves no mark.
        if (r->storage == Storage::Nibble) volumeByte |= 0x80;
        // Five header bytes: 0x1234 low byte first, the volume byte, then the data size in 16
        // bits.
        b.insert(b.end(), {0x34, 0x12, volumeByte, static_cast<std::uint8_t>(r->data.size() & 0xFF),
                           static_cast<std::uint8_t>(r->data.size() >> 8)});
        b.insert(b.end(), r->data.begin(), r->data.end());
    }
    align();
    for (int kind = 0; kind < 4; ++kind) {
        out.addresses[1 + kind] = address();
        for (int j = 0; j < 256; ++j) {
            auto found = recordAddress.find({kind, j});
            // A resource the game lacks has address 0. Each directory has 256 entries whatever the
            // game holds.
            AppendLE32(b, found == recordAddress.end() ? 0 : found->second);
        }
    }

    out.addresses[5] = address();
    std::vector<std::uint32_t> namePositions;
    std::uint32_t namesStart = address();
    for (const auto& object : f.game.objects) {
        // Positions are relative to the first name. For "?", "key" and "lamp" they are 0, 2 and 6,
        // and the 11 bytes of names need one zero of alignment.
        namePositions.push_back(address() - namesStart);
        b.insert(b.end(), object.name.begin(), object.name.end());
        b.push_back(0);
    }
    align();
    out.addresses[6] = address();
    for (std::size_t i = 0; i < 256; ++i) AppendLE32(b, i < namePositions.size() ? namesStart + namePositions[i] : 0);
    out.addresses[7] = address();
    // 256 single bytes keep the address a multiple of 4, so the word list follows without padding.
    for (std::size_t i = 0; i < 256; ++i) b.push_back(i < f.game.objects.size() ? f.game.objects[i].room : 0);

    out.addresses[8] = address();
    std::uint32_t letters[26] = {};
    if (f.words) {
        for (std::size_t i = 0; i < f.words->size(); ++i) {
            const ExpectedWord& w = (*f.words)[i];
            // A zero byte closes the words of one letter before the next letter starts. In the
            // first game "apple" and "axe" take 16 bytes, the zero is byte 16 and "bag" starts at
            // byte 17.
            if (i > 0 && (*f.words)[i - 1].text[0] != w.text[0]) b.push_back(0);
            std::size_t letter = static_cast<std::size_t>(w.text[0] - 'a');
            // Only the first word of a letter sets its entry; 0 still means that the letter has no
            // words.
            if (letters[letter] == 0) letters[letter] = address();
            // The length counts the whole record: itself, two number bytes, the text and the
            // closing zero. "apple" gives 9.
            b.push_back(static_cast<std::uint8_t>(w.text.size() + 4));
            b.push_back(static_cast<std::uint8_t>(w.number & 0xFF));
            b.push_back(static_cast<std::uint8_t>(w.number >> 8));
            b.insert(b.end(), w.text.begin(), w.text.end());
            b.push_back(0);
        }
        b.push_back(0);
    } else {
        // A game without a word section still gets four zero bytes, so the letter index has its
        // own address.
        b.insert(b.end(), 4, 0);
    }
    align();
    out.addresses[9] = address();
    for (std::uint32_t entry : letters) AppendLE32(b, entry);

    out.addresses[10] = address();
    std::uint32_t mapAddress[256] = {};
    // The map iterates by rising logic number, which fixes the order of the usage maps. With no
    // maps this section is empty and shares its address with the pointer table.
    for (const auto& [logic, map] : f.maps) {
        mapAddress[logic] = address();
        b.insert(b.end(), map.begin(), map.end());
    }
    align();
    out.addresses[11] = address();
    for (std::uint32_t entry : mapAddress) AppendLE32(b, entry);
    return out;
}

// Builds one image from all three games, compares it with the model, then follows pointers read
// from the file itself.
TEST(EndToEndTest, ImageMatchesTheLayoutModelSectionBySection) {
    testsupport::TempDir dir;
    std::vector<Fixture> fixtures = {VersionTwoGame(), VersionThreeGame(), WordlessGame()};
    std::vector<GameSpec> specs;
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        std::filesystem::path folder = dir.path() / ("game" + std::to_string(i));
        gamewriter::WriteGameFolder(fixtures[i].game, folder);
        GameSpec spec;
        spec.profile = ProfileAt(fixtures[i].profileRow);
        spec.gameId = fixtures[i].game.gameId;
        spec.name = fixtures[i].name;
        spec.folder = folder.string() + kPathSeparator;
        specs.push_back(spec);
    }
    // The interpreter is shorter than 0x20000 bytes, so the test also covers the 0xFF fill up to
    // that offset.
    Bytes interpreter(5001);
    for (std::size_t i = 0; i < interpreter.size(); ++i) interpreter[i] = static_cast<std::uint8_t>(i * 31);
    std::string image = dir.write("zemra.bin", interpreter).string();
    // Both words occur in the first game, but its expected list has the flag on "look" alone;
    // "axe" must keep plain 7.
    std::string vocab = dir.write("vocab.bin", romtest::VocabularyFile({{"look", 0x00C1}, {"axe", 0x0100}})).string();
    std::string output = (dir.path() / "out.gba").string();
    romtest::RecordingProgress progress;
    ASSERT_TRUE(progress.Record(BuildRom(image, output, vocab, specs, progress)))
        << ::testing::PrintToString(progress.messages);
    Bytes file = romtest::ReadBytes(output);

    Bytes expected = interpreter;
    expected.resize(0x20000, 0xFF);
    const std::string signature = "ZEMRA 1.0 '''TOLVEN'''";
    expected.insert(expected.end(), signature.begin(), signature.end());
    // The signature's 22 bytes and these 10 make 32, which puts the game table at 0x20020.
    expected.insert(expected.end(), {0, 0, 3, 0, 0, 0, 0, 0, 0, 0});
    // Reserves three 80-byte entries as zeros. The loop below fills them in place while blocks are
    // appended behind them, from offset 0x20110.
    expected.resize(0x20020 + 80 * 3, 0);
    std::uint32_t address = 0x08000000 + static_cast<std::uint32_t>(expected.size());
    EXPECT_EQ(address, 0x08020110u);

    for (std::size_t g = 0; g < fixtures.size(); ++g) {
        SCOPED_TRACE(fixtures[g].name);
        const Fixture& f = fixtures[g];
        ExpectedBlock block = ModelBlock(f, address);
        std::size_t entry = 0x20020 + 80 * g;
        const VersionProfile* profile = ProfileAt(f.profileRow);
        Bytes entryBytes = {'A',
                            'G',
                            'i',
                            static_cast<std::uint8_t>(profile->major),
                            static_cast<std::uint8_t>(profile->versionCode & 0xFF),
                            static_cast<std::uint8_t>(profile->versionCode >> 8)};
        entryBytes.insert(entryBytes.end(), f.name.begin(), f.name.end());
        // Six header bytes and the name are filled with zeros to 32. The twelve address words add
        // 48, which completes the 80-byte entry.
        entryBytes.resize(32, 0);
        for (std::uint32_t word : block.addresses) AppendLE32(entryBytes, word);
        std::copy(entryBytes.begin(), entryBytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(entry));

        const char* sectionNames[12] = {"packed resources", "logic directory", "picture directory",    "view directory",
                                        "sound directory",  "object names",    "object name pointers", "object rooms",
                                        "word list",        "letter index",    "word usage maps",      "map pointers"};
        for (int s = 0; s < 12; ++s) {
            EXPECT_EQ(LE32At(file, entry + 32 + 4 * static_cast<std::size_t>(s)), block.addresses[s])
                << sectionNames[s];
            EXPECT_EQ(block.addresses[s] % 4, 0u) << sectionNames[s];
            // A section reaches to the start of the next one, so its alignment bytes are compared
            // too. The last one ends with the block.
            std::uint32_t next =
                s < 11 ? block.addresses[s + 1] : address + static_cast<std::uint32_t>(block.bytes.size());
            std::size_t from = block.addresses[s] - address;
            EXPECT_EQ(romtest::Slice(file, romtest::OffsetOf(block.addresses[s]), next - block.addresses[s]),
                      romtest::Slice(block.bytes, from, next - block.addresses[s]))
                << sectionNames[s];
        }
        expected.insert(expected.end(), block.bytes.begin(), block.bytes.end());
        // The next game's block starts directly behind this one, so the games must be taken in
        // table order.
        address += static_cast<std::uint32_t>(block.bytes.size());
    }
    EXPECT_EQ(file.size(), expected.size());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both images.
    EXPECT_TRUE(file == expected) << "the image differs from the model outside the sections checked above";

    // Every directory address points at a record header with the resource's data.
    const Fixture& two = fixtures[0];
    std::size_t entry = 0x20020;
    for (const auto& r : two.game.resources) {
        // Offset 36 is address word 1, the logic directory, and each further kind is one word on.
        // These addresses come from the file, so a wrong pointer shows up even without the model.
        std::uint32_t record = LE32At(file, romtest::OffsetOf(LE32At(file, entry + 36 + 4 * r.kind)) + 4 * r.number);
        std::size_t at = romtest::OffsetOf(record);
        EXPECT_EQ(romtest::LE16At(file, at), 0x1234) << r.kind << "." << r.number;
        // The data starts behind the 5-byte header.
        EXPECT_EQ(romtest::Slice(file, at + 5, r.data.size()), r.data) << r.kind << "." << r.number;
    }
    // Every object name pointer points at the object's name.
    for (std::size_t i = 0; i < two.game.objects.size(); ++i) {
        // Offset 56 is 32 + 4 * 6, the address word of the object name pointers.
        std::uint32_t name = LE32At(file, romtest::OffsetOf(LE32At(file, entry + 56)) + 4 * i);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[romtest::OffsetOf(name)])), two.game.objects[i].name);
    }
}

}  // namespace
}  // namespace zemra
