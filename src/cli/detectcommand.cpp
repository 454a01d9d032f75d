#include "addgame/core/gamedefaults.h"
#include "agiread/gamefiles.h"
#include "cli/commandparser.h"
#include "cli/commands.h"
#include "cli/nametext.h"
#include "files/filepath.h"
#include "files/folders.h"

namespace zemra {

// One line per folder with what `zemra build` would assume for it, and
// where the profile came from, so that a wrong guess is easy to override.
int RunDetect(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CLI::App app{"Prints, for each folder, the profile, game ID and name that build would use, and where the "
                 "profile came from.",
                 "zemra detect"};
    SetUpCommand(app, kDetectSynopsis);
    std::vector<std::string> folders;
    app.add_option("DIR", folders, "a game folder");
    const ParsedCommandLine parsed = ParseCommandLine(app, arguments);
    if (parsed.help) {
        out << app.help();
        return kExitSuccess;
    }
    if (!parsed.error.empty()) return ReportUsageError(parsed.error, err, kDetectSynopsis, "detect");
    if (folders.empty()) return ReportUsageError("detect needs at least one folder", err, kDetectSynopsis, "detect");
    int status = kExitSuccess;
    for (const std::string& folder : folders) {
        if (!IsFolder(folder)) {
            out << folder << ": no such folder\n";
            status = kExitFailure;
            continue;
        }
        std::string base = IsPathSeparator(folder.back()) ? folder : folder + kPathSeparator;
        FolderDefaults defaults = DetectFolderDefaults(AbsolutePath(base));
        if (!defaults.agidataProblem.empty())
            err << "warning: " << base << "agidata.ovl: " << defaults.agidataProblem << "; the version is not read from it\n";
        if (!defaults.hasWordsTok) {
            out << folder << ": holds no words.tok, not an AGI game folder\n";
            status = kExitFailure;
            continue;
        }
        std::string source;
        const std::vector<std::string> combinedIds = FindCombinedDirectories(base);
        if (defaults.detectedFromAgidata)
            source = "found in agidata.ovl";
        else if (!combinedIds.empty())
            source = "combined directory file " + CombinedDirectoryName(combinedIds.front());
        else
            source = "default";
        // A version 3 game is read through its <ID>dir file; say when there
        // is none, or when the one taken was a choice among several.
        std::string id = "\"" + defaults.gameId + "\"";
        if (ProfileRow(defaults.profile) >= kFirstVersion3Row && combinedIds.empty()) {
            id = "none (no <ID>dir file found)";
        } else if (ProfileRow(defaults.profile) >= kFirstVersion3Row && combinedIds.size() > 1) {
            std::string files;
            for (const std::string& other : combinedIds) files += (files.empty() ? "" : ", ") + CombinedDirectoryName(other);
            id += " (the first of " + std::to_string(combinedIds.size()) + " combined directory files: " + files + ")";
        }
        out << folder << ": row " << ProfileRow(defaults.profile) << " \"" << defaults.profile->name << "\" ("
            << source << "), ID " << id << ", name \"" << ShowImageName(defaults.name) << "\"\n";
    }
    return status;
}

}  // namespace zemra
