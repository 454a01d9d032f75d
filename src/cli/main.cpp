// zemra: the command-line front end of the cartridge image builder.
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/commands.h"
#include "cli/executablefolder.h"
#include "files/outputfile.h"
#include "files/standardstreams.h"

#ifdef _WIN32
#include "cli/windowsprocess.h"
#endif

namespace {

// What a command prints is its result: output that did not reach its
// destination (a full disk, a closed pipe) fails the command, however the
// command itself went.
int CheckStandardOutput(int status) {
    std::cout.flush();
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && std::cout.good() && !std::ferror(stdout)) return status;
    std::cerr << "zemra: cannot write to standard output";
    if (!flushed && error != 0) std::cerr << ": " << std::generic_category().message(error);
    std::cerr << std::endl;
    return zemra::kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is opened: see files/standardstreams.h.
    zemra::OpenClosedStandardStreams();
#ifdef _WIN32
    // argv holds the arguments in the ANSI code page; the wide command line
    // holds them as typed.
    zemra::Utf8Console console;
    std::vector<std::string> arguments = zemra::Utf8Arguments();
#else
    std::vector<std::string> arguments(argv + 1, argv + argc);
#endif
    zemra::RemoveTemporaryOutputOnSignals();
#ifdef _WIN32
    // Started from Explorer, the console window would close with the usage
    // error before it could be read.
    if (zemra::ShouldWaitForKey(zemra::ReadConsoleStart(arguments.size()))) {
        std::cout << zemra::kExplorerStartText << std::flush;
        zemra::WaitForKey();
        return zemra::kExitUsage;
    }
#endif
    int status =
        zemra::RunZemra(arguments, zemra::ExecutableFolder(argc > 0 ? argv[0] : nullptr), std::cout, std::cerr);
    return CheckStandardOutput(status);
}
