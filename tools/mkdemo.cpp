// zemra-mkdemo OUTDIR: writes the bundled inputs that a fresh checkout
// builds its demo image from:
//   OUTDIR/demo/demo2  the version 2 demo game
//   OUTDIR/demo/demo3  the version 3 demo game (game ID DQ)
// The demo image takes the console preview program in the interpreter's
// place; the build makes it beside the tools.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "gamewriter/demogames.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using namespace zemra::gamewriter;
    if (argc != 2) {
        std::fprintf(stderr, "usage: zemra-mkdemo OUTDIR\n");
        return 2;
    }
    try {
        fs::path out = argv[1];
        WriteGameFolder(DemoVersion2Game(), out / "demo" / "demo2");
        WriteGameFolder(DemoVersion3Game(), out / "demo" / "demo3");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zemra-mkdemo: %s\n", error.what());
        return 1;
    }
    return 0;
}
