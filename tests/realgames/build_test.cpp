// Whole builds over every real game folder, sixteen games to an image as
// the tool allows: no game may crash the build; a game that cannot be added
// must say why; and every image built must hold a game table whose blocks
// and addresses are consistent from the first byte to the last.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "agiread/error.h"
#include "agiread/profiles.h"
#include "rombuild/builddriver.h"
#include "support/gametable.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kGamesPerImage = 16;
constexpr std::size_t kTable = 0x20020;

using testsupport::ReadRealGames;
using testsupport::RealGame;

class StatusProgress : public ProgressDisplay {
public:
    void SelectRow(int) override {}
    void Repaint() override {}
    void SetStatus(const std::string&) override { ++started; }
    int started = 0;
};

std::uint32_t LE32At(const Bytes& bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return 0xFFFFFFFF;
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::size_t At(std::uint32_t address) { return static_cast<std::size_t>(address - 0x08000000u); }

// Checks everything about one image that holds whatever game data: the
// header, and for each entry the order, alignment and sizes of its twelve
// sections and the targets of its address tables.
void CheckImage(const Bytes& file, const std::vector<GameSpec>& games) {
    ASSERT_GE(file.size(), kTable + 80 * games.size());
    EXPECT_EQ(std::string(file.begin() + 0x20000, file.begin() + 0x20016), "ZEMRA 1.0 '''TOLVEN'''");
    EXPECT_EQ(file[0x20018], games.size());
    std::uint32_t blockStart = 0x08000000 + static_cast<std::uint32_t>(kTable + 80 * games.size());
    for (std::size_t g = 0; g < games.size(); ++g) {
        SCOPED_TRACE(games[g].name);
        std::size_t entry = kTable + 80 * g;
        EXPECT_EQ(std::string(file.begin() + static_cast<std::ptrdiff_t>(entry),
                              file.begin() + static_cast<std::ptrdiff_t>(entry + 3)),
                  "AGi");
        EXPECT_EQ(file[entry + 3], games[g].profile->major);
        EXPECT_EQ(file[entry + 4] | (file[entry + 5] << 8), games[g].profile->versionCode);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[entry + 6])), games[g].name.substr(0, 25));
        std::uint32_t a[12];
        for (int i = 0; i < 12; ++i) {
            a[i] = LE32At(file, entry + 32 + 4 * static_cast<std::size_t>(i));
            EXPECT_EQ(a[i] % 4, 0u) << "section " << i;
        }
        const std::uint32_t base = a[0], logicDir = a[1], soundDir = a[4], objectNames = a[5], namePtrs = a[6],
                            rooms = a[7], wordList = a[8], letterIndex = a[9], bitmaps = a[10], bitmapPtrs = a[11];
        EXPECT_EQ(base, blockStart);
        EXPECT_GE(logicDir, base);
        for (int kind = 1; kind < 4; ++kind)
            EXPECT_EQ(a[1 + kind], logicDir + 1024u * static_cast<std::uint32_t>(kind));
        EXPECT_EQ(objectNames, soundDir + 1024);
        EXPECT_GE(namePtrs, objectNames);
        EXPECT_EQ(rooms, namePtrs + 1024);
        EXPECT_EQ(wordList, rooms + 256);
        EXPECT_GE(letterIndex, wordList + 4);
        EXPECT_EQ(bitmaps, letterIndex + 104);
        EXPECT_GE(bitmapPtrs, bitmaps);
        blockStart = bitmapPtrs + 1024;
        ASSERT_LE(At(blockStart), file.size());

        // Directory entries point at records inside the packed resources.
        for (std::size_t j = 0; j < 1024; ++j) {
            std::uint32_t record = LE32At(file, At(logicDir) + 4 * j);
            if (record == 0) continue;
            ASSERT_GE(record, base) << "slot " << j;
            ASSERT_LE(record + 5, logicDir) << "slot " << j;
            std::size_t r = At(record);
            EXPECT_EQ(file[r], 0x34) << "slot " << j;
            EXPECT_EQ(file[r + 1], 0x12) << "slot " << j;
            EXPECT_LE(record + 5 + (file[r + 3] | (file[r + 4] << 8)), logicDir) << "slot " << j;
        }
        // Letter index entries point at a record of their letter.
        for (std::size_t letter = 0; letter < 26; ++letter) {
            std::uint32_t record = LE32At(file, At(letterIndex) + 4 * letter);
            if (record == 0) continue;
            ASSERT_GE(record, wordList);
            ASSERT_LT(record + 3, letterIndex);
            EXPECT_EQ(file[At(record) + 3], 'a' + letter);
            EXPECT_EQ(file[At(record)], 4 + std::strlen(reinterpret_cast<const char*>(&file[At(record) + 3])));
        }
        // Maps lie back to back in logic order, one size for all, and only
        // logics that exist have one.
        std::vector<std::uint32_t> maps;
        for (std::size_t j = 0; j < 256; ++j) {
            std::uint32_t map = LE32At(file, At(bitmapPtrs) + 4 * j);
            if (map == 0) continue;
            EXPECT_NE(LE32At(file, At(logicDir) + 4 * j), 0u) << "logic " << j << " has a map but no resource";
            maps.push_back(map);
        }
        if (!maps.empty()) {
            EXPECT_EQ(maps[0], bitmaps);
            std::uint32_t size = maps.size() > 1 ? maps[1] - maps[0] : bitmapPtrs - bitmaps;
            EXPECT_GE(size, 1u);
            for (std::size_t m = 1; m < maps.size(); ++m) EXPECT_EQ(maps[m] - maps[m - 1], size);
            EXPECT_LE(maps.back() + size, bitmapPtrs);
            EXPECT_GT(maps.back() + size + 4, bitmapPtrs);
        } else {
            EXPECT_EQ(bitmaps, bitmapPtrs);
        }
    }
    EXPECT_EQ(file.size(), At(blockStart)) << "the last block ends the image";
}

