/*
 * Holds the text the command line tool shows about its own use, and prints the report that follows
 * a wrong command line. The synopsis of each command is a string literal in a macro, and the
 * compiler joins these pieces into one constant per command, a list of them all, and the full
 * help. A change to one piece therefore reaches each text built from it. ReportUsageError puts an
 * error in front of the synopsis its caller passes and returns the exit status for the caller to
 * hand on.
 */
#include <ostream>

#include "cli/commands.h"

namespace zemra {

// Each command's synopsis, shown after its usage errors, at the head of its
// help and, all together, at the head of the tool's help.
#define ZEMRA_BUILD_SYNOPSIS \
    "  zemra build --output OUT.gba [--interpreter FILE | --preview] [--vocab FILE]\n" \
    "              [-q] [--strict] --game DIR [--name TEXT] [--id ID] [--profile N]\n" \
    "              [--game DIR [--name TEXT] [--id ID] [--profile N]] ...\n" \
    "  zemra build --output OUT.gba [...] --games-from FILE [--game DIR ...] ...\n"
// These pieces stay macros because only adjacent literals are joined at compile time; a const
// char* could not be pasted between them. Each piece ends in a newline and has no heading, so
// pieces can follow one another in any order.
#define ZEMRA_DETECT_SYNOPSIS "  zemra detect [--json] DIR... [-o TEXT] [-q] [--strict]\n"
#define ZEMRA_INSPECT_SYNOPSIS "  zemra inspect [--json] IMAGE [-o TEXT] [-q]\n"
#define ZEMRA_VOCAB_COMPILE_SYNOPSIS "  zemra vocab compile TEXT -o FILE [-q]\n"
#define ZEMRA_VOCAB_LIST_SYNOPSIS "  zemra vocab list FILE [-o TEXT] [-q]\n"
// The brackets around --picture, --view and --all match ReadRenderArguments, which adds up how
// many of the three were given and refuses any sum but 1.
#define ZEMRA_RENDER_SYNOPSIS \
    "  zemra render IMAGE|GAMEDIR [--game N] (--picture K | --view K | --all)\n" \
    "               [--priority] -o OUT [-q] [--strict]\n"

// The heading stands here once, before the first piece. The order of the names is the order in
// which the commands are listed.
#define ZEMRA_SYNOPSIS \
    "Usage:\n" ZEMRA_BUILD_SYNOPSIS ZEMRA_DETECT_SYNOPSIS ZEMRA_INSPECT_SYNOPSIS ZEMRA_VOCAB_COMPILE_SYNOPSIS \
        ZEMRA_VOCAB_LIST_SYNOPSIS ZEMRA_RENDER_SYNOPSIS

// These pointers to literals are set at compile time, so they can be used even while other static
// objects are being constructed.
const char* const kSynopsis = ZEMRA_SYNOPSIS;
const char* const kBuildSynopsis = "Usage:\n" ZEMRA_BUILD_SYNOPSIS;
const char* const kDetectSynopsis = "Usage:\n" ZEMRA_DETECT_SYNOPSIS;
const char* const kInspectSynopsis = "Usage:\n" ZEMRA_INSPECT_SYNOPSIS;
// Both vocab forms under one heading; the next two constants carry one form each.
const char* const kVocabSynopsis = "Usage:\n" ZEMRA_VOCAB_COMPILE_SYNOPSIS ZEMRA_VOCAB_LIST_SYNOPSIS;
const char* const kVocabCompileSynopsis = "Usage:\n" ZEMRA_VOCAB_COMPILE_SYNOPSIS;
const char* const kVocabListSynopsis = "Usage:\n" ZEMRA_VOCAB_LIST_SYNOPSIS;
const char* const kRenderSynopsis = "Usage:\n" ZEMRA_RENDER_SYNOPSIS;

// ZEMRA_PROJECT_VERSION must expand to a string literal, or the joining fails to compile.
const char* const kVersionText = "zemra " ZEMRA_PROJECT_VERSION "\n";

// The synopsis list ends in a newline, so the --help line after it reads as its last entry. The
// prose below is plain text that nothing ties to the code: 320 x 168 repeats kPngWidth and
// kPngHeight, and picture.NNN.png repeats the %03d of ResourceFileName, which makes picture 12
// picture.012.png. Change both together.
const char* const kUsageText =
    "zemra: builds a Game Boy Advance cartridge image holding up to 16 AGI games.\n"
    "\n" ZEMRA_SYNOPSIS
    "  zemra --help | zemra COMMAND --help | zemra --version\n"
    "\n"
    "build:\n"
    "  --output FILE       the cartridge image to write\n"
    "  --interpreter FILE  the interpreter image (default: zemra.bin, see below)\n"
    "  --preview           the console preview program zemra-preview.bin as the\n"
    "                      interpreter image, looked for as zemra.bin is\n"
    "  --vocab FILE        the vocabulary definition file (default: vocab.bin)\n"
    "  --game DIR          starts a game (at most 16); the options after it apply to it:\n"
    "  --name TEXT         display name, at most 25 characters that Windows-1252 holds,\n"
    "                      no control characters (default: the folder's name cut to 25\n"
    "                      characters, with ? for what Windows-1252 cannot hold)\n"
    "  --id ID             game ID of a version 3 game, 1 to 3 characters (default: the\n"
    "                      prefix of the folder's <ID>dir file; ignored for version 2)\n"
    "  --profile N         a row number or exact name (default: the version found in\n"
    "                      agidata.ovl, else Common version 3 when the folder holds an\n"
    "                      <ID>dir file, else Common version 2):\n"
    "                        0  Early version 2        3  Early version 3\n"
    "                        1  Common version 2       4  Common version 3\n"
    "                        2  Amiga version 2 equiv  5  Amiga version 3 equiv\n"
    "  --games-from FILE   adds the games of a list file, one a line:\n"
    "                        FOLDER [name=NAME] [profile=N] [id=ID]\n"
    "                      (a value with spaces in double quotes; a relative FOLDER\n"
    "                      is the list's folder's; # starts a comment line). Lists\n"
    "                      and --game options are taken in the order given;\n"
    "                      --games-from - reads a list from standard input.\n"
    "\n"
    "detect      prints, for each folder, the profile, game ID and name that build\n"
    "            would use.\n"
    "inspect     reads an image back, prints its header, table and sections and\n"
    "            checks the layout; exit status 1 at the first fault.\n"
    "            With --json, detect and inspect write their findings as JSON.\n"
    "render      draws pictures (320 x 168 in the 16 EGA colours) and views as the\n"
    "            console does, as PNG files: from a built image (game N of its\n"
    "            table, counted from 1 as inspect counts them; default 1) or straight\n"
    "            from a game folder (with the version and ID that build would use).\n"
    "            --picture K writes picture K to the file OUT; --view K writes\n"
    "            view K as a sheet of its loops (rows) and cels; --all writes\n"
    "            picture.NNN.png for each picture and view.NNN.png for each view\n"
    "            into the folder OUT; --priority draws the priority screen instead\n"
    "            of the visual one.\n"
    "vocab       compiles the text form of a vocabulary definition file (a line per\n"
    "            record: the value in hexadecimal, a tab, the text; in UTF-8, or in\n"
    "            UTF-16 with a byte-order mark; TEXT - reads it from standard\n"
    "            input) or lists a file in that form.\n"
    "\n"
    "The default zemra.bin and vocab.bin are looked for beside zemra, then in\n"
    "$XDG_DATA_HOME/zemra (default ~/.local/share/zemra), then in ../share/zemra\n"
    "from zemra's folder.\n"
    "Options take their value as the next argument or joined: --name X, --name=X;\n"
    "a value that starts with -- is given joined to its option: --name=--X--.\n"
    "-o names every command's output (detect's and inspect's default to standard\n"
    "output); - is standard output for -o, standard input for TEXT, FILE and IMAGE.\n"
    "-q prints errors only. Warnings (resources a game loses, a game that cannot\n"
    "start) go to the error stream and do not change the exit status; with\n"
    "--strict they fail the command, which then writes nothing.\n"
    "\n"
    "Exit status: 0 success, 1 failure, 2 usage error.\n";

// The synopsis must not be null and must end in a newline, since the closing hint follows it
// directly. RunRender passes "render", which gives: Run "zemra render --help" for details.
int ReportUsageError(const std::string& error, std::ostream& err, const char* synopsis, const std::string& command) {
    // The space travels with the command name, so an empty command gives "zemra --help" with a
    // single space.
    err << "zemra: " << error << "\n\n"
        << synopsis << "Run \"zemra " << (command.empty() ? "" : command + " ") << "--help\" for details.\n";
    // Returned so that a caller can report and leave in one statement, as RunRender does.
    return kExitUsage;
}

}  // namespace zemra
