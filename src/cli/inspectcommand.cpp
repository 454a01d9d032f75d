/*
 * Carries out the inspect command, from its arguments to its exit status. The command line is
 * checked first, then the image is read into memory, and the findings are gathered in a string
 * stream, as JSON from ReportImage or as text from InspectImage. The report is not written until
 * the fault text is known, because that text decides both whether a named file may be written and
 * which status is returned.
 */
#include <sstream>

#include "agiread/gamefiles.h"
#include "cli/commandparser.h"
#include "cli/commands.h"
#include "cli/commandstreams.h"
#include "cli/inspect.h"
#include "cli/jsonoutput.h"
#include "files/inputfile.h"
#include "files/samefile.h"

namespace zemra {

int RunInspect(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Command command(
        "Reads an image back, prints its header, game table and the sections of every game, and "
        "checks the layout as it goes; exit status 1 at the first fault.",
        "zemra inspect", kInspectSynopsis, "IMAGE - reads the image from standard input.");
    std::vector<std::string> images;
    command.AddArguments("IMAGE", images, "the cartridge image to read");
    CommandOption outputOption = command.AddValueOption(
        "-o,--output", "TEXT", "the text file to write the report to (default: standard output)");
    CommandOption quiet =
        command.AddFlag("-q,--quiet", "prints errors only: the report goes only to a file named with -o");
    bool json = false;
    command.AddFlag("--json", json, "writes the findings as JSON (see zemra(1), JSON OUTPUT)");
    const ParsedCommandLine parsed = command.Parse(arguments);
    auto usage = [&](const std::string& error) { return ReportUsageError(error, err, kInspectSynopsis, "inspect"); };
    // Help is answered before parse errors and the image count are looked at, so asking for it
    // needs no image.
    if (parsed.help) {
        out << command.Help();
        return kExitSuccess;
    }
    if (!parsed.error.empty()) return usage(parsed.error);
    if (images.size() != 1) return usage("inspect needs exactly one image");
    if (ValuesOf(outputOption).size() > 1) return usage("--output is given twice");
    const std::string& path = images[0];
    const std::string output = ValuesOf(outputOption).empty() ? "" : ValuesOf(outputOption)[0];
    const bool toFile = !output.empty() && !IsStandardStream(output);
    // Writing the report over the image would destroy the image, so this is refused before
    // anything is read. Standard streams have no path to compare and skip the test.
    if (toFile && !IsStandardStream(path) && NamesSameFile(output, path)) {
        err << "zemra inspect: the output " << output << " is the image " << path
            << " being read; name another file with -o\n";
        return kExitFailure;
    }
    std::vector<std::uint8_t> image;
    std::string reason;
    if (!ReadCommandInput(path, kLargestImage, image, reason)) {
        err << "zemra inspect: cannot read " << path << ": " << reason << '\n';
        return kExitFailure;
    }
    std::ostringstream report;
    std::string fault;
    if (json) {
        const ImageReport found = ReportImage(image);
        report << InspectJson(path, found);
        fault = found.fault;
    } else {
        report << "Image: " << path << '\n';
        fault = InspectImage(image, report);
        if (fault.empty()) report << "\nLayout checked: no fault found.\n";
    }
    // A report cut short by a fault is shown as far as it goes, but never
    // replaces a file: only a command that succeeded does that.
    if ((fault.empty() || !toFile) && (!output.empty() || CountOf(quiet) == 0)) {
        // With -q and no -o nothing is written here. With -q and -o the report is still written,
        // even when -o names standard output, since `output` is then not empty.
        const std::string problem = WriteTextOutput(output, report.str(), out);
        if (!problem.empty()) {
            err << "zemra inspect: cannot write " << problem << '\n';
            return kExitFailure;
        }
    }
    // The fault goes to `err` whether or not the report was written, so a run with -q or with a
    // file as output still says what is wrong.
    if (!fault.empty()) {
        err << "zemra inspect: " << path << ": " << fault << '\n';
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace zemra
