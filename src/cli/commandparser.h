// The conventions every `zemra` command line follows, over CLI11: each
// command declares its options on a Command in one place, and parses with
// Command::Parse, which turns CLI11's outcome into the tool's own usage
// errors and help. CLI11 is a large header library; only
// commandparser.cpp includes it, so that it is compiled once rather than
// in every command.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace zemra {

// An option as declared on its Command, which owns it; the parse fills in
// its values.
using CommandOption = const CLI::Option*;

struct ParsedCommandLine {
    bool help = false;   // --help (or /? on Windows) was asked for
    std::string error;   // the usage error; empty when the line is good
};

class Command {
public:
    // `name` is the command as typed ("zemra build"); the help shows
    // `description`, then `synopsis` (the "Usage:" lines the usage errors
    // show too), then the options as declared, then `notes`. Windows-style
    // options stay off: "/x" is a path there as anywhere.
    Command(const std::string& description, const std::string& name, const std::string& synopsis,
            const std::string& notes = {});
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // The arguments that are no option's values, kept in `values` in order.
    void AddArguments(const std::string& name, std::vector<std::string>& values, const std::string& description);
    // An option that takes a value. Every occurrence's value is kept, in
    // order, so that the command can refuse one given twice or pair it with
    // the option before it.
    CommandOption AddValueOption(const std::string& names, const std::string& valueName,
                                 const std::string& description);
    // An option without a value; CountOf says whether it was given.
    CommandOption AddFlag(const std::string& names, const std::string& description);
    void AddFlag(const std::string& names, bool& given, const std::string& description);
    // The command's own options end at its first word, which with all that
    // follows is another command's (see Remaining).
    void EndOptionsAtFirstWord();

    // Parses `arguments` (those after the command's words). Beyond CLI11's
    // own checks: an option's value left out or taken by what follows
    // ("--output --name X", "-o -q") is an error rather than a file named
    // "--name"; an unknown option or a stray argument is named.
    ParsedCommandLine Parse(const std::vector<std::string>& arguments);

    std::string Help() const;
    // What follows the first word, that word included, after
    // EndOptionsAtFirstWord.
    std::vector<std::string> Remaining() const;
    // The options in the order given, one entry an occurrence.
    std::vector<CommandOption> ParseOrder() const;

private:
    std::unique_ptr<CLI::App> app_;
};

// How many times `option` was given.
std::size_t CountOf(CommandOption option);
// Whether `option` takes a value (a flag takes none).
bool TakesValue(CommandOption option);
// The values given to `option`, in order.
const std::vector<std::string>& ValuesOf(CommandOption option);
// The option's long name ("--output"), for messages.
std::string LongName(CommandOption option);

}  // namespace zemra