TEST(RealGameBuildTest, EveryGameBuildsOrSaysWhyNot) {
    std::vector<GameSpec> pending;
    for (const RealGame& row : ReadRealGames()) {
        pending.push_back(row.spec());
        ASSERT_NE(pending.back().profile, nullptr) << row.folder;
    }
    if (pending.empty()) GTEST_SKIP() << "no real game folders at " << ZEMRA_AGI_GAMES_DIR;
    ASSERT_FALSE(pending.empty());

    testsupport::TempDir dir;
    const std::string image = (dir.path() / "zemra.bin").string();
    const std::string vocab = (dir.path() / "vocab.bin").string();
    {
        std::ofstream(image, std::ios::binary) << std::string(4096, '\x7F');
        // "look" and "get" flag their word numbers; everything else is unknown.
        const Bytes vocabBytes = {7, 0x80, 0, 'l', 'o', 'o', 'k', 0, 6, 0x81, 0, 'g', 'e', 't', 0, 0};
        std::ofstream(vocab, std::ios::binary).write(reinterpret_cast<const char*>(vocabBytes.data()), 16);
    }

    std::map<std::string, std::string> failures;  // folder -> what stopped it
    std::vector<std::string> warnings;
    std::size_t built = 0, images = 0;
    std::size_t next = 0;
    while (next < pending.size()) {
        std::vector<GameSpec> batch(
            pending.begin() + static_cast<std::ptrdiff_t>(next),
            pending.begin() + static_cast<std::ptrdiff_t>(std::min(next + kGamesPerImage, pending.size())));
        const std::string output = (dir.path() / ("batch" + std::to_string(images++) + ".gba")).string();
        StatusProgress progress;
        const BuildResult result = BuildRom(image, output, vocab, batch, progress);
        warnings.insert(warnings.end(), result.warnings.begin(), result.warnings.end());
        if (result.built()) {
            std::ifstream in(output, std::ios::binary);
            Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            CheckImage(file, batch);
            built += batch.size();
            next += batch.size();
            continue;
        }
        // The game whose status was set last stopped the build; the games
        // after it go into the next image.
        ASSERT_GE(progress.started, 1) << "a build over real games stopped before its first game";
        const GameSpec& stopped = batch[static_cast<std::size_t>(progress.started - 1)];
        const Error& error = *result.error;
        failures[stopped.name] = (IsReadError(error.kind()) ? "fatal: " : "") + error.message();
        EXPECT_FALSE(failures[stopped.name].empty()) << stopped.name << " failed without a message";
        built += static_cast<std::size_t>(progress.started - 1);
        next += static_cast<std::size_t>(progress.started);
    }

    std::cout << "[ real games ] " << built << " of " << pending.size() << " games built in " << images << " images; "
              << failures.size() << " could not be added:\n";
    for (const auto& [folder, reason] : failures) std::cout << "    " << folder << ": " << reason << "\n";
    EXPECT_EQ(built + failures.size(), pending.size());

    // groza's OBJECT file is a 6-byte placeholder whose names area would
    // begin past its end; reading it ends the build as any unreadable file does.
    const std::map<std::string, std::string> known = {{"groza", "fatal: Unable to read the inventory objects of"}};
    for (const auto& [folder, reason] : failures) {
        auto found = known.find(folder);
        EXPECT_TRUE(found != known.end() && reason.rfind(found->second, 0) == 0)
            << folder << " could not be added: " << reason;
    }

    // The games that lose resources or words, and why: directories that name
    // volumes the game never shipped (demo2, xmas), a sound directory that
    // runs to the end of kq4dem's file and a picture of it marked packed but
    // stored unexpanded, sound entries of spbike that point at no resource
    // header, words of 0fb053 that its letter table of zeros never leads to.
    // Every other game is built whole and starts.
    std::map<std::string, std::vector<std::string>> reasons;  // folder -> the end of each warning
    for (const std::string& warning : warnings) {
        std::size_t colon = warning.find(": ");
        ASSERT_NE(colon, std::string::npos) << warning;
        std::size_t last = warning.rfind(": ");
        reasons[warning.substr(0, colon)].push_back(warning.substr(last + 2));
    }
    const std::map<std::string, std::vector<std::string>> expected = {
        {"0fb053", {"the game has no words"}},
        {"demo2", {"vol.3 is missing"}},
        {"kq4dem", {"no end code (FF)", "dmdir claims 662 sound entries, more than the 256 a kind can have; no sounds were read from it"}},
        {"spbike", {"the directory points at no resource header (12 34) in vol.0"}},
        {"xmas", {"vol.1 is missing", "vol.2 is missing", "vol.15 is missing"}},
    };
    EXPECT_EQ(reasons, expected);
}

}  // namespace
}  // namespace zemra
