/*
 * Checks the folder calls against a real temporary tree, together with the file reader and writer
 * that must accept the same names. One test builds a path past the classic Windows length limit,
 * then makes, lists, writes, reads and removes through it, each step relying on the files left by
 * the one before. The other, built on Windows only, checks which names count as devices.
 */
#include "files/folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/filepath.h"
#include "files/inputfile.h"
#include "files/outputfile.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::TempDir;

// Sorted so that a comparison does not depend on the order in which the folder is listed.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<FolderEntry> entries;
    EXPECT_TRUE(ListFolder(folder, entries)) << folder;
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

// A folder whose full name is longer than the 260 characters of the plain
// Windows calls is made, listed, written and read like any other, also
// under the \\?\ form of its name on Windows.
TEST(FoldersTest, LongNamesAreMadeListedWrittenAndRead) {
    TempDir dir;
    // Each round adds 41 characters, a separator and a 40-character name, so the path ends between
    // 300 and 340 long while every single name stays short.
    std::string folder = dir.folder() + "long";
    while (folder.size() < 300) folder += std::string(1, kPathSeparator) + "a-folder-of-forty-characters-in-its-name";
    std::string reason;
    ASSERT_TRUE(MakeFolders(folder, reason)) << reason;
    EXPECT_EQ(KindOfFile(folder), FileKind::FOLDER);
    EXPECT_TRUE(MakeFolders(folder, reason)) << "a folder that is there already";
    const std::string file = folder + kPathSeparator + "WORDS.TOK";
    ASSERT_EQ(WriteFileReplacing(file, Bytes{1, 2, 3}), "");
    // Shorter than the first content, so a byte left over from it would show when the file is read
    // back below.
    ASSERT_EQ(WriteFileReplacing(file, Bytes{4, 5}), "") << "replaced";
    EXPECT_EQ(KindOfFile(file), FileKind::REGULAR);
    std::vector<std::string> names = {"OBJECT", "WORDS.TOK"};
    ASSERT_EQ(WriteFileReplacing(folder + kPathSeparator + "OBJECT", Bytes{6}), "");
    EXPECT_EQ(Names(folder), names);
    std::vector<std::string> spellings = {folder, folder + kPathSeparator};
#ifdef _WIN32
    // Windows takes a name in this form literally and resolves nothing relative in it, hence the
    // absolute path.
    spellings.push_back("\\\\?\\" + AbsolutePath(folder));
#endif
    for (const std::string& spelling : spellings) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(Names(spelling), names);
        Bytes bytes;
        // One spelling already ends in a separator; the others need one before the file name.
        std::string separator = IsPathSeparator(spelling.back()) ? "" : std::string(1, kPathSeparator);
        EXPECT_EQ(ReadInputFile(spelling + separator + "WORDS.TOK", 100, bytes), InputFault::NONE);
        EXPECT_EQ(bytes, (Bytes{4, 5}));
        // Rewrites the same byte under the same name, so the listing expected in the next round
        // still holds.
        EXPECT_EQ(WriteFileReplacing(spelling + separator + "OBJECT", Bytes{6}), "") << "written under that name";
        EXPECT_EQ(ReadInputFile(spelling + separator + "OBJECT", 100, bytes), InputFault::NONE);
        EXPECT_EQ(bytes, Bytes{6});
    }
    // Has to come before the removal below, while the file still occupies that name.
    EXPECT_FALSE(MakeFolders(file, reason)) << "a file is in the way";
    EXPECT_TRUE(RemoveFile(file));
    EXPECT_EQ(KindOfFile(file), FileKind::MISSING);
}

#ifdef _WIN32
// Reserved names are devices in every folder and letter case, there to be
// opened or not; in the \\?\ form they are plain names.
TEST(FoldersTest, WindowsDeviceNamesAreDevices) {
    TempDir dir;
    for (const std::string& name : {std::string("NUL"), std::string("nul"), std::string("COM1"), std::string("lpt9"),
                                    std::string("Con"), std::string("AUX"), dir.folder() + "PRN", dir.folder() + "nul."})
        EXPECT_EQ(KindOfFile(name), FileKind::OTHER) << name;
    // Only one digit may follow COM in a reserved name, and "console" merely begins like one. None
    // of these files exists, so MISSING shows they were looked up as plain names.
    for (const std::string& name : {dir.folder() + "COM10", dir.folder() + "console", "\\\\?\\" + dir.folder() + "NUL"})
        EXPECT_EQ(KindOfFile(name), FileKind::MISSING) << name;
}
#endif

}  // namespace
}  // namespace zemra
