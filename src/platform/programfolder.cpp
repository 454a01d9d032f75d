#include "platform/programfolder.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zemra {

std::string ProgramFolderFromCommandLine(const std::string& commandLine, const std::string& currentDirectory) {
    std::string text;
    bool insideQuotes = false;
    for (char c : commandLine) {
        if (c == '"') insideQuotes = !insideQuotes;
        if (c == ' ' && !insideQuotes) break;
        text.push_back(c);
    }

    std::size_t lastBackslash = text.rfind('\\');
    if (lastBackslash != std::string::npos)
        text.erase(lastBackslash);
    else
        text = currentDirectory;

    if (!text.empty() && text.front() == '"') text.erase(0, 1);
    return text;
}

std::string RunningProgramFolder() {
#ifdef _WIN32
    char current[MAX_PATH + 1] = {};
    DWORD length = GetCurrentDirectoryA(MAX_PATH, current);
    if (length > MAX_PATH) length = 0;
    return ProgramFolderFromCommandLine(GetCommandLineA(), std::string(current, length));
#else
    // The command line names the program as the shell found it (often a
    // bare name looked up in PATH); the kernel's link names the file itself.
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return executable.parent_path().string();
#endif
}

}  // namespace zemra
