#include "cli/commandparser.h"
#include "cli/commands.h"

namespace zemra {

int RunZemra(const std::vector<std::string>& arguments, const std::string& programFolder, std::ostream& out,
             std::ostream& err) {
    // The tool's own options come before the command word; everything from
    // it on is the command's to parse.
    CLI::App app("", "zemra");
    SetUpCommand(app, kSynopsis);
    CLI::Option* version = app.add_flag("-V,--version")->description("print the program's name and version and exit");
    app.prefix_command();
    ParsedCommandLine parsed = ParseCommandLine(app, arguments);
    if (parsed.help) {
        out << kUsageText;
        return kExitSuccess;
    }
    if (!parsed.error.empty()) return ReportUsageError(parsed.error, err);
    std::vector<std::string> rest = app.remaining();
    if (version->count() > 0) {
        if (!rest.empty()) return ReportUsageError("--version takes no command", err);
        out << kVersionText;
        return kExitSuccess;
    }
    if (rest.empty()) return ReportUsageError("no command given", err);
    const std::string command = rest.front();
    rest.erase(rest.begin());
    if (command.size() > 1 && command[0] == '-') return ReportUsageError("unknown option " + command, err);
    // "zemra help" is the tool's help, "zemra help COMMAND" the command's.
    if (command == "help") {
        if (rest.empty()) {
            out << kUsageText;
            return kExitSuccess;
        }
        return RunZemra({rest.front(), "--help"}, programFolder, out, err);
    }
    if (command == "build") return RunBuild(rest, programFolder, out, err);
    if (command == "detect") return RunDetect(rest, out, err);
    if (command == "inspect") return RunInspect(rest, out, err);
    if (command == "vocab") return RunVocab(rest, out, err);
    if (command == "render") return RunRender(rest, out, err);
    return ReportUsageError("unknown command \"" + command + "\"", err);
}

}  // namespace zemra
