#include <cstdio>
#include <cstdint>
#include <exception>

#include "agiread/fatal.h"
#include "cli/buildoptions.h"
#include "cli/commands.h"
#include "cli/consoleprogress.h"
#include "rombuild/builddriver.h"

namespace zemra {

namespace {

constexpr std::uintmax_t kCartridgeSize = 32u * 1024 * 1024;

// The driver's messages name the window's "Browse..." buttons; say which
// option does the same here, and where a missing default was looked for.
void PrintCommandLineHint(const std::string& message, const BuildArguments& parsed, std::ostream& err) {
    if (message.rfind("Error opening vocab definition file!", 0) == 0) {
        if (!parsed.vocabNotFound.empty()) err << parsed.vocabNotFound << '\n';
        err << "(On the command line, name the file with --vocab FILE.)\n";
    } else if (message.rfind("Error opening input rom!", 0) == 0) {
        if (!parsed.interpreterNotFound.empty()) err << parsed.interpreterNotFound << '\n';
        err << "(On the command line, name the interpreter image with --interpreter FILE.)\n";
    }
}

}  // namespace

int RunBuild(const std::vector<std::string>& arguments, const std::string& programFolder, std::ostream& out,
             std::ostream& err) {
    BuildArguments parsed = ParseBuildArguments(arguments, programFolder);
    if (parsed.help) {
        out << kUsageText;
        return kExitSuccess;
    }
    if (!parsed.error.empty()) return ReportUsageError(parsed.error, err);
    for (const std::string& warning : parsed.warnings) err << warning << '\n';

    const BuildRequest& request = parsed.request;
    ConsoleProgress progress(out, err);
    int built = 0;
    std::uint64_t size = 0;
    try {
        built =
            BuildRom(request.interpreterName, request.outputName, request.vocabName, request.games, progress, &size);
    } catch (const FatalError& error) {
        out.flush();
        const std::string message = error.what();
        err << message;
        if (message.empty() || message.back() != '\n') err << '\n';
        if (!error.detail().empty()) err << error.detail() << '\n';
        return kExitFailure;
    } catch (const std::exception& error) {
        out.flush();
        err << "zemra: " << error.what() << '\n';
        return kExitFailure;
    }
    if (built != 1) {
        PrintCommandLineHint(progress.lastMessage(), parsed, err);
        return kExitFailure;
    }

    if (size > kCartridgeSize) {
        err << "The image is " << size << " bytes, " << size - kCartridgeSize
            << " bytes more than the 32 MB of cartridge space: it cannot run on the console.\n";
        return kExitFailure;
    }
    out << "ROM Build finished. Enjoy!\n";
    std::uintmax_t left = kCartridgeSize - size;
    char line[160];
    std::snprintf(line, sizeof line, "Image size: %ju bytes (%.2f MB); %ju bytes (%.1f%%) of the 32 MB cartridge left\n",
                  static_cast<std::uintmax_t>(size), static_cast<double>(size) / (1024.0 * 1024.0), left,
                  100.0 * static_cast<double>(left) / kCartridgeSize);
    out << line;
    return kExitSuccess;
}

}  // namespace zemra
