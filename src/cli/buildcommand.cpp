#include <cstdint>
#include <cstdio>
#include <exception>

#include "agiread/error.h"
#include "cli/buildoptions.h"
#include "cli/commands.h"
#include "cli/consoleprogress.h"
#include "rombuild/builddriver.h"
#include "rombuild/imagelayout.h"

namespace zemra {

namespace {

// The driver's messages name the window's "Browse..." buttons; say which
// option does the same here, and where a missing default was looked for.
void PrintCommandLineHint(ErrorKind kind, const BuildArguments& parsed, std::ostream& err) {
    if (kind == ErrorKind::VocabularyFile) {
        if (!parsed.vocabNotFound.empty()) err << parsed.vocabNotFound << '\n';
        err << "(On the command line, name the file with --vocab FILE.)\n";
    } else if (kind == ErrorKind::InterpreterImage) {
        if (!parsed.interpreterNotFound.empty()) err << parsed.interpreterNotFound << '\n';
        err << "(On the command line, name the interpreter image with --interpreter FILE.)\n";
    }
}

void PrintError(const Error& error, const BuildArguments& parsed, std::ostream& err) {
    const std::string message = error.message();
    err << message;
    if (message.empty() || message.back() != '\n') err << '\n';
    if (!error.detail().empty()) err << error.detail() << '\n';
    PrintCommandLineHint(error.kind(), parsed, err);
}

}  // namespace

int RunBuild(const std::vector<std::string>& arguments, const std::string& programFolder, std::ostream& out,
             std::ostream& err) {
    BuildArguments parsed = ParseBuildArguments(arguments, programFolder);
    if (parsed.help) {
        out << parsed.helpText;
        return kExitSuccess;
    }
    if (!parsed.error.empty()) return ReportUsageError(parsed.error, err, kBuildSynopsis, "build");
    if (parsed.listError) {
        err << "zemra: " << parsed.listError->message() << '\n' << parsed.listError->detail() << '\n';
        return kExitFailure;
    }
    for (const std::string& warning : parsed.warnings) err << warning << '\n';

    const BuildRequest& request = parsed.request;
    ConsoleProgress progress(out);
    BuildResult result;
    try {
        result = BuildRom(request.interpreterName, request.outputName, request.vocabName, request.games, progress);
    } catch (const std::exception& error) {
        out.flush();
        err << "zemra: " << error.what() << '\n';
        return kExitFailure;
    }
    out.flush();
    for (const std::string& warning : result.warnings) err << "warning: " << warning << '\n';
    if (result.error) {
        PrintError(*result.error, parsed, err);
        return kExitFailure;
    }

    out << "ROM Build finished. Enjoy!\n";
    const std::uint64_t size = result.imageSize;
    const std::uint64_t left = kCartridgeSize - size;
    char line[160];
    std::snprintf(line, sizeof line,
                  "Image size: %llu bytes (%.2f MB); %llu bytes (%.1f%%) of the 32 MB cartridge left\n",
                  static_cast<unsigned long long>(size), static_cast<double>(size) / (1024.0 * 1024.0),
                  static_cast<unsigned long long>(left), 100.0 * static_cast<double>(left) / kCartridgeSize);
    out << line;
    return kExitSuccess;
}

}  // namespace zemra
