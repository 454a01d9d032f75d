#include "cli/executablefolder.h"

#include <filesystem>
#include <system_error>

#include "agiread/gamespec.h"

namespace zemra {

std::string ExecutableFolder(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) {
        executable = argv0 ? fs::path(argv0) : fs::path();
        executable = fs::absolute(executable, error);
    }
    std::string folder = executable.parent_path().string();
    if (folder.empty() || folder.back() != kPathSeparator) folder += kPathSeparator;
    return folder;
}

}  // namespace zemra
