#include "files/outputfile.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// The output keeps its old bytes until Commit; what went wrong is said with
// the output's name.
TEST(OutputFileTest, ReplacesOnlyOnCommitAndSaysWhatFailed) {
    TempDir dir;
    const fs::path path = dir.write("out.png", Bytes{'o', 'l', 'd'});
    OutputFile file;
    ASSERT_TRUE(file.Open(Utf8FromPath(path)));
    EXPECT_FALSE(file.InPlace());
    ASSERT_TRUE(file.Write(Bytes(5000, 3).data(), 5000));
    ASSERT_TRUE(file.Truncate(10));
    ASSERT_TRUE(file.Write(Bytes{9}.data(), 1));
    EXPECT_EQ(ReadBytes(path), (Bytes{'o', 'l', 'd'}));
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

// A device is written in place and stays the device; a FIFO that nobody
// reads is refused rather than waited on.
TEST(OutputFileTest, DevicesInPlaceAndFifosNeverHang) {
    EXPECT_EQ(WriteFileReplacing("/dev/null", Bytes(100, 1)), "");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(WriteFileReplacing("/dev/full", Bytes(100, 1)), "/dev/full: No space left on device");
    TempDir dir;
    const std::string fifo = testsupport::MakeFifo(dir.path() / "fifo").string();
    EXPECT_EQ(WriteFileReplacing(fifo, Bytes{1}), fifo + ": No such device or address");
    EXPECT_TRUE(fs::is_fifo(fifo));
}
#endif

}  // namespace
}  // namespace zemra
