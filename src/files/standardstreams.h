// A program started with standard input, output or error closed (`2>&-`)
// would give that descriptor to the first file it opens, its output image
// say, and its own messages would then be written into that file. Every
// program opens the closed ones on the null device before it opens
// anything else.
#pragma once

#include <string>

namespace zemra {

// Opens each of descriptors 0, 1 and 2 that is closed on the null device
// (/dev/null, on Windows NUL). Call first thing in main.
void OpenClosedStandardStreams();

// Writes `text` to standard output and flushes it: what a program prints
// when asked for its help or version. A Windows window program has no
// console of its own, so there the text goes to the output it was given (a
// pipe, a file), else to the console it was started from. False when it
// could not be written.
bool WriteAnswer(const std::string& text);

}  // namespace zemra
