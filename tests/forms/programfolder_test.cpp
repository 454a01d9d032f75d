// The program's folder, where the window looks for zemra.bin and vocab.bin.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/programfolder.h"

namespace zemra {
namespace {

TEST(ProgramFolder, WindowsCommandLineRule) {
    struct Case {
        std::string commandLine;
        std::string currentDirectory;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {"\"C:\\Tools\\plandorix.exe\" /x", "C:\\Work", "C:\\Tools"},
        {"\"D:\\plandorix.exe\"", "C:\\Work", "D:"},
        {"C:\\My Tools\\plandorix.exe", "C:\\Work", "C:"},  // unquoted: the first space ends the path
        {"plandorix.exe", "C:\\", "C:\\"},                  // a root keeps the system's backslash
        {"\"plandorix.exe\" /x", "C:\\Work", "C:\\Work"},   // the current directory has no quote to drop
        {"\"C:\\My Tools\\plandorix.exe\" a b", "", "C:\\My Tools"},
        {"C:\\Tab\tbed\\plandorix.exe", "", "C:\\Tab\tbed"},  // a tab does not end the path
        {"", "C:\\Work", "C:\\Work"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramFolderFromCommandLine(c.commandLine, c.currentDirectory), c.folder) << c.commandLine;
    // The defaults the window makes from the last one at a drive root: a
    // doubled backslash, which the file system accepts.
    EXPECT_EQ(ProgramFolderFromCommandLine("plandorix.exe", "C:\\") + "\\zemra.bin", "C:\\\\zemra.bin");
}

}  // namespace
}  // namespace zemra
