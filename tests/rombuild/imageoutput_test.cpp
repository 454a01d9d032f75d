#include "files/outputfile.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "rombuild/romtestsupport.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using romtest::Bytes;
using romtest::ReadBytes;
using testsupport::TempDir;

std::vector<std::string> EntryNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

#ifndef _WIN32
unsigned ModeOf(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// Sets the process's umask for the life of the object.
class Umask {
public:
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask() { ::umask(saved_); }

private:
    mode_t saved_;
};
#endif

// The image goes to its output in one piece, as the driver writes it.
void WriteImage(OutputFile& out, const Bytes& bytes) { out.Write(bytes.data(), bytes.size()); }

// Until Commit the previous file is untouched and the bytes go to a file of
// their own beside it; Commit puts that file in its place.
TEST(ImageOutputTest, TheImageReplacesThePreviousOutputOnlyWhenCommitted) {
    TempDir dir;
    const fs::path path = dir.write("out.gba", Bytes{'o', 'l', 'd'});
    OutputFile out;
    ASSERT_TRUE(out.Open(path.string()));
    WriteImage(out, Bytes(100000, 7));
    EXPECT_EQ(ReadBytes(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(EntryNames(dir.path()).size(), 2u) << "the image is written beside the output";
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(ReadBytes(path), Bytes(100000, 7));
    EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"out.gba"});
}

TEST(ImageOutputTest, DiscardLeavesThePreviousOutputOrNoFile) {
    TempDir dir;
    const fs::path previous = dir.write("old.gba", Bytes{1, 2});
    const fs::path fresh = dir.path() / "new.gba";
    for (const fs::path& path : {previous, fresh}) {
        OutputFile out;
        ASSERT_TRUE(out.Open(path.string()));
        WriteImage(out, Bytes(70000, 9));
        out.Discard();
        EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"old.gba"}) << path;
    }
    {
        OutputFile out;
        ASSERT_TRUE(out.Open(fresh.string()));
        WriteImage(out, Bytes(10, 9));
    }  // neither committed nor discarded
    EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"old.gba"}) << "the destructor discards";
    EXPECT_EQ(ReadBytes(previous), (Bytes{1, 2}));
}

#ifndef _WIN32
// A new image gets what any new file gets under the user's umask; one that
// replaces an image keeps the permissions the user gave the old one.
TEST(ImageOutputTest, PermissionsOfANewAndOfAReplacedOutput) {
    TempDir dir;
    Umask mask(027);
    const fs::path fresh = dir.path() / "fresh.gba";
    const fs::path kept = dir.write("kept.gba", Bytes{1});
    ::chmod(kept.c_str(), 0604);
    for (const fs::path& path : {fresh, kept}) {
        OutputFile out;
        ASSERT_TRUE(out.Open(path.string()));
        WriteImage(out, Bytes{5});
        ASSERT_TRUE(out.Commit());
    }
    EXPECT_EQ(ModeOf(fresh), 0640u);
    EXPECT_EQ(ModeOf(kept), 0604u);
}
#endif

// Through a symbolic link the file it leads to is replaced; the link stays.
TEST(ImageOutputTest, LinkStaysAndItsFileIsReplaced) {
    TempDir dir;
    fs::create_directory(dir.path() / "images");
    const fs::path target = dir.write("images/real.gba", Bytes{1});
    std::error_code linkError;
    fs::create_symlink(target, dir.path() / "link.gba", linkError);
    // Windows lets only privileged users make symbolic links (and Wine none).
    if (linkError) GTEST_SKIP() << "cannot make a symbolic link: " << linkError.message();
    OutputFile out;
    ASSERT_TRUE(out.Open((dir.path() / "link.gba").string()));
    WriteImage(out, Bytes{4, 4});
    ASSERT_TRUE(out.Commit());
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.gba"));
    EXPECT_EQ(ReadBytes(target), (Bytes{4, 4}));
    EXPECT_EQ(EntryNames(dir.path() / "images"), std::vector<std::string>{"real.gba"});
}

#ifdef _WIN32
// Windows devices have names in every folder.
TEST(ImageOutputTest, DevicesAreWrittenInPlace) {
    TempDir dir;
    for (const std::string& device : {std::string("NUL"), (dir.path() / "nul.gba").string()}) {
        OutputFile null;
        ASSERT_TRUE(null.Open(device)) << device;
        WriteImage(null, Bytes(200000, 1));
        null.Seek(16);
        EXPECT_TRUE(null.Commit()) << device << ": " << null.problem();
    }
    EXPECT_TRUE(EntryNames(dir.path()).empty());
}

// A program that holds the image open without sharing it for writing (an
// emulator running it, say) keeps Windows from replacing it: the build says
// so, the file keeps its bytes and nothing is left beside it.
TEST(ImageOutputTest, OutputHeldOpenByAnotherProgramIsNotReplaced) {
    TempDir dir;
    const fs::path path = dir.write("held.gba", Bytes{'o', 'l', 'd'});
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    OutputFile out;
    const bool opened = out.Open(path.string());
    if (opened) WriteImage(out, Bytes(1000, 7));
    const bool closed = opened && out.Commit();
    CloseHandle(held);
    EXPECT_FALSE(closed);
    EXPECT_EQ(out.problem(),
              path.string() + ": cannot replace it: the file is open in another program, or read-only");
    EXPECT_EQ(ReadBytes(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"held.gba"});
}

// A read-only image is the user's wish that it stay: it is not replaced.
TEST(ImageOutputTest, ReadOnlyOutputIsNotReplaced) {
    TempDir dir;
    const fs::path path = dir.write("kept.gba", Bytes{1});
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    OutputFile out;
    const bool written = out.Open(path.string()) && (WriteImage(out, Bytes{5}), out.Commit());
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), Bytes{1});
    EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"kept.gba"});
}
#else
// A device has no folder to write beside it: it is written in place, and
// its faults are reported with the system's reason.
TEST(ImageOutputTest, DevicesAreWrittenInPlace) {
    if (!fs::exists("/dev/null") || !fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/null or /dev/full";
    OutputFile null;
    ASSERT_TRUE(null.Open("/dev/null"));
    WriteImage(null, Bytes(200000, 1));
    null.Seek(16);
    EXPECT_TRUE(null.Commit());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    OutputFile full;
    ASSERT_TRUE(full.Open("/dev/full"));
    WriteImage(full, Bytes(200000, 1));
    EXPECT_FALSE(full.Commit());
    EXPECT_EQ(full.problem(), "/dev/full: No space left on device");
}
#endif

}  // namespace
}  // namespace zemra
