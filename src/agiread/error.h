// The one kind of error of the core. Whatever cannot go on (a file that
// cannot be read, a game that cannot be added, an output that cannot be
// written) travels as an Error to the front end that started the work,
// which decides by its kind how to show it: the console prints the message
// and the detail, the window picks its box. Warnings, which do not stop
// anything, travel in results instead.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace zemra {

enum class ErrorKind {
    VocabularyFile,       // the vocabulary definition file cannot be opened or read
    InterpreterImage,     // the interpreter image cannot be opened or read
    InterpreterTooLarge,  // the interpreter image does not fit its 128 KB
    OutputIsAnInput,      // the output is the interpreter image or the vocabulary file
    OutputIsAGameFile,    // the output is, or would be read as, a file of one of the games
    OutputFile,           // the output cannot be opened for writing
    OutputWrite,          // the output cannot be written or put in place
    GameNotAdded,         // a game that cannot be added: nothing of it can be used
    CartridgeFull,        // a game's block would end past the cartridge's 32 MB
    GameFile,             // a file of a game cannot be opened or read
    DamagedGame,          // a game's data is damaged beyond reading
    OutOfMemory,          // a buffer the work needs cannot be had
    WarningsRefused,      // the build was asked to stop at any warning, and gave one
    GameList,             // a game list file cannot be read, holds a fault, or cannot be written
};

// what() is the message exactly as the user sees it; detail() says more
// where it is known (the file and the fault), empty otherwise. Front ends
// show the detail after the message: a second line on the console, the
// detailed text of the window's box.
class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const std::string& message, std::string detail = {})
        : std::runtime_error(message), kind_(kind), detail_(std::move(detail)) {}
    ErrorKind kind() const { return kind_; }
    std::string message() const { return what(); }
    const std::string& detail() const { return detail_; }

private:
    ErrorKind kind_;
    std::string detail_;
};

// Whether the error is a read error met inside a game's files, which the
// window shows in its "Error" box, rather than one of the build's own
// messages.
constexpr bool IsReadError(ErrorKind kind) {
    return kind == ErrorKind::GameFile || kind == ErrorKind::DamagedGame || kind == ErrorKind::OutOfMemory;
}

}  // namespace zemra
