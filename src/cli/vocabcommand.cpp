#include <iostream>

#include "agiread/gamefiles.h"
#include "cli/commands.h"
#include "cli/nametext.h"
#include "cli/vocabtext.h"
#include "files/folders.h"
#include "files/inputfile.h"
#include "files/outputfile.h"
#include "files/samefile.h"

namespace zemra {

namespace {

// The text of a vocabulary file as large as the build accepts: at most two
// bytes of text ("0x0000", a tab and a line end for a record of four)
// per byte of the file.
constexpr std::uint64_t kLargestVocabularyText = 2 * kGameFileCeiling;

bool ReadTextStream(std::istream& in, std::string& text, std::string& reason) {
    std::vector<char> chunk(1 << 16);
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > kLargestVocabularyText) {
            reason = "too large: more than the " + std::to_string(kLargestVocabularyText) + " bytes accepted";
            return false;
        }
    }
    if (in.bad()) {
        reason = "a read failed";
        return false;
    }
    return true;
}

// "-" is standard input and a named pipe is read as the stream it is; any
// other text must be a regular file, which is checked before it is opened.
bool ReadVocabularyText(const std::string& source, std::string& text, std::string& reason) {
    if (source == "-") return ReadTextStream(std::cin, text, reason);
    std::vector<std::uint8_t> bytes;
    if (IsFifo(source)) {
        if (ReadStreamFile(source, kLargestVocabularyText, bytes, &reason) != InputFault::NONE) return false;
    } else if (ReadInputFile(source, kLargestVocabularyText, bytes, &reason) != InputFault::NONE) {
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

int CompileVocabulary(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::string source, output;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-o" || argument == "--output") {
            if (i + 1 >= arguments.size()) return ReportUsageError(argument + " needs a file name", err);
            if (!output.empty()) return ReportUsageError(argument + " is given twice", err);
            output = arguments[++i];
        } else if (argument.size() > 1 && argument[0] == '-') {
            return ReportUsageError("unknown option " + argument, err);
        } else if (source.empty()) {
            source = argument;
        } else {
            return ReportUsageError("vocab compile takes one text file", err);
        }
    }
    if (source.empty() || output.empty()) return ReportUsageError("vocab compile needs TEXT and -o FILE", err);

    // Written first, the file would be gone before it is read.
    if (source != "-" && NamesSameFile(output, source)) {
        err << "zemra vocab: the output " << output << " is the text " << source
            << " being compiled; name another file with -o\n";
        return kExitFailure;
    }
    std::string text, reason;
    if (!ReadVocabularyText(source, text, reason)) {
        err << "zemra vocab: cannot read " << source << ": " << reason << '\n';
        return kExitFailure;
    }
    VocabularyCompileResult result = CompileVocabularyText(text);
    if (!result.errors.empty()) {
        for (const std::string& error : result.errors) err << ShowUtf8(source) << ": " << error << '\n';
        return kExitFailure;
    }
    for (const std::string& note : result.notes) err << "note: " << ShowUtf8(source) << ": " << note << '\n';
    // Written as the image is, beside the file and then put in its place,
    // so that a full disk does not cost the user the file they had.
    const std::string problem = WriteFileReplacing(output, result.bytes);
    if (!problem.empty()) {
        err << "zemra vocab: cannot write " << problem << '\n';
        return kExitFailure;
    }
    out << "Wrote " << result.records << " records (" << result.bytes.size() << " bytes) to " << output << '\n';
    return kExitSuccess;
}

int ListVocabulary(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() != 1) return ReportUsageError("vocab list takes one file", err);
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (ReadInputFile(arguments[0], kGameFileCeiling, bytes, &reason) != InputFault::NONE) {
        err << "zemra vocab: cannot read " << arguments[0] << ": " << reason << '\n';
        return kExitFailure;
    }
    VocabularyListResult result = ListVocabularyFile(bytes);
    out << result.text << std::flush;
    for (const std::string& note : result.notes) err << "note: " << note << '\n';
    if (!result.error.empty()) {
        err << "zemra vocab: " << arguments[0] << ": " << result.error << '\n';
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace

int RunVocab(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) return ReportUsageError("vocab needs compile or list", err);
    for (const std::string& argument : arguments)
        if (argument == "--help" || argument == "-h") {
            out << kUsageText;
            return kExitSuccess;
        }
    std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (arguments[0] == "compile") return CompileVocabulary(rest, out, err);
    if (arguments[0] == "list") return ListVocabulary(rest, out, err);
    return ReportUsageError("unknown vocab command \"" + arguments[0] + "\"", err);
}

}  // namespace zemra
