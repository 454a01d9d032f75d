// What a Windows process must do itself to speak UTF-8: its narrow argv and
// console use the ANSI and OEM code pages, which hold few of the names and
// texts the tool handles. Everything here is for Windows builds only.
#pragma once

#ifdef _WIN32

#include <string>
#include <vector>

#include "cli/explorerstart.h"

namespace zemra {

// UTF-16 text from the system as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(const wchar_t* text, std::size_t length);

// The process's arguments after the program name, in UTF-8, split by the
// system's own rules for the command line.
std::vector<std::string> Utf8Arguments();

// The full path of the running executable in UTF-8; empty when the system
// cannot give it.
std::string ExecutablePath();

// How the process was started, for ShouldWaitForKey: the console's
// process count comes from GetConsoleProcessList, which counts this
// process alone in a console that Windows made for it.
ConsoleStart ReadConsoleStart(std::size_t arguments);

// Waits until a key is pressed on the console.
void WaitForKey();

// Makes the console show UTF-8 output for the life of the object and gives
// the console its previous code page back afterwards. Output to a file or a
// pipe is not touched: it receives the UTF-8 bytes as they are.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    unsigned previousCodePage_ = 0;
};

}  // namespace zemra

#endif  // _WIN32
