/*
 * Takes the benchmark's measurements by running the build or the copy as a timed child process, or
 * by carrying out the build inside this process, whole or stage by stage. Both kinds of child go
 * through RunChild, which gathers time, exit status, log and resource figures into one ChildRun;
 * the log also carries the copy's byte count back. A program or BuildRom run that fails is
 * reported in its result, which the caller must test before using the times, while TimeBuildStages
 * throws. Median and MedianStages then reduce repeated runs to one figure.
 */
#include "bench/measure.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "agiread/gamefiles.h"
#include "agiread/readgame.h"
#include "files/inputfile.h"
#include "rombuild/builddriver.h"
#include "rombuild/gameblock.h"
#include "rombuild/imagebuffer.h"
#include "rombuild/imagefile.h"
#include "rombuild/romimage.h"
#include "wordusage/logicscan.h"
#include "wordusage/gamewords.h"

namespace zemra::bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// /proc/<pid>/io stays readable while the finished child waits to be
// reaped, so the counters cover its whole life.
IoCounters ReadIoCounters(pid_t pid) {
    IoCounters counters;
    std::ifstream file("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    std::uint64_t value = 0;
    int found = 0;
    // Reads "key value" pairs until one does not parse. A file that cannot be opened gives no
    // pairs at all, so found stays 0.
    while (file >> key >> value) {
        if (key == "rchar:")
            counters.readBytes = value, ++found;
        else if (key == "wchar:")
            counters.writtenBytes = value, ++found;
        else if (key == "syscr:")
            counters.readCalls = value, ++found;
        else if (key == "syscw:")
            counters.writeCalls = value, ++found;
    }
    // Partial counters do not count as valid: all four keys must have been seen.
    counters.valid = found == 4;
    return counters;
}

std::vector<std::string> BuildArguments(const std::string& zemra, const Workload& workload, int gameCount,
                                        const fs::path& output) {
    std::vector<std::string> arguments = {zemra,           "build",           "--output",
                                          output.string(), "--interpreter",   workload.interpreterImage,
                                          "--vocab",       workload.vocabFile};
    // A gameCount above the number of games is cut to it, and 1 builds the first game alone.
    int count = std::min<int>(gameCount, static_cast<int>(workload.games.size()));
    for (int i = 0; i < count; ++i) {
        const WorkloadGame& game = workload.games[static_cast<std::size_t>(i)];
        arguments.insert(arguments.end(), {"--game", game.folder});
        // A real game folder gets the defaults a user gets: its folder's
        // name, and the version found in the folder.
        if (game.profileRow < 0) continue;
        arguments.insert(arguments.end(), {"--name", game.name, "--profile", std::to_string(game.profileRow)});
        if (!game.gameId.empty()) arguments.insert(arguments.end(), {"--id", game.gameId});
    }
    return arguments;
}

// The error code overload keeps a missing file, the normal case on a first run, from throwing.
void RemoveOutput(const fs::path& output) {
    std::error_code error;
    fs::remove(output, error);
}

// A file that cannot be opened reads as empty text.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Ignores every progress call, so that the in-process times contain no display work.
class QuietProgress : public ProgressDisplay {
public:
    void SelectRow(int) override {}
    void Repaint() override {}
    void SetStatus(const std::string&) override {}
};

// Adds the step's duration to total, so one total can collect the same stage over several games.
// The destructor stops the clock after the step's result has been made, and also when the step
// throws. decltype(auto) passes a returned reference on as a reference, which spares a copy of the
// game data.
template <typename Step>
decltype(auto) TimeStep(double& total, Step step) {
    Clock::time_point start = Clock::now();
    struct AddTime {
        double& total;
        Clock::time_point start;
        ~AddTime() { total += SecondsSince(start); }
    } addTime{total, start};
    return step();
}

// Runs the program with the arguments, its output streams going to
// `output`.log, and times it from fork to exit. `output` and the log are
// removed first, before the clock starts.
ChildRun RunChild(std::vector<std::string> arguments, const fs::path& output) {
    // The pointers lead into the strings of arguments, which must stay unchanged until the exec.
    // execv needs the closing null pointer.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    fs::path logPath = output.string() + ".log";
    RemoveOutput(output);
    RemoveOutput(logPath);

    ChildRun run;
    Clock::time_point start = Clock::now();
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("bench: fork failed");
    if (pid == 0) {
        // If the log cannot be opened, the program still runs, on the streams it inherited.
        int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            close(log);
        }
        // execv does not search PATH, so a bare program name is looked up in the current
        // directory. It returns only on failure.
        execv(argv[0], argv.data());
        // _exit skips the parent's exit handlers and does not flush the copied stdio buffers,
        // which would print pending text twice. Status 127 is recognized below.
        _exit(127);
    }
    siginfo_t info{};
    // WNOWAIT leaves the finished child unreaped, so its /proc entry can still be read and wait4
    // can still collect it. The clock is stopped before either is done.
    waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    run.seconds = SecondsSince(start);
    run.io = ReadIoCounters(pid);

    int status = 0;
    rusage usage{};
    // Reaps the child, so it must follow ReadIoCounters. Its usage figures belong to this child,
    // not to the sum of all children so far.
    wait4(pid, &status, 0, &usage);
    // A child killed by a signal gives -1, so a test for a nonzero status catches it too.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakMemoryKb = usage.ru_maxrss;
    run.pageFaults = usage.ru_minflt + usage.ru_majflt;
    run.userSeconds = Seconds(usage.ru_utime);
    run.systemSeconds = Seconds(usage.ru_stime);
    run.log = ReadText(logPath);
    if (run.exitStatus == 127) run.log += "(could not run " + arguments.front() + ")\n";
    return run;
}

}  // namespace

