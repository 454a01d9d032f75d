// Every real game folder built alone by the `zemra` executable, as a user
// would, must give the very image recorded in imagehashes.tsv: its size and
// CRC-32. The table is the fixed point that a change of the readers, the
// word list or the image writer is measured against; a change that means
// to alter an image changes its row too. zemra.exe is held to the same
// table under Wine by tests/windows/same_images.sh.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/gametable.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;

struct RecordedImage {
    std::string folder;
    bool fails = false;  // the build must fail and leave no image
    std::uintmax_t size = 0;
    std::string crc32;  // eight lower-case hex digits
};

const fs::path kTable = fs::path(ZEMRA_SOURCE_DIR) / "tests" / "realgames" / "imagehashes.tsv";

// The rows under the header line; lines starting with '#' are comments.
std::vector<RecordedImage> ReadTable() {
    std::ifstream in(kTable);
    std::vector<RecordedImage> rows;
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> fields = testsupport::SplitTabs(line);
        if (fields.size() != 3) throw std::runtime_error("imagehashes.tsv: not three fields: " + line);
        RecordedImage row{fields[0], fields[1] == "fails", 0, fields[2]};
        if (!row.fails) row.size = std::stoull(fields[1]);
        rows.push_back(row);
    }
    return rows;
}

std::string Crc32Of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", crc32_z(0L, bytes.data(), bytes.size()));
    return hex;
}

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool HaveRealGames() { return fs::is_directory(ZEMRA_AGI_GAMES_DIR); }

TEST(RealGameImageTest, TableNamesEveryFolder) {
    if (!HaveRealGames()) GTEST_SKIP() << "no real game folders at " << ZEMRA_AGI_GAMES_DIR;
    std::set<std::string> folders, recorded;
    for (const fs::directory_entry& entry : fs::directory_iterator(ZEMRA_AGI_GAMES_DIR))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    for (const RecordedImage& row : ReadTable()) EXPECT_TRUE(recorded.insert(row.folder).second) << row.folder;
    EXPECT_EQ(folders, recorded) << "each game folder needs one row in " << kTable;
}

TEST(RealGameImageTest, EveryGameBuildsToItsRecordedImage) {
    if (!HaveRealGames()) GTEST_SKIP() << "no real game folders at " << ZEMRA_AGI_GAMES_DIR;
    const std::vector<RecordedImage> rows = ReadTable();
    ASSERT_FALSE(rows.empty()) << kTable << " holds no rows";
    const fs::path zemra = fs::path(ZEMRA_BINARY_DIR) / "zemra";
    const fs::path vocab = fs::path(ZEMRA_BINARY_DIR) / "vocab.bin";
    ASSERT_TRUE(fs::exists(zemra) && fs::exists(vocab)) << "build the zemra and bundled targets first";

    testsupport::TempDir dir;
    const fs::path interpreter = dir.path() / "interp.bin";
    std::ofstream(interpreter, std::ios::binary) << std::string(1000, '\xAA');
    const fs::path err = dir.path() / "stderr.txt";
    for (const RecordedImage& row : rows) {
        SCOPED_TRACE(row.folder);
        const fs::path image = dir.path() / (row.folder + ".gba");
        const std::string game = (fs::path(ZEMRA_AGI_GAMES_DIR) / row.folder).string() + "/";
        const std::string command = Quote(zemra.string()) + " build --interpreter " + Quote(interpreter.string()) +
                                    " --vocab " + Quote(vocab.string()) + " --output " + Quote(image.string()) +
                                    " --game " + Quote(game) + " >/dev/null 2>" + Quote(err.string());
        const int raw = std::system(command.c_str());
        const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        if (row.fails) {
            EXPECT_EQ(status, 1);
            EXPECT_FALSE(fs::exists(image)) << "a failed build left an image";
            EXPECT_FALSE(ReadText(err).empty()) << "the build failed without a message";
            continue;
        }
        EXPECT_EQ(status, 0) << ReadText(err);
        if (status != 0) continue;
        EXPECT_EQ(fs::file_size(image), row.size);
        EXPECT_EQ(Crc32Of(image), row.crc32);
        fs::remove(image);
    }
}

}  // namespace
}  // namespace zemra
