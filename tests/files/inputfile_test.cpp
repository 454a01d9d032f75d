#include "files/inputfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "agiread/gamefiles.h"
#include "support/oddfiles.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testsupport::TempDir;

// Only a regular file is read; anything else is turned away before a read
// could wait on it. A FIFO here would hang the test, which its timeout then
// fails.
TEST(InputFileTest, OnlyRegularFilesAreReadSoAFifoNeverHangs) {
    TempDir dir;
    dir.write("plain", Bytes{1, 2, 3});
    fs::create_directory(dir.path() / "folder");
#ifndef _WIN32
    testsupport::MakeFifo(dir.path() / "fifo");
    fs::create_symlink(dir.path() / "plain", dir.path() / "link-to-plain");
    fs::create_symlink(dir.path() / "fifo", dir.path() / "link-to-fifo");
#endif
    struct Case {
        std::string path;
        InputFault fault;
        std::string reason;
    };
    const Case cases[] = {
        {(dir.path() / "plain").string(), InputFault::NONE, ""},
        {(dir.path() / "missing").string(), InputFault::CANNOT_OPEN, "No such file or directory"},
        {"", InputFault::CANNOT_OPEN, "No such file or directory"},
        {(dir.path() / "folder").string(), InputFault::NOT_REGULAR, "not a regular file but a folder"},
#ifdef _WIN32
        // Windows has no FIFOs in its file system; it names its devices.
        {"NUL", InputFault::NOT_REGULAR, "not a regular file but a device"},
#else
        {(dir.path() / "link-to-plain").string(), InputFault::NONE, ""},
        {(dir.path() / "fifo").string(), InputFault::NOT_REGULAR, "not a regular file but a FIFO (named pipe)"},
        {(dir.path() / "link-to-fifo").string(), InputFault::NOT_REGULAR, "not a regular file but a FIFO (named pipe)"},
        {"/dev/zero", InputFault::NOT_REGULAR, "not a regular file but a device"},
#endif
    };
    for (const Case& c : cases) {
        Bytes bytes{9};
        std::string reason = "unset";
        EXPECT_EQ(ReadInputFile(c.path, 100, bytes, &reason), c.fault) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
        EXPECT_EQ(bytes, (c.fault == InputFault::NONE ? Bytes{1, 2, 3} : Bytes{})) << c.path;
    }
}

// A sparse file of gigabytes costs nothing on disk; it must cost nothing in
// memory either: its size is known before a byte is read.
TEST(InputFileTest, SizeIsCheckedBeforeAnythingIsRead) {
    TempDir dir;
    const fs::path huge = testsupport::MakeSparseFile(dir.path() / "huge", 3ull << 30);
    Bytes bytes;
    std::string reason;
    EXPECT_EQ(ReadInputFile(huge.string(), kGameFileCeiling, bytes, &reason), InputFault::TOO_LARGE);
    EXPECT_EQ(reason, "too large: 3221225472 bytes, more than the 1048576 accepted");
    EXPECT_TRUE(bytes.empty());

    const fs::path exact = testsupport::MakeSparseFile(dir.path() / "exact", kGameFileCeiling);
    EXPECT_EQ(ReadInputFile(exact.string(), kGameFileCeiling, bytes, &reason), InputFault::NONE);
    EXPECT_EQ(bytes.size(), kGameFileCeiling);
}

TEST(InputFileTest, ReadsAtAPositionAsFarAsTheFileGoes) {
    TempDir dir;
    dir.write("data", Bytes{10, 11, 12, 13, 14});
    InputFile file;
    ASSERT_TRUE(file.open((dir.path() / "data").string()));
    EXPECT_EQ(file.length(), 5u);
    std::uint8_t got[4] = {};
    EXPECT_EQ(file.readAt(3, got, sizeof got), 2u);
    EXPECT_EQ(got[0], 13);
    EXPECT_EQ(got[1], 14);
    EXPECT_EQ(file.readAt(9, got, sizeof got), 0u);
    EXPECT_EQ(file.fault(), InputFault::NONE);
}

}  // namespace
}  // namespace zemra
