/*
 * Runs the vocab command: RunVocab takes the first word as the subcommand and hands the remaining
 * arguments to the compiling or the listing function. Both follow the same path: parse, refuse bad
 * usage, refuse an output that is also the input, read within a size limit, convert in memory,
 * then write. The conversion itself knows nothing of files or streams and hands back errors and
 * notes, which are printed here on the error stream. The returned number is the exit status.
 */
#include "agiread/gamefiles.h"
#include "cli/commandparser.h"
#include "cli/commands.h"
#include "cli/commandstreams.h"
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

// "-" is standard input and a named pipe is read as the stream it is; any
// other text must be a regular file, which is checked before it is opened.
bool ReadVocabularyText(const std::string& source, std::string& text, std::string& reason) {
    std::vector<std::uint8_t> bytes;
    // A pipe has no fixed size to check beforehand, so it takes the stream reader; both ways share
    // the same size limit and leave the cause of a failure in reason.
    if (IsFifo(source)) {
        if (ReadStreamFile(source, kLargestVocabularyText, bytes, &reason) != InputFault::NONE) return false;
    } else if (!ReadCommandInput(source, kLargestVocabularyText, bytes, reason)) {
        return false;
    }
    // The bytes are copied undecoded, because CompileVocabularyText needs the byte-order mark to
    // tell UTF-8 from UTF-16.
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// Nothing is written until the whole text has compiled, so a text with errors leaves an existing
// output file as it was.
int CompileVocabulary(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Command command(
        "Compiles the text form of a vocabulary definition file (a line per record: the value in "
        "hexadecimal, a tab, the text; in UTF-8, or in UTF-16 with a byte-order mark) into FILE.",
        "zemra vocab compile", kVocabCompileSynopsis, "TEXT - reads the text from standard input.");
    std::vector<std::string> sources;
    command.AddArguments("TEXT", sources, "the text to compile");
    CommandOption outputOption =
        command.AddValueOption("-o,--output", "FILE", "the vocabulary file to write; - writes it to standard output");
    CommandOption quiet = command.AddFlag("-q,--quiet", "prints errors only");
    const ParsedCommandLine parsed = command.Parse(arguments);
    auto usage = [&](const std::string& error) {
        return ReportUsageError(error, err, kVocabCompileSynopsis, "vocab compile");
    };
    // Help is answered before any error is looked at, so it works without TEXT or -o.
    if (parsed.help) {
        out << command.Help();
        return kExitSuccess;
    }
    if (!parsed.error.empty()) return usage(parsed.error);
    if (sources.size() > 1) return usage("vocab compile takes one text file");
    // Every -o value is kept by the parser, which lets a second one be refused instead of silently
    // replacing the first.
    if (ValuesOf(outputOption).size() > 1) return usage("-o is given twice");
    if (sources.empty() || ValuesOf(outputOption).empty()) return usage("vocab compile needs TEXT and -o FILE");
    const std::string source = sources[0], output = ValuesOf(outputOption)[0];
    if (output.empty()) return usage("-o needs a file name");

    const bool toStandardOutput = IsStandardStream(output);
    // Standard output is prepared before the text is read, so a user whose output cannot take
    // binary data learns it before typing or piping in any input.
    if (toStandardOutput) {
        const std::string problem = PrepareBinaryOutput(out);
        if (!problem.empty()) {
            err << "zemra vocab: " << problem << ": redirect it, or name the file with -o FILE\n";
            return kExitFailure;
        }
    }
    // Written first, the file would be gone before it is read.
    if (!IsStandardStream(source) && !toStandardOutput && NamesSameFile(output, source)) {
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
        // All the errors are shown in one run, each with its line number, so that the user can
        // mend the text in one go.
        for (const std::string& error : result.errors) err << ShowUtf8(source) << ": " << error << '\n';
        return kExitFailure;
    }
    // Notes do not stop the compile: the records they speak of are in the output all the same.
    if (CountOf(quiet) == 0)
        for (const std::string& note : result.notes) err << "note: " << ShowUtf8(source) << ": " << note << '\n';
    // Written as the image is, beside the file and then put in its place,
    // so that a full disk does not cost the user the file they had.
    const std::string problem =
        toStandardOutput ? WriteBinaryOutput(out, result.bytes) : WriteFileReplacing(output, result.bytes);
    if (!problem.empty()) {
        err << "zemra vocab: cannot write " << problem << '\n';
        return kExitFailure;
    }
    // When standard output carries the vocabulary file, the summary goes to the error stream;
    // printed after the bytes, it would become part of the file.
    if (CountOf(quiet) > 0) return kExitSuccess;
    (toStandardOutput ? err : out) << "Wrote " << result.records << " records (" << result.bytes.size() << " bytes) to " << output << '\n';
    return kExitSuccess;
}

// Unlike compiling, listing may write its output and still fail: the readable records come out
// first, then the error.
int ListVocabulary(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Command command("Lists a vocabulary definition file in its text form, a line per record.", "zemra vocab list",
                    kVocabListSynopsis, "FILE - reads the file from standard input.");
    std::vector<std::string> files;
    command.AddArguments("FILE", files, "the vocabulary file to list");
    CommandOption outputOption =
        command.AddValueOption("-o,--output", "TEXT", "the text file to write (default: standard output)");
    CommandOption quiet = command.AddFlag("-q,--quiet", "prints errors only, and the list only to -o");
    const ParsedCommandLine parsed = command.Parse(arguments);
    if (parsed.help) {
        out << command.Help();
        return kExitSuccess;
    }
    if (!parsed.error.empty()) return ReportUsageError(parsed.error, err, kVocabListSynopsis, "vocab list");
    if (files.size() != 1) return ReportUsageError("vocab list takes one file", err, kVocabListSynopsis, "vocab list");
    if (ValuesOf(outputOption).size() > 1)
        return ReportUsageError("-o is given twice", err, kVocabListSynopsis, "vocab list");
    const std::string& file = files[0];
    const std::string output = ValuesOf(outputOption).empty() ? "" : ValuesOf(outputOption)[0];
    // Listing a file onto itself would replace the binary records with their text form. Standard
    // streams are ruled out first, as "-" is no file name to compare.
    if (!output.empty() && !IsStandardStream(output) && !IsStandardStream(file) && NamesSameFile(output, file)) {
        err << "zemra vocab: the output " << output << " is the file " << file
            << " being listed; name another file with -o\n";
        return kExitFailure;
    }
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!ReadCommandInput(file, kGameFileCeiling, bytes, reason)) {
        err << "zemra vocab: cannot read " << file << ": " << reason << '\n';
        return kExitFailure;
    }
    VocabularyListResult result = ListVocabularyFile(bytes);
    // A list cut short by a fault is still written: it is what can be read.
    if (!output.empty() || CountOf(quiet) == 0) {
        // With -q and no -o this step is skipped, so the command only checks the file and answers
        // through its exit status and any error.
        const std::string problem = WriteTextOutput(output, result.text, out);
        if (!problem.empty()) {
            err << "zemra vocab: cannot write " << problem << '\n';
            return kExitFailure;
        }
    }
    // Notes go to the error stream, which keeps them out of a list that is piped or redirected.
    if (CountOf(quiet) == 0)
        for (const std::string& note : result.notes) err << "note: " << note << '\n';
    // Tested last so that the records before the fault are already out. If the third record is
    // bad, two lines are written and the exit status still reports failure.
    if (!result.error.empty()) {
        err << "zemra vocab: " << file << ": " << result.error << '\n';
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace

int RunVocab(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Command command("Converts a vocabulary definition file to and from its text form.", "zemra vocab", kVocabSynopsis);
    // Options after the subcommand word belong to the subcommand. This parser declares none of
    // them and would reject the -q in "vocab list -q FILE".
    command.EndOptionsAtFirstWord();
    const ParsedCommandLine parsed = command.Parse(arguments);
    if (parsed.help) {
        out << command.Help();
        return kExitSuccess;
    }
    if (!parsed.error.empty()) return ReportUsageError(parsed.error, err, kVocabSynopsis, "vocab");
    // For "vocab list -q FILE" this holds list, -q and FILE; the subcommand gets the last two once
    // the first is erased.
    std::vector<std::string> rest = command.Remaining();
    if (rest.empty()) return ReportUsageError("vocab needs compile or list", err, kVocabSynopsis, "vocab");
    const std::string word = rest.front();
    rest.erase(rest.begin());
    if (word == "compile") return CompileVocabulary(rest, out, err);
    if (word == "list") return ListVocabulary(rest, out, err);
    // A lone "-" is not taken for an option and falls through to the unknown command message.
    if (word.size() > 1 && word[0] == '-')
        return ReportUsageError("unknown option " + word, err, kVocabSynopsis, "vocab");
    return ReportUsageError("unknown vocab command \"" + word + "\"", err, kVocabSynopsis, "vocab");
}

}  // namespace zemra
