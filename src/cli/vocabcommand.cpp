#include <fstream>
#include <iterator>

#include "agiread/filepath.h"
#include "agiread/gamefiles.h"
#include "cli/commands.h"
#include "cli/vocabtext.h"

namespace zemra {

namespace {

int CompileVocabulary(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::string source, output;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-o" || argument == "--output") {
            if (i + 1 >= arguments.size()) return ReportUsageError(argument + " needs a file name", err);
            if (!output.empty()) return ReportUsageError(argument + " is given twice", err);
            output = arguments[++i];
        } else if (!argument.empty() && argument[0] == '-') {
            return ReportUsageError("unknown option " + argument, err);
        } else if (source.empty()) {
            source = argument;
        } else {
            return ReportUsageError("vocab compile takes one text file", err);
        }
    }
    if (source.empty() || output.empty()) return ReportUsageError("vocab compile needs TEXT and -o FILE", err);

    std::vector<std::uint8_t> text;
    if (!ReadFileBytes(source, text)) {
        err << "zemra vocab: cannot read " << source << '\n';
        return kExitFailure;
    }
    VocabularyCompileResult result = CompileVocabularyText(std::string(text.begin(), text.end()));
    if (!result.errors.empty()) {
        for (const std::string& error : result.errors) err << source << ": " << error << '\n';
        return kExitFailure;
    }
    std::ofstream file(PathFromUtf8(output), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(result.bytes.data()), static_cast<std::streamsize>(result.bytes.size()));
    file.close();
    if (!file) {
        err << "zemra vocab: cannot write " << output << '\n';
        return kExitFailure;
    }
    out << "Wrote " << result.records << " records (" << result.bytes.size() << " bytes) to " << output << '\n';
    return kExitSuccess;
}

int ListVocabulary(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() != 1) return ReportUsageError("vocab list takes one file", err);
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(arguments[0], bytes)) {
        err << "zemra vocab: cannot read " << arguments[0] << '\n';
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
