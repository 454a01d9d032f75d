#include "agiread/gamefiles.h"
#include "cli/commandparser.h"
#include "cli/commands.h"
#include "cli/inspect.h"
#include "cli/jsonoutput.h"
#include "files/inputfile.h"

namespace zemra {

int RunInspect(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CLI::App app{"Reads an image back, prints its header, game table and the sections of every game, and checks "
                 "the layout as it goes; exit status 1 at the first fault.",
                 "zemra inspect"};
    SetUpCommand(app, kInspectSynopsis);
    std::vector<std::string> images;
    app.add_option("IMAGE", images, "the cartridge image to read");
    bool json = false;
    app.add_flag("--json", json, "writes the findings as JSON (see zemra(1), JSON OUTPUT)");
    const ParsedCommandLine parsed = ParseCommandLine(app, arguments);
    if (parsed.help) {
        out << app.help();
        return kExitSuccess;
    }
    if (!parsed.error.empty()) return ReportUsageError(parsed.error, err, kInspectSynopsis, "inspect");
    if (images.size() != 1)
        return ReportUsageError("inspect needs exactly one image", err, kInspectSynopsis, "inspect");
    const std::string& path = images[0];
    std::vector<std::uint8_t> image;
    std::string reason;
    if (ReadInputFile(path, kLargestImage, image, &reason) != InputFault::NONE) {
        err << "zemra inspect: cannot read " << path << ": " << reason << '\n';
        return kExitFailure;
    }
    std::string fault;
    if (json) {
        const ImageReport report = ReportImage(image);
        out << InspectJson(path, report);
        fault = report.fault;
    } else {
        out << "Image: " << path << '\n';
        fault = InspectImage(image, out);
    }
    out.flush();
    if (!fault.empty()) {
        err << "zemra inspect: " << path << ": " << fault << '\n';
        return kExitFailure;
    }
    if (!json) out << "\nLayout checked: no fault found.\n";
    return kExitSuccess;
}

}  // namespace zemra
