/*
 * Carries out the build command from its arguments to an exit status. RunBuild has the arguments
 * parsed, settles which stream gets the image and which the messages, calls BuildRom, and then
 * reports warnings, error or summary in that order. Parsing must come out without help, error or
 * list error before the request is used, since the parser returns early with a partly filled one.
 */
#include <cstdint>
#include <cstdio>
#include <exception>

#include "agiread/error.h"
#include "cli/buildoptions.h"
#include "cli/commandstreams.h"
#include "cli/commands.h"
#include "cli/consoleprogress.h"
#include "rombuild/builddriver.h"
#include "rombuild/imagelayout.h"

namespace zemra {

namespace {

// The driver's messages for a missing input say which "Browse..." button
// of the window to click; the command line names its option instead.
std::string CommandLineMessage(const Error& error, const BuildArguments& parsed) {
    switch (error.kind()) {
    case ErrorKind::VocabularyFile:
        return "Error opening vocab definition file! Name the file with --vocab FILE.";
    case ErrorKind::InterpreterImage:
        if (parsed.preview) return "Error opening input rom! The preview program zemra-preview.bin cannot be read.";
        return "Error opening input rom! Name the interpreter image with --interpreter FILE, or build with the "
               "preview program with --preview.";
    case ErrorKind::WarningsRefused:
        return "zemra: --strict: the build gave warnings, so no image was written.";
    default:
        return error.message();
    }
}

void PrintError(const Error& error, const BuildArguments& parsed, std::ostream& err) {
    const std::string message = CommandLineMessage(error, parsed);
    err << message;
    // back() needs a non-empty string, so the empty test comes first; a message that already ends
    // its line gets no second line end.
    if (message.empty() || message.back() != '\n') err << '\n';
    if (!error.detail().empty()) err << error.detail() << '\n';
    // Where a default that was found nowhere was looked for.
    if (error.kind() == ErrorKind::VocabularyFile && !parsed.vocabNotFound.empty())
        err << parsed.vocabNotFound << '\n';
    // The text is set only when the search for a default failed, so a file named by option adds
    // nothing here.
    if (error.kind() == ErrorKind::InterpreterImage && !parsed.interpreterNotFound.empty())
        err << parsed.interpreterNotFound << '\n';
}

void PrintSummary(std::uint64_t size, std::ostream& out) {
    out << "ROM Build finished. Enjoy!\n";
    // Unsigned, so size must not exceed kCartridgeSize or the difference wraps round to a huge
    // number.
    const std::uint64_t left = kCartridgeSize - size;
    char line[160];
    // MB means 1024 * 1024 bytes here: 8388608 bytes print as 8.00 MB.
    std::snprintf(line, sizeof line,
                  "Image size: %llu bytes (%.2f MB); %llu bytes (%.1f%%) of the 32 MB cartridge left\n",
                  static_cast<unsigned long long>(size), static_cast<double>(size) / (1024.0 * 1024.0),
                  static_cast<unsigned long long>(left), 100.0 * static_cast<double>(left) / kCartridgeSize);
    out << line;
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
    const BuildRequest& request = parsed.request;
    // Under --strict a warning is an error, which -q does not silence.
    const bool showWarnings = !parsed.quiet || parsed.strict;
    if (showWarnings)
        for (const std::string& warning : parsed.warnings) err << warning << '\n';
    // Stops before BuildRom is called. Warnings that only the build can find are refused through
    // refuseWarnings below.
    if (parsed.strict && !parsed.warnings.empty()) {
        err << "zemra: --strict: the game folders gave warnings, so no image was written.\n";
        return kExitFailure;
    }

    // An image on standard output leaves it to the image alone: what the
    // build says goes to the error stream.
    const bool toStandardOutput = IsStandardStream(request.outputName);
    // Done before the build, so that an unsuitable standard output is told at once and not after
    // all the work.
    if (toStandardOutput) {
        const std::string problem = PrepareBinaryOutput(out);
        if (!problem.empty()) {
            err << "zemra: " << problem << ": redirect it to a file or a program, or name the image with "
                << "--output FILE\n";
            return kExitFailure;
        }
    }
    // A stream without a buffer drops what is written to it, so the code below needs no test for
    // -q.
    std::ostream silent(nullptr);
    std::ostream& messages = parsed.quiet ? silent : toStandardOutput ? err : out;

    ConsoleProgress progress(messages);
    BuildOptions options;
    options.refuseWarnings = parsed.strict;
    std::vector<std::uint8_t> image;
    // BuildRom gets the address of the local image and an empty output name, so image has to
    // outlive the call.
    if (toStandardOutput) options.imageInMemory = &image;
    BuildResult result;
    try {
        result = BuildRom(request.interpreterName, toStandardOutput ? std::string() : request.outputName,
                          request.vocabName, request.games, progress, options);
    } catch (const std::exception& error) {
        // Flushed before each write to err, so that progress text still held back does not appear
        // after the error or warnings.
        messages.flush();
        err << "zemra: " << error.what() << '\n';
        return kExitFailure;
    }
    messages.flush();
    // Printed before the error is looked at, so a failed build still shows the warnings that led
    // up to it.
    if (showWarnings)
        for (const std::string& warning : result.warnings) err << "warning: " << warning << '\n';
    if (result.error) {
        PrintError(*result.error, parsed, err);
        return kExitFailure;
    }
    if (toStandardOutput) {
        // Reached only without an error, so a failed build puts no part of an image on standard
        // output.
        const std::string problem = WriteBinaryOutput(out, image);
        if (!problem.empty()) {
            err << "zemra: cannot write the image to " << problem << '\n';
            return kExitFailure;
        }
    }
    PrintSummary(result.imageSize, messages);
    return kExitSuccess;
}

}  // namespace zemra
