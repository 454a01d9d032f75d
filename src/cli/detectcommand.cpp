
#include "cli/commands.h"
#include "cli/detect.h"
#include "files/filepath.h"

namespace zemra {

// One line per folder with what `zemra build` would assume for it, and
// where the profile came from, so that a wrong guess is easy to override.
int RunDetect(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
        out << kUsageText;
        return kExitSuccess;
    }
    if (arguments.empty()) return ReportUsageError("detect needs at least one folder", err);
    int status = kExitSuccess;
    for (const std::string& folder : arguments) {
        const FolderDetection detection = DetectFolder(folder);
        if (!detection.agidataProblem.empty())
            err << "warning: " << (IsPathSeparator(folder.back()) ? folder : folder + kPathSeparator)
                << "agidata.ovl: " << detection.agidataProblem << "; the version is not read from it\n";
        out << DescribeDetection(detection) << '\n';
        if (detection.outcome != FolderDetection::Outcome::kGame) status = kExitFailure;
    }
    return status;
}

}  // namespace zemra
