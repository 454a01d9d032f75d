// The benchmark's workload: a set of generated AGI game folders, an
// interpreter image and a vocabulary definition file, written with the game
// writer into one folder. Everything is drawn from a fixed-seed generator,
// so the same shape always gives the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "agiread/gamespec.h"

namespace zemra::bench {

struct WorkloadShape {
    int games = 16;      // alternately version 2 and version 3, the first a version 2 game
    int logics = 256;    // per game; the directories have 256 slots
    int pictures = 200;  // per game, and as many views and sounds
    int words = 1500;    // dictionary texts per game, in synonym groups of 1 to 3
    int saidTestsPerLogic = 8;
    std::uint64_t seed = 1;
};

struct WorkloadGame {
    std::string folder;  // ends in one separator, as a GameSpec holds it
    std::string gameId;  // empty for version 2
    std::string name;
    int profileRow = 1;            // -1 for a real game folder: the build takes its defaults
    std::uint64_t inputBytes = 0;  // every file in the folder
};

struct Workload {
    std::filesystem::path root;
    std::string interpreterImage;
    std::string vocabFile;
    std::vector<WorkloadGame> games;
    // Every file the build reads: each game folder's files, the interpreter
    // image and the vocabulary file.
    std::vector<std::filesystem::path> inputFiles;
    std::uint64_t inputBytes = 0;
    int wordNumbers = 0;    // distinct word numbers of one game's dictionary
    bool generated = true;  // false for real game folders
};

// Writes the workload into `root` (created; files of the same names are
// replaced). Throws std::invalid_argument for a shape the AGI formats
// cannot hold and std::runtime_error when a file cannot be written.
Workload WriteWorkload(const WorkloadShape& shape, const std::filesystem::path& root);

// Real game folders as a workload: every regular file in each folder is
// an input, and the interpreter image and vocabulary file of the generated
// workload are written into `root` to complete the build's input. Throws
// std::invalid_argument for more than 16 folders or a folder that is not
// there, std::runtime_error when a file cannot be written.
Workload ListGameFolders(const std::vector<std::filesystem::path>& folders, const std::filesystem::path& root);

// The first `count` games (all when count is negative) as the build takes them.
std::vector<GameSpec> GameSpecs(const Workload& workload, int count = -1);

}  // namespace zemra::bench
