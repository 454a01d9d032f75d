#include "files/filepath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "agiread/gamefiles.h"
#include "files/inputfile.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

using testsupport::TempDir;

// Folder names from the whole of Unicode reach the files inside them, and
// come back from a folder listing as the same UTF-8 text. On Windows that
// takes the wide file functions: the ANSI code page holds none of the last
// three, and the last is a surrogate pair in UTF-16.
TEST(FilePathTest, NonAsciiFolderNamesReachTheirFiles) {
    const std::vector<std::string> names = {
        "J\xC3\xB5ulumaa \xC3\x84\xC3\x96",     // Jõulumaa ÄÖ
        "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0",     // Ёлка
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",  // 日本語
        "tree \xF0\x9F\x8E\x84",                // tree 🎄
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string folder = dir.folder() + name + kPathSeparator;
        std::filesystem::create_directory(PathFromUtf8(folder));
        std::ofstream(PathFromUtf8(folder + "WORDS.TOK"), std::ios::binary) << "abc";

        std::vector<std::string> listed;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            listed.push_back(Utf8FromPath(entry.path().filename()));
        EXPECT_EQ(listed, std::vector<std::string>{name});

        const std::string found = ResolveGameFile(folder, "words.tok");
        EXPECT_EQ(found, folder + "WORDS.TOK");
        EXPECT_EQ(FolderListing(folder).find("words.tok").value_or(""), found);
        std::vector<std::uint8_t> bytes;
        ASSERT_EQ(ReadInputFile(found, 1024, bytes), InputFault::NONE);
        EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    }
}

}  // namespace
}  // namespace zemra
