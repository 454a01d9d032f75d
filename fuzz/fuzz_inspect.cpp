// Fuzzes the image reader of `zemra inspect`. The first byte picks how the
// rest is used:
//   0  the bytes from the header on: 128 KB of 0xFF fill, then the input,
//      so that short inputs reach the header, the table and the blocks;
//   1  byte changes to a sound image of the version 2 demo game: groups of
//      a 3-byte little-endian offset into the game area and a new value;
//   2  the same image cut short (a 3-byte length into the game area), then
//      changed as in 1.
// The reader must end with a fault or a verdict, never read outside the
// image or crash; the shared checks are also run alone, with a source that
// traps any read at or past the image's end. The pictures of an image found
// sound are then read as `zemra render` reads them and drawn.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "agiread/error.h"
#include "cli/inspect.h"
#include "cli/picturesource.h"
#include "gamewriter/demogames.h"
#include "imagecheck/imagecheck.h"
#include "picdraw/picdraw.h"
#include "rombuild/builddriver.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kGameArea = 0x20000;

class SilentProgress : public zemra::ProgressDisplay {
public:
    void SelectRow(int) override {}
    void Repaint() override {}
    void SetStatus(const std::string&) override {}
};

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A sound image, built once through the real driver in a temp folder.
const Bytes& SoundImage() {
    static const Bytes image = [] {
        namespace fs = std::filesystem;
        std::random_device random;
        fs::path dir = fs::temp_directory_path() /
                       ("zemra-fuzz-inspect-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(dir);
        zemra::gamewriter::WriteGameFolder(zemra::gamewriter::DemoVersion2Game(), dir / "game");
        WriteFile(dir / "zemra.bin", Bytes(64, 0xEA));
        WriteFile(dir / "vocab.bin", Bytes{7, 0x80, 0, 'l', 'o', 'o', 'k', 0, 0});
        zemra::GameSpec spec{zemra::ProfileAt(1), "", "Demo", (dir / "game").string() + zemra::kPathSeparator};
        SilentProgress progress;
        Bytes bytes;
        if (zemra::BuildRom((dir / "zemra.bin").string(), (dir / "out.gba").string(), (dir / "vocab.bin").string(),
                            {spec}, progress)
                .built()) {
            std::ifstream file(dir / "out.gba", std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        std::error_code error;
        fs::remove_all(dir, error);
        return bytes;
    }();
    return image;
}

std::size_t ReadLE24(const std::uint8_t* data) { return data[0] | (data[1] << 8) | (data[2] << 16); }

void ApplyChanges(Bytes& image, const std::uint8_t* data, std::size_t size) {
    if (image.size() <= kGameArea) return;
    std::size_t area = image.size() - kGameArea;
    for (std::size_t at = 0; at + 4 <= size; at += 4)
        image[kGameArea + ReadLE24(data + at) % area] = data[at + 3];
}

std::uint8_t ReadInside(const void* context, std::uint32_t address) {
    const Bytes& image = *static_cast<const Bytes*>(context);
    if (address < zemra::kCartridgeBase || address - zemra::kCartridgeBase >= image.size()) __builtin_trap();
    return image[address - zemra::kCartridgeBase];
}

// The checks in the order a front end that shows the sound games of a
// damaged image would run them: every block whose entry passed.
void CheckEveryBlock(const Bytes& image) {
    namespace check = zemra::imagecheck;
    const check::ByteSource source{ReadInside, &image, zemra::kCartridgeBase + static_cast<std::uint32_t>(image.size()),
                                   true};
    check::Header header;
    check::Fault fault;
    if (!check::CheckHeader(source, header, fault)) {
        if (fault.code == kFaultNone && !check::HoldsNoGameData(fault)) __builtin_trap();
        return;
    }
    static check::Game games[zemra::kMaxGames];
    static check::BlockWork work;
    const std::uint32_t entries = check::CheckTable(source, header, games, fault);
    for (std::uint32_t game = 0; game < entries; ++game) {
        if (!check::CheckBlock(source, game, games[game], work, fault) && fault.game != game) __builtin_trap();
    }
    if (entries == header.gameCount) check::CheckImageEnd(source, games[entries - 1].blockEnd, fault);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Bytes image;
    const std::uint8_t* rest = data + 1;
    std::size_t restSize = size - 1;
    switch (data[0] % 3) {
    case 0:
        image.assign(kGameArea, 0xFF);
        image.insert(image.end(), rest, rest + restSize);
        break;
    case 1:
        image = SoundImage();
        ApplyChanges(image, rest, restSize);
        break;
    default:
        image = SoundImage();
        if (restSize >= 3 && image.size() > kGameArea) {
            image.resize(kGameArea + ReadLE24(rest) % (image.size() - kGameArea));
            rest += 3;
            restSize -= 3;
        }
        ApplyChanges(image, rest, restSize);
        break;
    }
    if (image.size() <= zemra::kLargestImage) CheckEveryBlock(image);
    std::ostream discard(nullptr);
    if (!zemra::InspectImage(image, discard).empty()) return 0;
    static const std::unique_ptr<zemra::PictureCanvas> canvas = std::make_unique<zemra::PictureCanvas>();
    zemra::GamePictures pictures;
    for (int game = 1; game <= 16; ++game) {
        int major = 0;
        if (!zemra::ReadImagePictures(image, game, pictures, &major).empty()) break;
        for (const auto& picture : pictures)
            if (picture) zemra::DrawPicture(picture->data(), picture->size(), major, *canvas);
    }
    return 0;
}
