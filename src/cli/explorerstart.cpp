/*
 * Holds the text for a start without arguments in a console of its own, as one constant joined
 * from adjacent literals. Its last line asks for a key, so the caller must wait after printing it.
 */
#include "cli/explorerstart.h"

namespace zemra {

const char* const kExplorerStartText =
    "zemra builds a Game Boy Advance cartridge image holding up to 16 Sierra AGI\n"
    "adventure games. It is a command-line tool: it is run from a Command Prompt or\n"
    "PowerShell window with a command, for example\n"
    "\n"
    "  zemra.exe build --output games.gba --game C:\\Games\\KQ1 --game C:\\Games\\SQ2\n"
    "  zemra.exe --help\n"
    "\n"
    "(In Explorer, type cmd into the address bar of this folder to open one here.)\n"
    "The desktop window, zemra-inject.exe in the same folder, builds an image with\n"
    "the mouse.\n"
    "\n"
    "Press any key to close this window.\n";

}  // namespace zemra
