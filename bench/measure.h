// What the benchmark times: `zemra build` as a child process, BuildRom in
// this process (whole, and stage by stage), and the I/O floor, a plain copy
// of the build's input bytes into one file by a child process of its own.
//
// Every timed run starts without the output of the run before: the output
// is removed before the clock starts, since truncating or freeing a file
// of many megabytes costs milliseconds that neither side should be charged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/workload.h"

namespace zemra::bench {

// The kernel's I/O counters of a finished child; valid is false where the
// system does not offer them.
struct IoCounters {
    bool valid = false;
    std::uint64_t readBytes = 0, readCalls = 0;
    std::uint64_t writtenBytes = 0, writeCalls = 0;
};

struct ChildRun {
    double seconds = 0;
    int exitStatus = -1;  // the child's exit status; -1 when it did not exit normally
    long peakMemoryKb = 0;
    long pageFaults = 0;  // minor and major: each fresh page the child touched costs one
    double userSeconds = 0, systemSeconds = 0;
    IoCounters io;
    std::string log;  // what the child printed, for error reports
};

// Runs `zemra build` on the first `gameCount` games of the workload.
ChildRun RunZemraBuild(const std::string& zemra, const Workload& workload, int gameCount,
                       const std::filesystem::path& output);

// Runs the copy program (zemra-bench-copy) on every input file of the
// workload, into `output`; `copied` gets the number of bytes it wrote.
ChildRun RunCopyFloor(const std::string& copier, const Workload& workload, const std::filesystem::path& output,
                      std::uint64_t& copied);

// Writes the input files' pages to disk and drops them from the file cache,
// so that the next run reads them from the disk. Only the workload's own
// files are touched. False when the system refused.
bool EvictInputs(const Workload& workload);

struct InProcessRun {
    double seconds = 0;
    bool built = false;
    std::string message;  // why it failed
};

InProcessRun RunBuildRom(const Workload& workload, const std::filesystem::path& output);

// Seconds per call of the build, summed over the games: the image shell,
// reading each game (ReadGame), computing its words (the word list, its
// marks and the usage maps), laying out its block, and writing the image
// (each block as it is laid out, the shell at the end).
// The words include the word usage analysis, which is also timed on its
// own by running it once more.
struct StageTimes {
    double shell = 0, reading = 0, words = 0, block = 0, writing = 0;
    double analysis = 0;
    double total = 0;
};

StageTimes TimeBuildStages(const Workload& workload, const std::filesystem::path& output);

double Median(std::vector<double> values);
StageTimes MedianStages(const std::vector<StageTimes>& runs);

}  // namespace zemra::bench
