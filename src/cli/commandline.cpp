#include "cli/commands.h"

namespace zemra {

int RunZemra(const std::vector<std::string>& arguments, const std::string& programFolder, std::ostream& out,
             std::ostream& err) {
    if (arguments.empty()) return ReportUsageError("no command given", err);
    const std::string& command = arguments[0];
    std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    // "/?" is how Windows programs are asked for their help.
#ifdef _WIN32
    const bool windowsHelp = command == "/?";
#else
    const bool windowsHelp = false;
#endif
    if (command == "--help" || command == "-h" || command == "help" || windowsHelp) {
        out << kUsageText;
        return kExitSuccess;
    }
    if (command == "--version" || command == "-V") {
        out << kVersionText;
        return kExitSuccess;
    }
    if (command == "build") return RunBuild(rest, programFolder, out, err);
    if (command == "detect") return RunDetect(rest, out, err);
    if (command == "inspect") return RunInspect(rest, out, err);
    if (command == "vocab") return RunVocab(rest, out, err);
    if (command == "render") return RunRender(rest, out, err);
    return ReportUsageError("unknown command \"" + command + "\"", err);
}

}  // namespace zemra
