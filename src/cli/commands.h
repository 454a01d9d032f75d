// The subcommands of `zemra`. Each returns the process's exit status:
// 0 success, 1 failure, 2 usage error.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zemra {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// `zemra ARGS...`: `arguments` exclude the program name; `programFolder`
// ends in a separator and holds the default zemra.bin and vocab.bin.
int RunZemra(const std::vector<std::string>& arguments, const std::string& programFolder, std::ostream& out,
             std::ostream& err);

int RunBuild(const std::vector<std::string>& arguments, const std::string& programFolder, std::ostream& out,
             std::ostream& err);
int RunDetect(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int RunInspect(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int RunVocab(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int RunRender(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// "zemra VERSION\n", the version being the project's (CMakeLists.txt).
extern const char* const kVersionText;

// The tool's help, printed by `zemra --help`.
extern const char* const kUsageText;

// The "Usage:" lines of every command, and of each.
extern const char* const kSynopsis;
extern const char* const kBuildSynopsis;
extern const char* const kDetectSynopsis;
extern const char* const kInspectSynopsis;
extern const char* const kVocabSynopsis;
extern const char* const kVocabCompileSynopsis;
extern const char* const kVocabListSynopsis;
extern const char* const kRenderSynopsis;

// Prints "zemra: <error>", the usage lines `synopsis` and where the help of
// `command` (the words after "zemra", or none for the tool's) is to `err`;
// returns kExitUsage.
int ReportUsageError(const std::string& error, std::ostream& err, const char* synopsis = kSynopsis,
                     const std::string& command = {});

}  // namespace zemra
