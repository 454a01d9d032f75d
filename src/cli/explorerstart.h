// zemra.exe started from Explorer, by a double-click: Windows makes a new
// console window for it, and a program that printed its usage error and
// ended would close that window before anyone could read it. So a start
// without arguments in a console of its own says what the program is and
// waits for a key. The decision is made here from plain facts, so that it
// is tested on every system; windowsprocess.h asks Windows for them.
#pragma once

#include <cstddef>

namespace zemra {

struct ConsoleStart {
    std::size_t arguments = 0;       // the command line's words after the program name
    unsigned long consoleProcesses = 0;  // processes attached to the console; 0 when there is none
    bool inputIsConsole = false;     // standard input is that console, not a file or a pipe
    bool outputIsConsole = false;    // standard output is that console
};

// Whether to explain and wait for a key: no arguments, and a console that
// only this process uses (a Command Prompt or PowerShell that started it
// is attached too), read and written directly, so that a key can be
// pressed and the text seen. Output to a pipe or a file, as scripts and
// tests have it, never waits.
constexpr bool ShouldWaitForKey(const ConsoleStart& start) {
    return start.arguments == 0 && start.consoleProcesses == 1 && start.inputIsConsole && start.outputIsConsole;
}

// What the program says then, before it waits.
extern const char* const kExplorerStartText;

}  // namespace zemra
