#include "files/outputfile.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "support/oddfiles.h"
#include "support/tempdir.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testsupport::TempDir;

std::vector<std::string> EntryNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(Utf8FromPath(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

Bytes ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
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

// The output keeps its old bytes until Commit, the new ones going to a file
// of their own beside it; what went wrong is said with the output's name.
TEST(OutputFileTest, ReplacesOnlyOnCommitAndSaysWhatFailed) {
    TempDir dir;
    const fs::path path = dir.write("out.png", Bytes{'o', 'l', 'd'});
    OutputFile file;
    ASSERT_TRUE(file.Open(Utf8FromPath(path)));
    EXPECT_FALSE(file.InPlace());
    ASSERT_TRUE(file.Write(Bytes(100000, 3).data(), 100000));
    ASSERT_TRUE(file.Truncate(10));
    ASSERT_TRUE(file.Write(Bytes{9}.data(), 1));
    EXPECT_EQ(ReadBytes(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(EntryNames(dir.path()).size(), 2u) << "the bytes are written beside the output";
    ASSERT_TRUE(file.Commit());
    Bytes expected(10, 3);
    expected.push_back(9);
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"out.png"});

    fs::create_directory(dir.path() / "folder");
    const std::string folder = Utf8FromPath(dir.path() / "folder");
    EXPECT_EQ(WriteFileReplacing(folder, Bytes{1}), folder + ": is a folder");
    const std::string nowhere = Utf8FromPath(dir.path() / "missing" / "out.png");
    EXPECT_EQ(WriteFileReplacing(nowhere, Bytes{1}).rfind(nowhere + ": cannot create a file in ", 0), 0u);
}

TEST(OutputFileTest, DiscardLeavesThePreviousOutputOrNoFile) {
    TempDir dir;
    const fs::path previous = dir.write("old.gba", Bytes{1, 2});
    const fs::path fresh = dir.path() / "new.gba";
    for (const fs::path& path : {previous, fresh}) {
        OutputFile out;
        ASSERT_TRUE(out.Open(Utf8FromPath(path)));
        out.Write(Bytes(70000, 9).data(), 70000);
        out.Discard();
        EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"old.gba"}) << path;
    }
    {
        OutputFile out;
        ASSERT_TRUE(out.Open(Utf8FromPath(fresh)));
        out.Write(Bytes(10, 9).data(), 10);
    }  // neither committed nor discarded
    EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"old.gba"}) << "the destructor discards";
    EXPECT_EQ(ReadBytes(previous), (Bytes{1, 2}));
}

#ifndef _WIN32
// A new output gets what any new file gets under the user's umask; one that
// replaces a file keeps the permissions the user gave the old one.
TEST(OutputFileTest, PermissionsOfANewAndOfAReplacedOutput) {
    TempDir dir;
    Umask mask(027);
    const fs::path fresh = dir.path() / "fresh.gba";
    const fs::path kept = dir.write("kept.gba", Bytes{1});
    ::chmod(kept.c_str(), 0604);
    for (const fs::path& path : {fresh, kept}) EXPECT_EQ(WriteFileReplacing(path.string(), Bytes{5}), "") << path;
    EXPECT_EQ(ModeOf(fresh), 0640u);
    EXPECT_EQ(ModeOf(kept), 0604u);
}
#endif

// Through a symbolic link the file it leads to is replaced; the link stays.
TEST(OutputFileTest, LinkStaysAndItsFileIsReplaced) {
    TempDir dir;
    fs::create_directory(dir.path() / "images");
    const fs::path target = dir.write("images/real.gba", Bytes{1});
    std::error_code linkError;
    fs::create_symlink(target, dir.path() / "link.gba", linkError);
    // Windows lets only privileged users make symbolic links (and Wine none).
    if (linkError) GTEST_SKIP() << "cannot make a symbolic link: " << linkError.message();
    EXPECT_EQ(WriteFileReplacing(Utf8FromPath(dir.path() / "link.gba"), Bytes{4, 4}), "");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.gba"));
    EXPECT_EQ(ReadBytes(target), (Bytes{4, 4}));
    EXPECT_EQ(EntryNames(dir.path() / "images"), std::vector<std::string>{"real.gba"});
}

// A killed run leaves its temporary file behind; the next run writing the
// same output removes it once the process named in it is gone, and leaves
// alone what belongs to a live process or is named otherwise.
TEST(OutputFileTest, StaleTemporaryFilesOfTheSameOutputAreRemoved) {
    TempDir dir;
#ifdef _WIN32
    const std::string live = std::to_string(GetCurrentProcessId());
    // Windows numbers its processes in fours: no process has number 3.
    const std::string dead = "3";
#else
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string live = std::to_string(::getppid());
#endif
    std::vector<std::string> kept = {".out.gba." + live + ".0badf00d.tmp",  // a process that runs
                                     ".out.gba.0badf00d.tmp",                  // not a name with a process
                                     ".other.gba.1.0badf00d.tmp",              // another output's
                                     "out.gba"};
    kept.push_back(".out.gba." + dead + ".12345678.tmp.bak");
    dir.write(".out.gba." + dead + ".0badf00d.tmp", Bytes{1});
    for (const std::string& name : kept) dir.write(name, Bytes{2});
    ASSERT_EQ(WriteFileReplacing(Utf8FromPath(dir.path() / "out.gba"), Bytes{3}), "");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(EntryNames(dir.path()), kept);
}

