// zemra: the command-line front end of the cartridge image builder.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/executablefolder.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return zemra::RunZemra(arguments, zemra::ExecutableFolder(argc > 0 ? argv[0] : nullptr), std::cout, std::cerr);
}
