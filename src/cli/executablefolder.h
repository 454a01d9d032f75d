// Where the tool itself lies: the default zemra.bin and vocab.bin are
// looked for from its folder first (see datafiles/datafiles.h).
#pragma once

#include <string>

namespace zemra {

// The folder of the running executable, ending in one kPathSeparator.
// Taken from the system (/proc/self/exe; GetModuleFileNameW on Windows, not
// the command line, which names the program as it was typed); when that
// cannot be read, from the folder part of `argv0` (the current folder when
// it has none).
std::string ExecutableFolder(const char* argv0);

}  // namespace zemra
