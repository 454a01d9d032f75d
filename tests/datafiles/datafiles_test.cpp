// Where the tools look for their data files when the user names none.
#include <gtest/gtest.h>

#include <fstream>

#include "datafiles/datafiles.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// The folders come back in the order they are searched, so the whole list is compared, order
// included. The three inputs are passed in as strings, which keeps the result free of the
// environment the test runs in.
TEST(DataFolders, BesideTheProgramThenTheUsersThenTheInstalledOnes) {
    struct Case {
        std::string program, xdgDataHome, home;
        std::vector<std::string> folders;
    };
    // The installed folder replaces the last part of the program's own: /opt/z/bin/ gives
    // /opt/z/share/zemra/, and an empty program folder gives the relative ../share/zemra/. With
    // neither a data home nor a home, the user's folder drops out of the list.
    const Case cases[] = {
        {"/usr/bin/", "", "/home/ann", {"/usr/bin/", "/home/ann/.local/share/zemra/", "/usr/share/zemra/"}},
        {"/usr/bin/", "/data", "/home/ann", {"/usr/bin/", "/data/zemra/", "/usr/share/zemra/"}},
        // The XDG rules ignore a relative path: the default stands.
        {"/opt/z/bin/", "data", "/home/ann", {"/opt/z/bin/", "/home/ann/.local/share/zemra/", "/opt/z/share/zemra/"}},
        {"/usr/bin/", "", "", {"/usr/bin/", "/usr/share/zemra/"}},
        {"", "", "", {"", "../share/zemra/"}},
    };
    for (const Case& c : cases) EXPECT_EQ(DataFolders(c.program, c.xdgDataHome, c.home), c.folders) << c.program;
}
#endif

TEST(DataFolders, TheFirstFolderHoldingTheFileWins) {
    testsupport::TempDir dir;
    std::vector<std::string> folders;
    // Each folder ends in a separator because the expected results below are plain joins of folder
    // and file name.
    for (const char* name : {"bin", "user", "share"}) {
        fs::create_directory(dir.path() / name);
        folders.push_back((dir.path() / name).string() + static_cast<char>(fs::path::preferred_separator));
    }
    // An empty string is the answer for a file that is in no folder.
    EXPECT_EQ(FindDataFile(folders, "zemra.bin"), "");
    EXPECT_EQ(DescribeMissingDataFile(folders, "zemra.bin"),
              "zemra.bin was found in none of: " + folders[0] + ", " + folders[1] + ", " + folders[2]);
    // A folder of that name is not the file.
    fs::create_directory(dir.path() / "bin" / "zemra.bin");
    std::ofstream(dir.path() / "share" / "zemra.bin") << "x";
    EXPECT_EQ(FindDataFile(folders, "zemra.bin"), folders[2] + "zemra.bin");
    // The copy in share is still there, so the answer moving from folders[2] to folders[1] shows
    // that order decides.
    std::ofstream(dir.path() / "user" / "zemra.bin") << "x";
    EXPECT_EQ(FindDataFile(folders, "zemra.bin"), folders[1] + "zemra.bin");
}

}  // namespace
}  // namespace zemra
