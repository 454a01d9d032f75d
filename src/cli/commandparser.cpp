#include "cli/commandparser.h"

#include <CLI/CLI.hpp>

namespace zemra {

namespace {

constexpr std::size_t kHelpWidth = 80;
constexpr std::size_t kOptionColumn = 26;

// `text` broken at spaces into lines of at most `width` characters (a
// longer word keeps its own line); the breaks already in it are kept.
std::string WrapText(const std::string& text, std::size_t width) {
    std::string wrapped;
    std::size_t lineStart = 0, lastSpace = std::string::npos;
    for (char c : text) {
        wrapped += c;
        if (c == '\n') {
            lineStart = wrapped.size();
            lastSpace = std::string::npos;
            continue;
        }
        if (c == ' ') lastSpace = wrapped.size() - 1;
        if (wrapped.size() - lineStart > width && lastSpace != std::string::npos) {
            wrapped[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return wrapped;
}

// CLI11's help with the synopsis in place of its generated usage line (it
// shows how the options go together, which a list of them cannot), the
// names as "-o, --output FILE" and the texts wrapped to the terminal's
// customary width.
class CommandFormatter : public CLI::Formatter {
public:
    explicit CommandFormatter(std::string synopsis) : synopsis_(std::move(synopsis)) {
        column_width(kOptionColumn);
        label("Positionals", "Arguments");
    }
    std::string make_usage(const CLI::App*, std::string) const override { return synopsis_; }
    std::string make_description(const CLI::App* app) const override {
        const std::string description = app->get_description();
        return description.empty() ? std::string() : WrapText(description, kHelpWidth) + "\n\n";
    }
    std::string make_option_name(const CLI::Option* option, bool positional) const override {
        std::string names = CLI::Formatter::make_option_name(option, positional);
        for (std::size_t at = names.find(','); at != std::string::npos; at = names.find(',', at + 2))
            names.replace(at, 1, ", ");
        return names;
    }
    std::string make_option_opts(const CLI::Option* option) const override {
        return option->get_positional() ? std::string() : " " + option->get_type_name();
    }
    std::string make_option_desc(const CLI::Option* option) const override {
        return WrapText(CLI::Formatter::make_option_desc(option), kHelpWidth - kOptionColumn);
    }

private:
    std::string synopsis_;
};

// The option `argument` names when it stands alone waiting for its value
// ("--output", "-o"), or null: a joined value ("--output=X", "-oX") is
// there already, and a flag takes none.
const CLI::Option* OptionAwaitingValue(const CLI::App& app, const std::string& argument) {
    const bool isLong = argument.size() > 2 && argument.compare(0, 2, "--") == 0;
    const bool isShort = argument.size() == 2 && argument[0] == '-' && argument[1] != '-';
    if (!(isLong && argument.find('=') == std::string::npos) && !isShort) return nullptr;
    const CLI::Option* option = app.get_option_no_throw(argument);
    if (option == nullptr || option->get_items_expected_max() == 0) return nullptr;
    return option;
}

// A command that hands the rest of the line to another (see
// CLI::App::prefix_command) owns the arguments only up to its first word.
bool EndsOwnArguments(const CLI::App& app, const std::string& argument) {
    return app.get_prefix_command() && (argument.empty() || argument[0] != '-');
}

// CLI11 takes whatever follows an option as its value; a value that looks
// like an option is far more often a value left out.
std::string CheckValuesGiven(const CLI::App& app, const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--" || EndsOwnArguments(app, argument)) break;
        const CLI::Option* option = OptionAwaitingValue(app, argument);
        if (option == nullptr) continue;
        if (i + 1 >= arguments.size()) return argument + " needs a value";
        const std::string& next = arguments[i + 1];
        const bool looksLong = next.compare(0, 2, "--") == 0;
        if (looksLong || (next.size() > 1 && next[0] == '-' && app.get_option_no_throw(next) != nullptr))
            return argument + " needs a value, but " + next + " follows it (write " + LongName(option) +
                   "=VALUE for a value that starts with " + (looksLong ? "--" : "-") + ")";
        ++i;
    }
    return "";
}

// "--output=" gives the option an empty value, as "--output ''" does; CLI11
// would instead take it as the option without one and lose its place in
// the line ("unexpected argument"), so the value is split off here and
// checked as any other value is.
std::vector<std::string> SplitEmptyJoinedValues(const CLI::App& app, const std::vector<std::string>& arguments) {
    std::vector<std::string> split;
    bool ended = false;
    for (const std::string& argument : arguments) {
        if (argument == "--" || EndsOwnArguments(app, argument)) ended = true;
        const bool emptyJoined = !ended && argument.size() > 3 && argument.compare(0, 2, "--") == 0 &&
                                 argument.find('=') == argument.size() - 1;
        const std::string name = emptyJoined ? argument.substr(0, argument.size() - 1) : std::string();
        if (emptyJoined && OptionAwaitingValue(app, name) != nullptr) {
            split.push_back(name);
            split.emplace_back();
            continue;
        }
        split.push_back(argument);
    }
    return split;
}

// What CLI11 could not place: an option it does not know, or an argument
// beyond those the command takes.
std::string DescribeExtra(const std::string& extra) {
    if (extra.size() > 1 && extra[0] == '-') return "unknown option " + extra.substr(0, extra.find('='));
    return "unexpected argument \"" + extra + "\"";
}

}  // namespace

Command::Command(const std::string& description, const std::string& name, const std::string& synopsis,
                 const std::string& notes)
    : app_(std::make_unique<CLI::App>(description, name)) {
    app_->formatter(std::make_shared<CommandFormatter>(synopsis));
    app_->allow_windows_style_options(false);
    app_->allow_extras();
    app_->set_help_flag("-h,--help", "print this help and exit");
    if (!notes.empty()) app_->footer(notes);
}

Command::~Command() = default;

void Command::AddArguments(const std::string& name, std::vector<std::string>& values, const std::string& description) {
    app_->add_option(name, values, description);
}

CommandOption Command::AddValueOption(const std::string& names, const std::string& valueName,
                                      const std::string& description) {
    return app_->add_option(names, description)
        ->type_name(valueName)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

CommandOption Command::AddFlag(const std::string& names, const std::string& description) {
    return app_->add_flag(names)->description(description);
}

void Command::AddFlag(const std::string& names, bool& given, const std::string& description) {
    app_->add_flag(names, given, description);
}

void Command::EndOptionsAtFirstWord() { app_->prefix_command(); }

std::string Command::Help() const { return app_->help(); }

std::vector<std::string> Command::Remaining() const { return app_->remaining(); }

std::vector<CommandOption> Command::ParseOrder() const {
    const std::vector<CLI::Option*> order = app_->parse_order();
    return std::vector<CommandOption>(order.begin(), order.end());
}

std::size_t CountOf(CommandOption option) { return option->count(); }

bool TakesValue(CommandOption option) { return option->get_items_expected_max() != 0; }

const std::vector<std::string>& ValuesOf(CommandOption option) { return option->results(); }

std::string LongName(CommandOption option) {
    if (!option->get_lnames().empty()) return "--" + option->get_lnames().front();
    if (!option->get_snames().empty()) return "-" + option->get_snames().front();
    return option->get_name();
}

ParsedCommandLine Command::Parse(const std::vector<std::string>& arguments) {
    CLI::App& app = *app_;
    ParsedCommandLine parsed;
    std::vector<std::string> given = arguments;
#ifdef _WIN32
    // How Windows programs are asked for their help; no file name holds '?'.
    for (std::string& argument : given)
        if (argument == "/?") argument = "--help";
#endif
    given = SplitEmptyJoinedValues(app, given);
    parsed.error = CheckValuesGiven(app, given);
    if (!parsed.error.empty()) {
        // Help asked for anywhere still gets its answer, as CLI11 gives it.
        for (const std::string& argument : given) {
            if (argument == "--" || EndsOwnArguments(app, argument)) break;
            if (argument == "--help" || argument == "-h") {
                parsed.error.clear();
                parsed.help = true;
                return parsed;
            }
        }
        return parsed;
    }
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(given.rbegin(), given.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        parsed.help = true;
        return parsed;
    } catch (const CLI::CallForAllHelp&) {
        parsed.help = true;
        return parsed;
    } catch (const CLI::ParseError& error) {
        parsed.error = error.what();
        return parsed;
    }
    if (app.get_prefix_command()) return parsed;
    // CLI11 keeps the "--" that ends the options among what it did not place.
    for (const std::string& extra : app.remaining()) {
        if (extra == "--") continue;
        parsed.error = DescribeExtra(extra);
        return parsed;
    }
    // An empty argument (an unset variable in a script) names no file; said
    // so here, rather than as a file "" that cannot be read.
    for (const CLI::Option* option : app.get_options()) {
        if (!option->get_positional()) continue;
        for (const std::string& value : option->results())
            if (value.empty()) {
                parsed.error = "the " + option->get_name() + " argument is empty";
                return parsed;
            }
    }
    return parsed;
}

}  // namespace zemra
