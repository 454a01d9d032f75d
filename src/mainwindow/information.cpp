/*
 * Looks through the arguments in order and answers the first help or version switch with its text;
 * other arguments are passed over without an error.
 */
#include "mainwindow/information.h"

#include "mainwindow/buildsettings.h"

namespace zemra {

namespace {

const char kHelpText[] =
    "Usage: zemra-inject [--help | --version]\n"
    "\n"
    "Opens the window that builds a Game Boy Advance cartridge image holding up to\n"
    "16 AGI games. The command-line tool zemra does the same from a terminal\n"
    "(zemra --help).\n";

}  // namespace

std::optional<std::string> InformationRequested(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        bool help = argument == "--help" || argument == "-h";
#ifdef _WIN32
        help = help || argument == "/?";
#endif
        if (help) return std::string(kHelpText);
        // ZEMRA_VERSION has to be a string literal, since it is joined to its neighbours at
        // compile time.
        if (argument == "--version" || argument == "-V") return std::string("zemra-inject " ZEMRA_VERSION "\n");
    }
    return std::nullopt;
}

}  // namespace zemra
