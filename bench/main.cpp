// zemra-bench: how fast `zemra build` is, against the I/O floor of copying
// the same input bytes into one file, and how its time grows with the
// number of words and of logics.
//
//   zemra-bench [--smoke] [--zemra PATH] [--repeat N] [--work DIR] [--keep] [--no-scaling]
//   zemra-bench [--zemra PATH] [--repeat N] [--work DIR] --games DIR...
//
// The numbers are wall-clock medians with a warm file cache: both the build
// and the copy then work from memory, which is the case a user who builds
// the same games twice sees, and the one where the build's own work shows.
// The build and the copy both run as child processes, so that both pay for
// starting a process.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "bench/workload.h"
#include "files/outputfile.h"
#include "files/standardstreams.h"

namespace {

namespace fs = std::filesystem;
using namespace zemra::bench;

#ifndef ZEMRA_BENCH_ZEMRA
#define ZEMRA_BENCH_ZEMRA "zemra"
#endif
#ifndef ZEMRA_BENCH_COPY
#define ZEMRA_BENCH_COPY "zemra-bench-copy"
#endif

// Targets for the build against the copy, judged on the medians: real games
// are mostly plain bytes to move, the generated workload has more LZW data
// and logic code per byte.
constexpr double kRealGamesTarget = 1.2;
constexpr double kWorkloadTarget = 2.0;

struct Options {
    bool smoke = false;
    bool keep = false;
    bool scaling = true;
    int repeat = 5;
    std::string zemra = ZEMRA_BENCH_ZEMRA;
    std::string copier = ZEMRA_BENCH_COPY;
    fs::path work;
    std::vector<fs::path> games;  // real game folders to time instead of the generated workload
};

const char kUsage[] =
    "usage: zemra-bench [--smoke] [--zemra PATH] [--repeat N] [--work DIR] [--keep] [--no-scaling]\n"
    "       zemra-bench [--zemra PATH] [--repeat N] [--work DIR] --games DIR...\n"
    "  --smoke       a tiny workload, one run each: checks that the benchmark works\n"
    "  --zemra PATH  the zemra executable to time (default: the one built beside this)\n"
    "  --repeat N    runs per measurement, the median is shown (default 5)\n"
    "  --work DIR    where the workload is written (default: a new temporary folder)\n"
    "  --keep        leave the workload on disk\n"
    "  --no-scaling  skip the growth series\n"
    "  --games DIR.. time real game folders (1 to 16, the last option) instead of the generated workload\n";

// A size of the workload, named by the quantity that one series varies.
struct SeriesPoint {
    int value;
    WorkloadShape shape;
};

double Ms(double seconds) { return seconds * 1000; }
double Mb(std::uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

bool SameBytes(const fs::path& a, const fs::path& b) {
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    if (!x || !y) return false;
    return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

std::uint64_t FileSize(const fs::path& path) {
    std::error_code error;
    std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

// Failures of the tool, as opposed to missed targets: the benchmark then
// has nothing to measure, and says why.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void DescribeWorkload(const WorkloadShape& shape, const Workload& workload, double seconds) {
    int version3 = shape.games / 2;
    std::printf(
        "workload: %d games (%d version 2, %d version 3), %d logics, %d pictures, %d views and %d sounds each,\n",
        shape.games, shape.games - version3, version3, shape.logics, shape.pictures, shape.pictures, shape.pictures);
    std::printf("          %d words in %d word numbers each; %zu input files, %.2f MB, in %s\n", shape.words,
                workload.wordNumbers, workload.inputFiles.size(), Mb(workload.inputBytes), workload.root.c_str());
    std::printf("          generated in %.1f s\n\n", seconds);
}

void PrintStages(const StageTimes& t) {
    std::printf(
        "  stages (ms, all games): image shell %.1f, reading the games %.1f, their words %.1f\n"
        "                          (of which word usage analysis %.1f), game blocks %.1f, writing the image %.1f\n",
        Ms(t.shell), Ms(t.reading), Ms(t.words), Ms(t.analysis), Ms(t.block), Ms(t.writing));
}

// One timed round of the headline: the copy and the build, one after the
// other, so that both see the same state of the machine.
struct Round {
    ChildRun copy, build;
};

struct Paths {
    fs::path image, copy;
};

Round RunRound(const Options& options, const Workload& workload, const Paths& paths, std::uint64_t& copied) {
    Round round;
    round.copy = RunCopyFloor(options.copier, workload, paths.copy, copied);
    if (round.copy.exitStatus != 0) throw Failure("the copy failed:\n" + round.copy.log);
    if (copied != workload.inputBytes) throw Failure("the copy did not copy every input byte");
    round.build = RunZemraBuild(options.zemra, workload, static_cast<int>(workload.games.size()), paths.image);
    if (round.build.exitStatus != 0) throw Failure("zemra build failed:\n" + round.build.log);
    return round;
}

double Fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

const char* Verdict(double ratio, double target) { return ratio <= target ? "met" : "MISSED"; }

void PrintIoCounters(const ChildRun& run) {
    if (!run.io.valid) {
        std::printf("  read and write calls           not counted (no /proc/<pid>/io here)\n");
        return;
    }
    double perRead = run.io.readCalls ? static_cast<double>(run.io.readBytes) / run.io.readCalls : 0;
    double perWrite = run.io.writeCalls ? static_cast<double>(run.io.writtenBytes) / run.io.writeCalls : 0;
    std::printf("  read calls                     %8llu      %.2f MB, %.1f KB per call: %s\n",
                static_cast<unsigned long long>(run.io.readCalls), Mb(run.io.readBytes), perRead / 1024,
                perRead >= 4096 ? "buffered" : "SMALL READS");
    std::printf("  write calls                    %8llu      %.2f MB, %.1f KB per call: %s\n",
                static_cast<unsigned long long>(run.io.writeCalls), Mb(run.io.writtenBytes), perWrite / 1024,
                perWrite >= 4096 ? "buffered" : "SMALL WRITES");
}

// In process: the same build without process start-up, then stage by
// stage. Both must write the image the tool wrote.
void RunInProcess(const Options& options, const Workload& workload, const fs::path& image) {
    fs::path inProcess = options.work / "inprocess.gba";
    fs::path staged = options.work / "staged.gba";
    std::vector<double> runs;
    std::vector<StageTimes> stages;
    for (int i = 0; i < options.repeat; ++i) {
        InProcessRun run = RunBuildRom(workload, inProcess);
        if (!run.built) throw Failure("BuildRom failed: " + run.message);
        runs.push_back(run.seconds);
        stages.push_back(TimeBuildStages(workload, staged));
    }
    if (!SameBytes(image, inProcess)) throw Failure("BuildRom in process wrote another image than zemra build");
    if (!SameBytes(image, staged)) throw Failure("the stage by stage build wrote another image than zemra build");
    std::printf("\nin process (BuildRom), median of %d runs: %.1f ms\n", options.repeat, Ms(Median(runs)));
    PrintStages(MedianStages(stages));
}

// The headline: `zemra build` as a user runs it against the copy floor,
// both child processes, in alternating runs. A generated workload is also
// timed with a cold file cache and built in process; real game folders are
// not, since their pages are shared with whoever else reads them.
void RunHeadline(const Options& options, const Workload& workload, double target) {
    const Paths paths{options.work / "bench.gba", options.work / "copy.bin"};
    std::uint64_t copied = 0;

    // One round first to bring every input into the file cache. Its image
    // is kept aside: every build of the same input must write the same bytes.
    RunRound(options, workload, paths, copied);
    const fs::path first = options.work / "first.gba";
    fs::rename(paths.image, first);

    std::vector<double> builds, copies;
    ChildRun last, lastCopy;
    for (int i = 0; i < options.repeat; ++i) {
        Round round = RunRound(options, workload, paths, copied);
        copies.push_back(round.copy.seconds);
        builds.push_back(round.build.seconds);
        last = round.build;
        lastCopy = round.copy;
    }
    double build = Median(builds), floor = Median(copies);
    std::uint64_t imageBytes = FileSize(paths.image);
    if (!SameBytes(first, paths.image)) throw Failure("two runs of zemra build wrote different images");
    fs::remove(first);

    // The same again with the inputs read from the disk, where the cost of
    // any file read more than once would show.
    std::vector<double> coldBuilds, coldCopies;
    bool evicted = workload.generated;
    for (int i = 0; i < options.repeat && evicted; ++i) {
        evicted = EvictInputs(workload);
        ChildRun copy = RunCopyFloor(options.copier, workload, paths.copy, copied);
        if (copy.exitStatus != 0) throw Failure("the copy failed:\n" + copy.log);
        coldCopies.push_back(copy.seconds);
        evicted = EvictInputs(workload) && evicted;
        ChildRun run = RunZemraBuild(options.zemra, workload, static_cast<int>(workload.games.size()), paths.image);
        if (run.exitStatus != 0) throw Failure("zemra build failed:\n" + run.log);
        coldBuilds.push_back(run.seconds);
    }
    double coldBuild = Median(coldBuilds), coldFloor = Median(coldCopies);

    // The same build with the first game alone. The build writes each
    // game's block to the output as soon as the game is read, and holds one
    // game's data at a time, so sixteen games need no more than the first
    // alone and room for the largest game: its files, expanded, and the two
    // 2 MB pages that large pages may round up.
    fs::path single = options.work / "single.gba";
    ChildRun one = RunZemraBuild(options.zemra, workload, 1, single);
    if (one.exitStatus != 0) throw Failure("zemra build of one game failed:\n" + one.log);
    std::uint64_t largestGame = 0;
    for (const WorkloadGame& game : workload.games) largestGame = std::max(largestGame, game.inputBytes);
    bool oneAtATime = last.peakMemoryKb * 1024.0 <= one.peakMemoryKb * 1024.0 + 2.0 * largestGame + 2.0 * (2 << 20);

    double ratio = floor > 0 ? build / floor : 0;
    std::printf("headline, median of %d alternating runs: warm cache%s\n", options.repeat,
                workload.generated ? "   cold cache" : "");
    if (workload.generated) {
        double coldRatio = coldFloor > 0 ? coldBuild / coldFloor : 0;
        std::printf("  zemra build (child process)    %9.1f ms  %9.1f ms   image %.2f MB\n", Ms(build), Ms(coldBuild),
                    Mb(imageBytes));
        std::printf("  copy of the input (child)      %9.1f ms  %9.1f ms   %.2f MB\n", Ms(floor), Ms(coldFloor),
                    Mb(copied));
        std::printf(
            "  ratio                          %9.2fx    %9.2fx     target at most %.1fx: %s (warm), %s (cold)\n", ratio,
            coldRatio, target, Verdict(ratio, target), Verdict(coldRatio, target));
    } else {
        std::printf("  zemra build (child process)    %9.1f ms   image %.2f MB\n", Ms(build), Mb(imageBytes));
        std::printf("  copy of the input (child)      %9.1f ms   %.2f MB\n", Ms(floor), Mb(copied));
        std::printf("  ratio                          %9.2fx     target at most %.1fx: %s\n", ratio, target,
                    Verdict(ratio, target));
    }
    // Other work on the machine only ever adds time, so the fastest runs
    // show the costs themselves; the target is judged on the medians.
    double fastestBuild = Fastest(builds), fastestCopy = Fastest(copies);
    std::printf("  fastest runs                   %9.1f ms  %9.1f ms   (build, copy; warm): %.2fx\n", Ms(fastestBuild),
                Ms(fastestCopy), fastestCopy > 0 ? fastestBuild / fastestCopy : 0);
    if (workload.generated && !evicted)
        std::printf("  (the file cache could not be dropped here: the cold column is warm too)\n");
    std::printf(
        "  peak memory                    %8.1f MB   (first game alone: %.1f MB; largest game's files %.2f MB;\n"
        "                                              one game's data at a time: %s)\n",
        last.peakMemoryKb / 1024.0, one.peakMemoryKb / 1024.0, Mb(largestGame), oneAtATime ? "yes" : "NO");
    std::printf("  CPU time of the build           user %.1f ms, system %.1f ms (copy: user %.1f ms, system %.1f ms)\n",
                Ms(last.userSeconds), Ms(last.systemSeconds), Ms(lastCopy.userSeconds), Ms(lastCopy.systemSeconds));
    // A page the process touches for the first time costs a fault, several
    // microseconds each on a virtual machine: the copy streams through one
    // small buffer, the build holds a game's records and the volume being
    // read, in large pages where the system has them.
    std::printf("  page faults                    %8ld      (copy: %ld)\n", last.pageFaults, lastCopy.pageFaults);
    PrintIoCounters(last);

    if (workload.generated) RunInProcess(options, workload, paths.image);
    std::printf("\n");
    for (const fs::path& path : {paths.image, paths.copy, single}) {
        std::error_code error;
        fs::remove(path.string() + ".log", error);
    }
}

// One point of a growth series: the in-process build of its workload.
struct PointResult {
    int value = 0;
    double build = 0;
    StageTimes stages;
};

PointResult MeasurePoint(const Options& options, const SeriesPoint& point, const std::string& series) {
    fs::path root = options.work / (series + "-" + std::to_string(point.value));
    Workload workload = WriteWorkload(point.shape, root);
    fs::path output = root / "out.gba";
    RunBuildRom(workload, output);  // warms the file cache
    std::vector<double> builds;
    std::vector<StageTimes> stages;
    for (int i = 0; i < options.repeat; ++i) {
        InProcessRun run = RunBuildRom(workload, output);
        if (!run.built) throw Failure("BuildRom failed on the " + series + " series: " + run.message);
        builds.push_back(run.seconds);
        stages.push_back(TimeBuildStages(workload, output));
    }
    if (!options.keep) fs::remove_all(root);
    return {point.value, Median(builds), MedianStages(stages)};
}

// Growth from one point to the next against the growth of the input; a
// step whose time grows more than 1.5 times as fast as its input (3x for a
// doubling) is flagged. Stage times below a millisecond are noise.
struct Column {
    const char* name;
    double (*get)(const PointResult&);
};

void PrintSeries(const Options& options, const std::string& title, const char* unit, const std::string& series,
                 const std::vector<SeriesPoint>& points) {
    static const Column kColumns[] = {
        {"build", [](const PointResult& p) { return p.build; }},
        {"reading", [](const PointResult& p) { return p.stages.reading; }},
        {"words", [](const PointResult& p) { return p.stages.words; }},
        {"analysis", [](const PointResult& p) { return p.stages.analysis; }},
        {"game block", [](const PointResult& p) { return p.stages.block; }},
    };
    std::printf("%s\n", title.c_str());
    std::printf("  %7s  %9s  %8s  %7s  %10s  %10s  %10s  %10s  %11s\n", unit, "build ms", "us/unit", "x time",
                "reading ms", "words ms", "analysis ms", "block ms", "write ms");
    std::vector<PointResult> results;
    std::vector<std::string> flagged;
    double worst = 0;
    for (const SeriesPoint& point : points) {
        PointResult result = MeasurePoint(options, point, series);
        char growth[16] = "-";
        if (!results.empty()) {
            const PointResult& before = results.back();
            double inputGrowth = static_cast<double>(result.value) / before.value;
            for (const Column& column : kColumns) {
                double a = column.get(before), b = column.get(result);
                if (a < 0.001 || b < 0.001) continue;
                double timeGrowth = b / a;
                if (column.get == kColumns[0].get) {
                    std::snprintf(growth, sizeof growth, "%.2f", timeGrowth);
                    worst = std::max(worst, timeGrowth / inputGrowth);
                }
                if (timeGrowth > 1.5 * inputGrowth)
                    flagged.push_back(std::string(column.name) + " " + std::to_string(before.value) + " -> " +
                                      std::to_string(result.value) + ": " + std::to_string(timeGrowth).substr(0, 4) +
                                      "x");
            }
        }
        std::printf("  %7d  %9.1f  %8.2f  %7s  %10.1f  %10.1f  %10.1f  %10.1f  %11.1f\n", result.value,
                    Ms(result.build), Ms(result.build) * 1000 / result.value, growth, Ms(result.stages.reading),
                    Ms(result.stages.words), Ms(result.stages.analysis), Ms(result.stages.block),
                    Ms(result.stages.writing));
        std::fflush(stdout);
        results.push_back(result);
    }
    if (flagged.empty()) {
        std::printf(
            "  verdict: no step grows faster than its input (build time grew at most %.2f times as fast as the "
            "input)\n\n",
            worst);
    } else {
        std::printf("  verdict: GROWS FASTER THAN LINEAR:\n");
        for (const std::string& line : flagged) std::printf("    %s\n", line.c_str());
        std::printf("\n");
    }
}

void RunScaling(const Options& options) {
    WorkloadShape base;
    base.games = options.smoke ? 2 : 4;
    base.pictures = options.smoke ? 4 : 50;
    std::vector<int> words = options.smoke ? std::vector<int>{50, 100} : std::vector<int>{250, 500, 1000, 2000, 4000};
    std::vector<int> logics = options.smoke ? std::vector<int>{8, 16} : std::vector<int>{32, 64, 128, 256};

    std::vector<SeriesPoint> wordPoints, logicPoints, silentPoints;
    for (int count : words) {
        WorkloadShape shape = base;
        shape.logics = options.smoke ? 16 : 256;
        shape.words = count;
        wordPoints.push_back({count, shape});
    }
    for (int count : logics) {
        WorkloadShape shape = base;
        shape.logics = count;
        shape.words = options.smoke ? 100 : 1500;
        logicPoints.push_back({count, shape});
        // Without said tests no logic gets a map, and every pass of the
        // analysis would walk the whole chain of calls again.
        shape.saidTestsPerLogic = 0;
        silentPoints.push_back({count, shape});
    }
    char title[160];
    std::snprintf(
        title, sizeof title,
        "growth with the number of words (%d games, %d logics, %d pictures/views/sounds; in process, median of %d):",
        base.games, wordPoints.front().shape.logics, base.pictures, options.repeat);
    PrintSeries(options, title, "words", "words", wordPoints);
    std::snprintf(
        title, sizeof title,
        "growth with the number of logics (%d games, %d words, %d pictures/views/sounds; in process, median of %d):",
        base.games, logicPoints.front().shape.words, base.pictures, options.repeat);
    PrintSeries(options, title, "logics", "logics", logicPoints);
    std::snprintf(title, sizeof title,
                  "growth with the number of logics that test no words (%d games, %d words, %d pictures/views/sounds; "
                  "in process, median of %d):",
                  base.games, silentPoints.front().shape.words, base.pictures, options.repeat);
    PrintSeries(options, title, "logics", "silent", silentPoints);
}

// The headline on real game folders, each built with the defaults a user
// gets (its folder's name, the version found in it).
void RunGames(const Options& options, const std::vector<fs::path>& folders) {
    Workload workload = ListGameFolders(folders, options.work / "games");
    std::printf("real game folders: %zu games, %zu input files, %.2f MB:\n ", workload.games.size(),
                workload.inputFiles.size(), Mb(workload.inputBytes));
    for (const WorkloadGame& game : workload.games)
        std::printf(" %s (%.2f MB)", game.name.c_str(), Mb(game.inputBytes));
    std::printf("\n\n");
    std::fflush(stdout);
    RunHeadline(options, workload, kRealGamesTarget);
    std::fflush(stdout);
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (option == "--smoke") {
            options.smoke = true;
        } else if (option == "--keep") {
            options.keep = true;
        } else if (option == "--no-scaling") {
            options.scaling = false;
        } else if (option == "--zemra") {
            const char* path = value();
            if (!path) return false;
            options.zemra = path;
        } else if (option == "--work") {
            const char* path = value();
            if (!path) return false;
            options.work = path;
        } else if (option == "--games") {
            while (i + 1 < argc) options.games.push_back(argv[++i]);
            if (options.games.empty()) return false;
        } else if (option == "--repeat") {
            const char* count = value();
            if (!count || std::atoi(count) < 1) return false;
            options.repeat = std::atoi(count);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is opened: see files/standardstreams.h.
    zemra::OpenClosedStandardStreams();
    zemra::RemoveTemporaryOutputOnSignals();
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    bool ownWork = options.work.empty();
    if (ownWork)
        options.work = fs::temp_directory_path() / ("zemra-bench-" + std::to_string(static_cast<long>(getpid())));
    if (options.smoke) options.repeat = 1;

    int status = 0;
    try {
        fs::create_directories(options.work);
        WorkloadShape shape;
        if (options.smoke) {
            shape.games = 2;
            shape.logics = 16;
            shape.pictures = 8;
            shape.words = 100;
        }
        std::printf("zemra build benchmark%s\n\n",
                    options.smoke ? " (smoke run: tiny workload, the times mean nothing)" : "");
        if (!options.games.empty()) {
            RunGames(options, options.games);
        } else {
            auto start = std::chrono::steady_clock::now();
            Workload workload = WriteWorkload(shape, options.work / "headline");
            DescribeWorkload(shape, workload,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            std::fflush(stdout);
            RunHeadline(options, workload, kWorkloadTarget);
            std::fflush(stdout);
            // The smoke run also takes the generated folders as real ones,
            // to keep the --games mode working.
            if (options.smoke) {
                std::vector<fs::path> folders;
                for (const WorkloadGame& game : workload.games) folders.push_back(game.folder);
                RunGames(options, folders);
            }
            if (options.scaling) RunScaling(options);
        }
    } catch (const Failure& failure) {
        std::fflush(stdout);
        std::fprintf(stderr, "zemra-bench: %s\n", failure.what());
        status = 1;
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "zemra-bench: %s\n", error.what());
        status = 1;
    }
    if (!options.keep) {
        std::error_code error;
        if (ownWork)
            fs::remove_all(options.work, error);
        else {
            fs::remove_all(options.work / "headline", error);
            fs::remove_all(options.work / "games", error);
            for (const char* name : {"bench.gba", "first.gba", "copy.bin", "single.gba", "inprocess.gba", "staged.gba"})
                fs::remove(options.work / name, error);
        }
    }
    return status;
}
