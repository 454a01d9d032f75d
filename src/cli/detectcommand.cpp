/*
 * Runs the detect command from its arguments to its exit status. After the usage checks, each
 * folder goes through DetectFolder, and the findings gather as text lines or as records for the
 * JSON form. Nothing is written until every folder has been looked at, so that the output can
 * first be compared with the files just read. Warnings and errors go to `err`, apart from the
 * findings.
 */
#include "cli/commandparser.h"
#include "cli/commands.h"
#include "cli/commandstreams.h"
#include "cli/detect.h"
#include "cli/jsonoutput.h"
#include "files/filepath.h"
#include "files/folders.h"
#include "rombuild/outputname.h"

namespace zemra {

// One line per folder with what `zemra build` would assume for it, and
// where the profile came from, so that a wrong guess is easy to override.
int RunDetect(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Command command(
        "Prints, for each folder, the profile, game ID and name that build would use, and where the "
        "profile came from.",
        "zemra detect", kDetectSynopsis);
    std::vector<std::string> folders;
    command.AddArguments("DIR", folders, "a game folder");
    CommandOption outputOption =
        command.AddValueOption("-o,--output", "TEXT", "the text file to write the lines to (default: standard output)");
    CommandOption quiet =
        command.AddFlag("-q,--quiet", "prints errors only: the lines go only to a file named with -o");
    CommandOption strict =
        command.AddFlag("--strict", "a warning (an agidata.ovl that cannot be read) fails the command");
    bool json = false;
    command.AddFlag("--json", json, "writes the findings as JSON (see zemra(1), JSON OUTPUT)");
    // The option handles have no counts or values until this has run, so CountOf and ValuesOf come
    // after it.
    const ParsedCommandLine parsed = command.Parse(arguments);
    auto usage = [&](const std::string& error) { return ReportUsageError(error, err, kDetectSynopsis, "detect"); };
    if (parsed.help) {
        out << command.Help();
        return kExitSuccess;
    }
    if (!parsed.error.empty()) return usage(parsed.error);
    if (folders.empty()) return usage("detect needs at least one folder");
    if (ValuesOf(outputOption).size() > 1) return usage("--output is given twice");
    const std::string output = ValuesOf(outputOption).empty() ? "" : ValuesOf(outputOption)[0];

    // Once set to kExitFailure it stays so; later folders are still examined and listed.
    int status = kExitSuccess;
    std::string lines;
    std::vector<GameSpec> read;  // the folders whose files detect reads, which -o must not name
    std::vector<FolderDetection> detections;
    for (const std::string& folder : folders) {
        const FolderDetection detection = DetectFolder(folder);
        if (!detection.agidataProblem.empty()) {
            // --strict overrides --quiet here: a warning that fails the command is shown even when
            // quiet.
            if (CountOf(quiet) == 0 || CountOf(strict) > 0)
                err << "warning: " << (IsPathSeparator(folder.back()) ? folder : folder + kPathSeparator)
                    << "agidata.ovl: " << detection.agidataProblem << "; the version is not read from it\n";
            if (CountOf(strict) > 0) status = kExitFailure;
        }
        if (!json) lines += DescribeDetection(detection) + '\n';
        detections.push_back(detection);
        if (detection.outcome != FolderDetection::Outcome::kGame) status = kExitFailure;
        // One spec is added per folder, failed ones included (with a null profile), so that an
        // index into `read` matches the folder's place on the command line.
        GameSpec spec;
        spec.folder = AbsolutePath(IsPathSeparator(folder.back()) ? folder : folder + kPathSeparator);
        spec.profile = detection.profile;
        spec.gameId = detection.gameId;
        read.push_back(spec);
    }
    if (json) lines = DetectJson(detections);
    // "-" names standard output, so it can clash with no game file and is exempt from the rule
    // about failed commands below.
    const bool toFile = !output.empty() && !IsStandardStream(output);
    if (toFile) {
        // Must come before the write, which would otherwise replace a game file that was just
        // read.
        if (std::optional<GameFileClash> clash = FindGameFileClash(output, read)) {
            err << "zemra detect: the output " << output << " is " << clash->file << " of the folder "
                << read[clash->game].folder << " being read; name another file with -o\n";
            return kExitFailure;
        }
    }
    // Lines of a command that failed never replace a file.
    if ((status == kExitSuccess || !toFile) && (!output.empty() || CountOf(quiet) == 0)) {
        // Reached under --quiet only when -o was given, "-" included. If one of two folders fails,
        // the lines for both still go to standard output, but a named file is left as it was.
        const std::string problem = WriteTextOutput(output, lines, out);
        if (!problem.empty()) {
            err << "zemra detect: cannot write " << problem << '\n';
            return kExitFailure;
        }
    }
    return status;
}

}  // namespace zemra
