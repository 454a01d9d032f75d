// zemra: the command-line front end of the cartridge image builder.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/executablefolder.h"

#ifdef _WIN32
#include "cli/windowsprocess.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // argv holds the arguments in the ANSI code page; the wide command line
    // holds them as typed.
    zemra::Utf8Console console;
    std::vector<std::string> arguments = zemra::Utf8Arguments();
#else
    std::vector<std::string> arguments(argv + 1, argv + argc);
#endif
    return zemra::RunZemra(arguments, zemra::ExecutableFolder(argc > 0 ? argv[0] : nullptr), std::cout, std::cerr);
}
