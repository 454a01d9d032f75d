#include "cli/commandparser.h"
#include "cli/commands.h"
#include "cli/detect.h"
#include "cli/jsonoutput.h"
#include "files/filepath.h"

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
    bool json = false;
    app.add_flag("--json", json, "writes the findings as JSON (see zemra(1), JSON OUTPUT)");
    const ParsedCommandLine parsed = ParseCommandLine(app, arguments);
    if (parsed.help) {
        out << app.help();
        return kExitSuccess;
    }
    if (!parsed.error.empty()) return ReportUsageError(parsed.error, err, kDetectSynopsis, "detect");
    if (folders.empty()) return ReportUsageError("detect needs at least one folder", err, kDetectSynopsis, "detect");
    int status = kExitSuccess;
    std::vector<FolderDetection> detections;
    for (const std::string& folder : folders) {
        const FolderDetection detection = DetectFolder(folder);
        if (!detection.agidataProblem.empty())
            err << "warning: " << (IsPathSeparator(folder.back()) ? folder : folder + kPathSeparator)
                << "agidata.ovl: " << detection.agidataProblem << "; the version is not read from it\n";
        if (!json) out << DescribeDetection(detection) << '\n';
        if (detection.outcome != FolderDetection::Outcome::kGame) status = kExitFailure;
        detections.push_back(detection);
    }
    if (json) out << DetectJson(detections);
    return status;
}

}  // namespace zemra
