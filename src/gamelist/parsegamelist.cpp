// Reading a game list, line by line. The first fault stops the reading:
// a list is short and written by hand, and a build from half of it would
// not be the build its user asked for.
#include <optional>

#include "agiread/error.h"
#include "gamelist/gamelist.h"
#include "gamelist/listfields.h"

namespace zemra {

namespace {

using gamelist::ShowText;

// Thrown while one line is read, where neither the file's name nor the line number is known;
// ParseGameList catches it and adds both.
struct LineFault {
    std::string problem;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A cursor over one line that only moves forward. It views the caller's text, which has to outlive
// it. AtEnd comes before each field, then ReadKey and ReadValue with nothing between, since
// neither of these skips blanks.
class LineReader {
public:
    explicit LineReader(std::string_view line) : line_(line) {}

    // Not a plain question: it moves past the blanks first, leaving the cursor on the next field.
    bool AtEnd() {
        while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
        return at_ == line_.size();
    }

    // A value, quoted or bare, from the current position; `what` names it
    // in messages.
    std::string ReadValue(const std::string& what) {
        // A quote opens a quoted value only as its first character; later in a bare value, as in
        // a"b, it is a fault.
        if (at_ < line_.size() && line_[at_] == '"') return ReadQuoted(what);
        const std::size_t start = at_;
        while (at_ < line_.size() && !IsBlank(line_[at_])) {
            if (line_[at_] == '"')
                throw LineFault{what + " " + ShowText(line_.substr(start, at_ - start + 1)) +
                                "... holds a double quote; write the whole value in double quotes, the quote "
                                "inside it doubled"};
            ++at_;
        }
        // This may be empty, as when a blank follows name= at once; refusing that is left to
        // ReadGameLine.
        return std::string(line_.substr(start, at_ - start));
    }

    // The key of a KEY=VALUE field, the position then after the '='.
    std::string ReadKey() {
        const std::size_t start = at_;
        while (at_ < line_.size() && !IsBlank(line_[at_]) && line_[at_] != '=') ++at_;
        // An unquoted folder with a space ends up here: C:\My Games gives the folder C:\My, then
        // the word Games without an '='.
        if (at_ == line_.size() || line_[at_] != '=') {
            const std::string word(line_.substr(start, at_ - start));
            throw LineFault{"unexpected text \"" + ShowText(word) +
                            "\" after the folder; a folder with spaces is written in double quotes, and the "
                            "fields after it are name=, profile= and id="};
        }
        // The old position gives the length and the increment steps over the '='. For id=KQ4 read
        // from 0, at_ is 2, the key is "id" and at_ becomes 3.
        return std::string(line_.substr(start, at_++ - start));
    }

private:
    // For "Say ""hi""" the value is Say "hi": of the last three quotes, the first two give one
    // quote and the third closes.
    std::string ReadQuoted(const std::string& what) {
        std::string value;
        for (++at_; at_ < line_.size(); ++at_) {
            if (line_[at_] != '"') {
                value += line_[at_];
            } else if (at_ + 1 < line_.size() && line_[at_ + 1] == '"') {
                value += '"';
                ++at_;
            } else {
                ++at_;
                // Without this, "a"name=x would pass as two fields.
                if (at_ < line_.size() && !IsBlank(line_[at_]))
                    throw LineFault{"text follows the closing quote of " + what + " \"" + ShowText(value) +
                                    "\" without a space"};
                return value;
            }
        }
        throw LineFault{what + " \"" + ShowText(value) + "... has no closing double quote"};
    }

    std::string_view line_;
    std::size_t at_ = 0;
};

// Expects a line that is neither blank nor a comment, as ParseGameList has sorted those out.
ListedGame ReadGameLine(std::string_view line, const std::string& listFolder) {
    LineReader reader(line);
    ListedGame game;
    // Called for its skipping of leading blanks; the result is not needed.
    reader.AtEnd();
    const std::string folder = reader.ReadValue("the folder");
    // Only a quoted "" gets here, because a bare value starts at a character that is not blank.
    if (folder.empty()) throw LineFault{"an empty folder"};
    game.folder = gamelist::JoinListFolder(listFolder, folder);
    bool hasProfile = false;
    while (!reader.AtEnd()) {
        const std::string key = reader.ReadKey();
        const std::string value = reader.ReadValue(key + "=");
        if (key == "name") {
            // A name already stored marks the field as seen, which works because an empty one is
            // refused below.
            if (!game.name.empty()) throw LineFault{"name= is given twice"};
            if (value.empty()) throw LineFault{"an empty name; leave name= out to take the folder's name"};
            game.name = value;
        } else if (key == "profile") {
            if (hasProfile) throw LineFault{"profile= is given twice"};
            game.profile = gamelist::FindProfile(value);
            if (!game.profile) {
                std::string rows;
                for (int row = 0; row < kProfileCount; ++row)
                    rows += (row ? ", " : "") + std::to_string(row) + " \"" + ProfileAt(row)->name + "\"";
                throw LineFault{"unknown profile \"" + ShowText(value) + "\"; give a row or its exact name: " + rows};
            }
            hasProfile = true;
        } else if (key == "id") {
            if (!game.gameId.empty()) throw LineFault{"id= is given twice"};
            std::string problem = gamelist::CheckGameId(value);
            if (!problem.empty()) throw LineFault{problem};
            game.gameId = value;
        } else {
            throw LineFault{"unknown field \"" + ShowText(key) + "=\"; the fields after the folder are name=, "
                            "profile= and id="};
        }
    }
    return game;
}

}  // namespace

// A line of 0 or less means the fault concerns the list as a whole, and the detail then goes
// without a line number.
Error GameListFault(const std::string& listPath, int line, const std::string& problem) {
    std::string where = listPath + ": ";
    if (line > 0) where += "line " + std::to_string(line) + ": ";
    return Error(ErrorKind::GameList, gamelist::kCannotRead, where + problem);
}

std::vector<ListedGame> ParseGameList(std::string_view text, const std::string& listPath) {
    auto fail = [&](int line, const std::string& problem) { return GameListFault(listPath, line, problem); };
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF")
        throw fail(0, "the list is UTF-16 text; save it as UTF-8");
    // Left in place, the mark would become part of the first folder or keep a leading # from being
    // seen.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    const std::string listFolder = gamelist::ListFolder(listPath);
    std::vector<ListedGame> games;
    int number = 0;
    // Each pass removes a line with its LF, so a final LF adds no empty line. Blank and comment
    // lines are counted too, to match what an editor shows.
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // One CR before the LF is dropped; any other CR stays and is refused by CheckText as a
        // control character.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        // Runs before comments are skipped, so a bad byte in a comment is a fault as well.
        const std::string problem = gamelist::CheckText(line);
        if (!problem.empty()) throw fail(number, problem);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        try {
            games.push_back(ReadGameLine(line, listFolder));
        } catch (const LineFault& fault) {
            throw fail(number, fault.problem);
        }
        games.back().line = number;
    }
    return games;
}

}  // namespace zemra
