#include "agiread/gamefiles.h"
#include "cli/commands.h"
#include "cli/inspect.h"
#include "files/inputfile.h"

namespace zemra {

int RunInspect(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        out << kUsageText;
        return kExitSuccess;
    }
    if (arguments.size() != 1) return ReportUsageError("inspect needs exactly one image", err);
    const std::string& path = arguments[0];
    std::vector<std::uint8_t> image;
    std::string reason;
    if (ReadInputFile(path, kLargestImage, image, &reason) != InputFault::NONE) {
        err << "zemra inspect: cannot read " << path << ": " << reason << '\n';
        return kExitFailure;
    }
    out << "Image: " << path << '\n';
    std::string fault = InspectImage(image, out);
    out.flush();
    if (!fault.empty()) {
        err << "zemra inspect: " << path << ": " << fault << '\n';
        return kExitFailure;
    }
    out << "\nLayout checked: no fault found.\n";
    return kExitSuccess;
}

}  // namespace zemra
