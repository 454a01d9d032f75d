#include "cli/executablefolder.h"

#include <filesystem>
#include <system_error>

#include "agiread/gamespec.h"
#include "files/filepath.h"
#include "files/folders.h"

#ifdef _WIN32
#include "cli/windowsprocess.h"
#endif

namespace zemra {

namespace {

// The path of the executable file as the system knows it, wherever it was
// started from (a bare name found in PATH, a link, a relative path).
std::filesystem::path SystemExecutablePath() {
#ifdef _WIN32
    return PathFromUtf8(ExecutablePath());
#else
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable;
#endif
}

}  // namespace

std::string ExecutableFolder(const char* argv0) {
    std::filesystem::path executable = SystemExecutablePath();
    if (executable.empty() && argv0) executable = PathFromUtf8(AbsolutePath(argv0));
    std::string folder = Utf8FromPath(executable.parent_path());
    if (folder.empty() || !IsPathSeparator(folder.back())) folder += kPathSeparator;
    return folder;
}

}  // namespace zemra
