// The program's own folder, from which the window looks for zemra.bin and
// vocab.bin (see datafiles/datafiles.h).
#pragma once

#include <string>

namespace zemra {

// The Windows rule that takes the folder from the process's command line:
// the program path ends at the first space outside double quotes (tabs do
// not end it), the folder ends before its last backslash, a path without
// any backslash gives `currentDirectory` as the system returns it (a drive
// root keeps its backslash: C:\), and one leading double quote is dropped.
//   "C:\Tools\plandorix.exe" /x  ->  C:\Tools
//   C:\My Tools\plandorix.exe    ->  C:
std::string ProgramFolderFromCommandLine(const std::string& commandLine, const std::string& currentDirectory);

// The folder of the running executable: on Windows by the rule above from
// GetCommandLineA, elsewhere the folder that holds the executable file.
// Empty when it cannot be found.
std::string RunningProgramFolder();

}  // namespace zemra
