// zemra-screens IMAGE OUTDIR [PAGE...]: boots IMAGE in the emulator core with
// no window and writes PNG screenshots of what the console shows: each PAGE
// named, in order, or without one the first page (the menu, or the error or
// no-data page of a damaged image). Exit status 0 when every page was shown, 1 when the
// program did not get there (with the reason), 2 for a usage error.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/filepath.h"
#include "files/folders.h"
#include "files/outputfile.h"
#include "files/samefile.h"
#include "files/standardstreams.h"
#include "screens/imagefile.h"
#include "screens/navigator.h"
#include "screens/pngfile.h"

namespace {

constexpr const char* kUsage =
    "usage: zemra-screens IMAGE OUTDIR [PAGE...]\n"
    "  Boots IMAGE (a .gba file with the preview program) headless and writes\n"
    "  one PNG file per PAGE into OUTDIR, or without PAGE OUTDIR/first.png, the\n"
    "  page shown at power-on (the menu, or what is wrong with the image):\n"
    "    menu            the menu of games               menu.png\n"
    "    game:G          game G's page (G from 1), or    game-G.png\n"
    "                    its fault's page when damaged\n"
    "    picture:G:N     picture number N of game G      picture-G-NNN.png\n"
    "    words:G[:L]     game G's words (of letter L)    words-G-L.png\n"
    "    objects:G       game G's objects                objects-G.png\n"
    "    sounds:G        game G's sounds                 sounds-G.png\n"
    "    views:G[:V]     game G's first view (or view V) views-G[-VVV].png\n";

// The image is the one input: no screenshot may take its place.
void Save(const zemra::screens::Session& session, const std::filesystem::path& file, const std::string& image) {
    if (zemra::NamesSameFile(zemra::Utf8FromPath(file), image))
        throw std::runtime_error(zemra::Utf8FromPath(file) + " is the image being shown; name another OUTDIR");
    zemra::screens::Screen screen = session.screen();
    zemra::screens::WritePng(file, zemra::screens::kScreenWidth, zemra::screens::kScreenHeight, screen.rgb);
    std::printf("%s: %s\n", file.string().c_str(), zemra::screens::DescribeProbe(session.probe()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is opened: see files/standardstreams.h.
    zemra::OpenClosedStandardStreams();
    zemra::RemoveTemporaryOutputOnSignals();
    using namespace zemra::screens;
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::vector<PageRequest> pages;
    for (int i = 3; i < argc; ++i) {
        std::optional<PageRequest> request = ParsePageRequest(argv[i]);
        if (!request) {
            std::fprintf(stderr, "zemra-screens: no such page: %s\n%s", argv[i], kUsage);
            return 2;
        }
        pages.push_back(*request);
    }
    const std::string image = argv[1];
    const std::filesystem::path out = zemra::PathFromUtf8(argv[2]);
    try {
        Session session(ReadImageFile(zemra::PathFromUtf8(image)));
        std::string reason;
        if (!zemra::MakeFolders(argv[2], reason))
            throw std::runtime_error("cannot create the folder " + std::string(argv[2]) + ": " + reason);
        session.waitForFirstPage();
        if (pages.empty()) Save(session, out / "first.png", image);
        for (const PageRequest& request : pages) {
            ShowPage(session, request);
            Save(session, out / request.fileName(), image);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zemra-screens: %s\n", error.what());
        return 1;
    }
    return 0;
}