ChildRun RunZemraBuild(const std::string& zemra, const Workload& workload, int gameCount, const fs::path& output) {
    return RunChild(BuildArguments(zemra, workload, gameCount, output), output);
}

// The copier prints its byte count to the log: "1048576" sets copied to 1048576. A log that starts
// with an error message gives 0, so the exit status has to be checked first.
ChildRun RunCopyFloor(const std::string& copier, const Workload& workload, const fs::path& output,
                      std::uint64_t& copied) {
    std::vector<std::string> arguments = {copier, output.string()};
    for (const fs::path& path : workload.inputFiles) arguments.push_back(path.string());
    ChildRun run = RunChild(arguments, output);
    copied = std::strtoull(run.log.c_str(), nullptr, 10);
    return run;
}

// Asks the system to drop the whole of each input file from the cache; offset 0 with length 0
// means up to the end. A failure does not stop the loop, so the remaining files are still tried,
// but one is enough to return false.
bool EvictInputs(const Workload& workload) {
    bool evicted = true;
    for (const fs::path& path : workload.inputFiles) {
        int file = open(path.c_str(), O_RDONLY);
        if (file < 0) {
            evicted = false;
            continue;
        }
        // Dirty pages cannot be dropped; the workload was only just written.
        if (fdatasync(file) != 0 || posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED) != 0) evicted = false;
        close(file);
    }
    return evicted;
}

InProcessRun RunBuildRom(const Workload& workload, const fs::path& output) {
    std::vector<GameSpec> games = GameSpecs(workload);
    QuietProgress progress;
    InProcessRun run;
    RemoveOutput(output);
    // Preparing the specs and removing the old output stay outside the measured time.
    Clock::time_point start = Clock::now();
    BuildResult result = BuildRom(workload.interpreterImage, output.string(), workload.vocabFile, games, progress);
    run.seconds = SecondsSince(start);
    run.built = result.built();
    if (result.error) run.message = result.error->message() + " " + result.error->detail();
    return run;
}

// The calls BuildRom makes, one by one, with a clock around each.
StageTimes TimeBuildStages(const Workload& workload, const fs::path& outputPath) {
    std::vector<GameSpec> games = GameSpecs(workload);
    StageTimes times;
    RemoveOutput(outputPath);
    // The total also covers reading the two input files and opening the image, which belong to no
    // stage.
    Clock::time_point start = Clock::now();

    std::vector<std::uint8_t> interpreter, vocabulary;
    if (ReadInputFile(workload.interpreterImage, kInterpreterAreaSize, interpreter) != InputFault::NONE ||
        ReadInputFile(workload.vocabFile, kGameFileCeiling, vocabulary) != InputFault::NONE)
        throw std::runtime_error("bench: cannot read the build's input files");
    ImageBuffer shell;
    TimeStep(times.shell, [&] { WriteImageShell(shell, interpreter, static_cast<int>(games.size())); });
    // The shell stays in memory while the games are appended, because each game's table entry is
    // filled in only once its addresses are known. Finish hands it over at the end.
    ImageFile image(outputPath.string(), shell.size());

    GameReading reading;
    ImageBuffer tables;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const GameSpec& spec = games[i];
        const GameData& game =
            TimeStep(times.reading, [&]() -> const GameData& { return ReadGame(spec, reading); });
        WordData words = TimeStep(times.words, [&] { return BuildGameWords(game, vocabulary); });
        TimeStep(times.block, [&] {
            // The layout takes the image's size before this game is appended, so it must run ahead
            // of the Append calls below. An empty result ends the whole measurement.
            std::optional<BlockAddresses> addresses = LayOutGameBlock(game, words, image.size(), tables);
            if (!addresses) throw std::runtime_error("bench: " + spec.name + " does not fit the cartridge");
            WriteGameTableEntry(shell, static_cast<int>(i), spec, *addresses);
        });
        TimeStep(times.writing, [&] {
            image.Append(game.packedBuffer);
            // One tables buffer serves all games in turn, so its bytes must go out before the next
            // game's layout.
            image.Append(tables.bytes());
        });
        // The same analysis again on fresh maps: its share of the words.
        for (auto& bitmap : words.logicBitmaps) bitmap.reset();
        TimeStep(times.analysis, [&] { BuildWordUsageBitmaps(game, words); });
    }
    TimeStep(times.writing, [&] { image.Finish(shell.bytes()); });
    // The repeated analysis is extra work that the build itself does not do, so it is taken off:
    // 50 ms elapsed with 4 ms of analysis gives 46 ms.
    times.total = SecondsSince(start) - times.analysis;
    return times;
}

// Sorts its own copy, so the caller's order is kept. An even count averages the middle two: 4, 1,
// 3, 2 gives 2.5. No values give 0, as for the cold runs of real game folders, which are not made.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Takes the median of each field on its own, so the stages may come from different runs and need
// not add up to the total. A field missing from the list below would keep its default value.
StageTimes MedianStages(const std::vector<StageTimes>& runs) {
    auto median = [&](double StageTimes::*field) {
        std::vector<double> values;
        for (const StageTimes& run : runs) values.push_back(run.*field);
        return Median(values);
    };
    StageTimes times;
    for (double StageTimes::*field :
         {&StageTimes::shell, &StageTimes::reading, &StageTimes::words, &StageTimes::analysis, &StageTimes::block,
          &StageTimes::writing, &StageTimes::total})
        times.*field = median(field);
    return times;
}

}  // namespace zemra::bench
