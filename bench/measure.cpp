#include "bench/measure.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "agiread/directories.h"
#include "agiread/fatal.h"
#include "agiread/objects.h"
#include "agiread/packing.h"
#include "rombuild/builddriver.h"
#include "rombuild/buildstate.h"
#include "rombuild/gameblock.h"
#include "rombuild/romimage.h"
#include "wordlist/logicscan.h"
#include "wordlist/wordlist.h"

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
    counters.valid = found == 4;
    return counters;
}

std::vector<std::string> BuildArguments(const std::string& zemra, const Workload& workload, int gameCount,
                                        const fs::path& output) {
    std::vector<std::string> arguments = {zemra,           "build",           "--output",
                                          output.string(), "--interpreter",   workload.interpreterImage,
                                          "--vocab",       workload.vocabFile};
    int count = std::min<int>(gameCount, static_cast<int>(workload.games.size()));
    for (int i = 0; i < count; ++i) {
        const WorkloadGame& game = workload.games[static_cast<std::size_t>(i)];
        arguments.insert(arguments.end(), {"--game", game.folder});
        // A real game folder gets the defaults a user gets: its folder's
        // name, and the version found in the folder.
        if (game.profileRow < 0) continue;
        arguments.insert(arguments.end(), {"--name", game.name, "--version", std::to_string(game.profileRow)});
        if (!game.gameId.empty()) arguments.insert(arguments.end(), {"--id", game.gameId});
    }
    return arguments;
}

void RemoveOutput(const fs::path& output) {
    std::error_code error;
    fs::remove(output, error);
}

std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class QuietProgress : public ProgressDisplay {
public:
    void SelectRow(int) override {}
    void Repaint() override {}
    void SetStatus(const std::string&) override {}
    void ShowMessage(const std::string& text) override { message = text; }
    void ShowWarning(const std::string&) override {}
    std::string message;
};

template <typename Step>
void TimeStep(double& total, Step step) {
    Clock::time_point start = Clock::now();
    step();
    total += SecondsSince(start);
}

void Require(bool ok, const std::string& stage, const GameSpec& game) {
    if (!ok) throw std::runtime_error("bench: " + stage + " failed for " + game.name);
}

// Runs the program with the arguments, its output streams going to
// `output`.log, and times it from fork to exit. `output` and the log are
// removed first, before the clock starts.
ChildRun RunChild(std::vector<std::string> arguments, const fs::path& output) {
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
        int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            close(log);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    run.seconds = SecondsSince(start);
    run.io = ReadIoCounters(pid);

    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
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

ChildRun RunCopyFloor(const std::string& copier, const Workload& workload, const fs::path& output,
                      std::uint64_t& copied) {
    std::vector<std::string> arguments = {copier, output.string()};
    for (const fs::path& path : workload.inputFiles) arguments.push_back(path.string());
    ChildRun run = RunChild(arguments, output);
    copied = std::strtoull(run.log.c_str(), nullptr, 10);
    return run;
}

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
    Clock::time_point start = Clock::now();
    try {
        run.built = BuildRom(workload.interpreterImage, output.string(), workload.vocabFile, games, progress);
    } catch (const FatalError& error) {
        progress.message = error.what();
    }
    run.seconds = SecondsSince(start);
    run.message = progress.message;
    return run;
}

// The driver's pipeline, step by step, with a clock around each stage.
StageTimes TimeBuildStages(const Workload& workload, const fs::path& output) {
    std::vector<GameSpec> games = GameSpecs(workload);
    StageTimes times;
    RemoveOutput(output);
    Clock::time_point start = Clock::now();

    BuildState state;
    state.inputName = workload.interpreterImage;
    state.outputName = output.string();
    state.vocabName = workload.vocabFile;
    std::ifstream image(state.inputName, std::ios::binary);
    if (!image || !state.output.Open(state.outputName)) throw std::runtime_error("bench: cannot open the build files");
    TimeStep(times.shell, [&] { WriteImageShell(state.output, image, static_cast<int>(games.size())); });
    image.close();

    GameWork work;
    for (const GameSpec& spec : games) {
        ResetGameWork(work);
        state.currentGame = spec;
        const GameSpec& game = state.currentGame;
        GameResources& resources = work.resources;
        bool combined = (game.profile->flags & COMBINED_DIRECTORY) != 0;
        TimeStep(times.directories, [&] {
            for (ResourceKind kind : {LOGIC, PICTURE, VIEW, SOUND})
                Require(ReadResourceDirectory(game, resources, combined, kind) == 1, "a directory", game);
        });
        TimeStep(times.sizing, [&] { Require(SizeResources(game, resources) == 1, "sizing", game); });
        TimeStep(times.packing, [&] { Require(PackResources(game, resources) == 1, "packing", game); });
        TimeStep(times.objects, [&] { Require(ReadObjectFile(game, resources) == 1, "the object file", game); });
        TimeStep(times.wordList, [&] {
            Require(BuildWordList(game, state.vocabName, work.words, state.wordTextBuffer,
                                  resources.report.wordsTok) == 1, "the word list", game);
        });
        TimeStep(times.gameBlock, [&] {
            Require(WriteGameBlock(state.output, game, resources, work.words) == GAME_ADDED, "the game block", game);
        });
        // The same analysis again on fresh maps: its share of the block.
        for (auto& bitmap : work.words.logicBitmaps) bitmap.reset();
        TimeStep(times.analysis, [&] { BuildWordUsageBitmaps(resources, work.words); });
        ReleaseGameData(work);
        state.output.Flush();
    }
    if (!state.output.Close()) throw std::runtime_error("bench: cannot write " + state.outputName);
    times.total = SecondsSince(start) - times.analysis;
    return times;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

StageTimes MedianStages(const std::vector<StageTimes>& runs) {
    auto median = [&](double StageTimes::*field) {
        std::vector<double> values;
        for (const StageTimes& run : runs) values.push_back(run.*field);
        return Median(values);
    };
    StageTimes times;
    for (double StageTimes::*field :
         {&StageTimes::shell, &StageTimes::directories, &StageTimes::sizing, &StageTimes::packing, &StageTimes::objects,
          &StageTimes::wordList, &StageTimes::gameBlock, &StageTimes::analysis, &StageTimes::total})
        times.*field = median(field);
    return times;
}

}  // namespace zemra::bench
