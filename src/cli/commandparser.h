// The conventions every `zemra` command line follows, over CLI11: each
// command declares its options on a CLI::App in one place, and parses with
// ParseCommandLine, which turns CLI11's outcome into the tool's own usage
// errors and help.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace zemra {

// Gives `app` the tool's help layout: `synopsis` (the "Usage:" lines the
// usage errors show too), then the options CLI11 lists from their
// declarations, then `notes`. Windows-style options stay off: "/x" is a
// path there as anywhere.
void SetUpCommand(CLI::App& app, const std::string& synopsis, const std::string& notes = {});

// An option that takes a value. Every occurrence's value is kept, in order,
// so that the command can refuse one given twice or pair it with the
// option before it.
CLI::Option* AddValueOption(CLI::App& app, const std::string& names, const std::string& valueName,
                            const std::string& description);

struct ParsedCommandLine {
    bool help = false;   // --help (or /? on Windows) was asked for
    std::string error;   // the usage error; empty when the line is good
};

// Parses `arguments` (those after the command's words) with `app`. Beyond
// CLI11's own checks: an option's value left out or taken by what follows
// ("--output --name X", "-o -q") is an error rather than a file named
// "--name"; an unknown option or a stray argument is named.
ParsedCommandLine ParseCommandLine(CLI::App& app, const std::vector<std::string>& arguments);

// The values given to `option`, in order.
inline const std::vector<std::string>& ValuesOf(const CLI::Option* option) { return option->results(); }

// The option's long name ("--output"), for messages.
std::string LongName(const CLI::Option* option);

}  // namespace zemra
