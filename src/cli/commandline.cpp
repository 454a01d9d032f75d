/*
 * Parses the options that precede the command word, answers help and version requests itself, and
 * otherwise passes the words after the command to its Run function, whose result becomes the exit
 * code.
 */
#include "cli/commandparser.h"
#include "cli/commands.h"

namespace zemra {

int RunZemra(const std::vector<std::string>& arguments, const std::string& programFolder, std::ostream& out,
             std::ostream& err) {
    // The tool's own options come before the command word; everything from
    // it on is the command's to parse.
    Command command("", "zemra", kSynopsis);
    CommandOption version = command.AddFlag("-V,--version", "print the program's name and version and exit");
    // Must come before Parse, which in this mode returns without reporting arguments it could not
    // place; they stay in Remaining() for the checks below.
    command.EndOptionsAtFirstWord();
    ParsedCommandLine parsed = command.Parse(arguments);
    if (parsed.help) {
        out << kUsageText;
        return kExitSuccess;
    }
    if (!parsed.error.empty()) return ReportUsageError(parsed.error, err);
    std::vector<std::string> rest = command.Remaining();
    if (CountOf(version) > 0) {
        if (!rest.empty()) return ReportUsageError("--version takes no command", err);
        out << kVersionText;
        return kExitSuccess;
    }
    if (rest.empty()) return ReportUsageError("no command given", err);
    const std::string word = rest.front();
    rest.erase(rest.begin());
    // An option the parser did not know arrives here as the first word; a lone "-" falls through
    // to the unknown command error.
    if (word.size() > 1 && word[0] == '-') return ReportUsageError("unknown option " + word, err);
    // "zemra help" is the tool's help, "zemra help COMMAND" the command's.
    if (word == "help") {
        if (rest.empty()) {
            out << kUsageText;
            return kExitSuccess;
        }
        // "help build" reruns as "build --help"; "help help" ends too, since its second pass
        // becomes "--help --help", which prints the tool's usage.
        return RunZemra({rest.front(), "--help"}, programFolder, out, err);
    }
    if (word == "build") return RunBuild(rest, programFolder, out, err);
    if (word == "detect") return RunDetect(rest, out, err);
    if (word == "inspect") return RunInspect(rest, out, err);
    if (word == "vocab") return RunVocab(rest, out, err);
    if (word == "render") return RunRender(rest, out, err);
    return ReportUsageError("unknown command \"" + word + "\"", err);
}

}  // namespace zemra
