// The object file reader over arbitrary files: the first byte picks the
// entry width (bit 0), the rest is the file, written into a temp folder
// that lives for one run only (libFuzzer may end without running exit
// handlers, so nothing is left for them to clean up).
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "agiread/error.h"
#include "agiread/gamereport.h"
#include "agiread/objects.h"
#include "agiread/profiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zemra-fuzz-objects-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream file(folder / "object", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    zemra::GameSpec game;
    game.profile = zemra::ProfileAt((data[0] & 1) ? 2 : 1);
    game.folder = folder.string() + zemra::kPathSeparator;
    zemra::GameData resources;
    try {
        zemra::ReadObjectFile(game, resources);
        // Every object named in the facts is one the tables hold.
        const zemra::ObjectFacts& facts = resources.report.objects;
        for (const auto* list : {&facts.namesPastEnd, &facts.namesBeforeArea, &facts.namesCut})
            for (int object : *list)
                if (object < 0 || static_cast<std::size_t>(object) >= facts.kept ||
                    !resources.inventoryNamePtrs[static_cast<std::size_t>(object)])
                    std::abort();
        zemra::DescribeGameProblems(game, resources.report, true);
    } catch (const zemra::Error&) {
        // A names area past the end of the file ends the build: expected.
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return 0;
}