#ifndef _WIN32
// Every signal that ends a process by default removes the temporary file
// on its way, and still ends the process as that signal.
TEST(OutputFileTest, EveryTerminatingSignalRemovesTheTemporaryFile) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGXFSZ, SIGXCPU, SIGUSR1, SIGUSR2,
                       SIGVTALRM, SIGPROF, SIGABRT, SIGRTMIN + 1}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        const fs::path path = dir.write("out.gba", Bytes{'o', 'l', 'd'});
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // No core file for the signals that make one.
            const struct rlimit noCore = {0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            RemoveTemporaryOutputOnSignals();
            OutputFile file;
            if (!file.Open(path.string()) || !file.Write(Bytes(1000, 1).data(), 1000)) ::_exit(3);
            if (EntryNames(dir.path()).size() != 2) ::_exit(4);
            ::raise(signal);
            ::_exit(5);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"out.gba"});
        EXPECT_EQ(ReadBytes(path), (Bytes{'o', 'l', 'd'}));
    }
}

// A device has no folder to write beside it: it is written in place and
// stays the device, its faults reported with the system's reason; a FIFO
// that nobody reads is refused rather than waited on.
TEST(OutputFileTest, DevicesInPlaceAndFifosNeverHang) {
    OutputFile null;
    ASSERT_TRUE(null.Open("/dev/null"));
    EXPECT_TRUE(null.InPlace());
    EXPECT_TRUE(null.CanSeek());
    EXPECT_TRUE(null.Write(Bytes(200000, 1).data(), 200000));
    EXPECT_TRUE(null.Seek(16));
    EXPECT_TRUE(null.Commit());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(WriteFileReplacing("/dev/full", Bytes(200000, 1)), "/dev/full: No space left on device");
    TempDir dir;
    const std::string fifo = testsupport::MakeFifo(dir.path() / "fifo").string();
    EXPECT_EQ(WriteFileReplacing(fifo, Bytes{1}), fifo + ": No such device or address");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// A pipe has no position: Seek leaves the bytes in the order they come, and
// says so through CanSeek, while a file written beside its output can seek.
TEST(OutputFileTest, OnlyOutputsWithAPositionSeek) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    {
        OutputFile pipe;
        ASSERT_TRUE(pipe.Open("/dev/fd/" + std::to_string(ends[1])));
        EXPECT_FALSE(pipe.CanSeek());
        EXPECT_TRUE(pipe.Write(Bytes{1, 2}.data(), 2));
        EXPECT_TRUE(pipe.Seek(0));
        EXPECT_TRUE(pipe.Write(Bytes{3}.data(), 1));
        EXPECT_TRUE(pipe.Commit());
    }
    ::close(ends[1]);
    std::uint8_t received[4] = {};
    EXPECT_EQ(::read(ends[0], received, sizeof received), 3);
    EXPECT_EQ(Bytes(received, received + 3), (Bytes{1, 2, 3}));
    ::close(ends[0]);

    TempDir dir;
    OutputFile file;
    ASSERT_TRUE(file.Open(Utf8FromPath(dir.path() / "out.gba")));
    EXPECT_TRUE(file.CanSeek());
}
#endif

#ifdef _WIN32
// Windows devices have names in every folder.
TEST(OutputFileTest, DevicesAreWrittenInPlace) {
    TempDir dir;
    for (const std::string& device : {std::string("NUL"), Utf8FromPath(dir.path() / "nul.gba")}) {
        OutputFile null;
        ASSERT_TRUE(null.Open(device)) << device;
        null.Write(Bytes(200000, 1).data(), 200000);
        null.Seek(16);
        EXPECT_TRUE(null.Commit()) << device << ": " << null.problem();
    }
    EXPECT_TRUE(EntryNames(dir.path()).empty());
}

// A program that holds the output open without sharing it for writing (an
// emulator running the image, say) keeps Windows from replacing it: the
// writer says so, the file keeps its bytes and nothing is left beside it.
TEST(OutputFileTest, OutputHeldOpenByAnotherProgramIsNotReplaced) {
    TempDir dir;
    const fs::path path = dir.write("held.gba", Bytes{'o', 'l', 'd'});
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    OutputFile out;
    const bool opened = out.Open(Utf8FromPath(path));
    if (opened) out.Write(Bytes(1000, 7).data(), 1000);
    const bool closed = opened && out.Commit();
    CloseHandle(held);
    EXPECT_FALSE(closed);
    EXPECT_EQ(out.problem(),
              Utf8FromPath(path) + ": cannot replace it: the file is open in another program, or read-only");
    EXPECT_EQ(ReadBytes(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"held.gba"});
}

// A read-only file is the user's wish that it stay: it is not replaced.
TEST(OutputFileTest, ReadOnlyOutputIsNotReplaced) {
    TempDir dir;
    const fs::path path = dir.write("kept.gba", Bytes{1});
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    const std::string problem = WriteFileReplacing(Utf8FromPath(path), Bytes{5});
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_NE(problem, "");
    EXPECT_EQ(ReadBytes(path), Bytes{1});
    EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"kept.gba"});
}
#endif

}  // namespace
}  // namespace zemra
