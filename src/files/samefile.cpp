#include "files/samefile.h"

#include <system_error>

#include "files/filepath.h"
#include "files/folders.h"

namespace zemra {

namespace fs = std::filesystem;

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;

bool SameFile(const fs::path& a, const fs::path& b) {
#ifdef _WIN32
    return IsSameWindowsFile(a, b);
#else
    std::error_code error;
    return fs::equivalent(a, b, error);
#endif
}

bool Exists(const fs::path& path) { return KindOfFile(Utf8FromPath(path)) != FileKind::MISSING; }

}  // namespace

fs::path ResolveOutputTarget(const std::string& output) {
#ifdef _WIN32
    // A name in the \\?\ form is complete and taken as it is; making it
    // "normal" would cut its prefix.
    if (output.rfind("\\\\?\\", 0) == 0) return PathFromUtf8(output);
#endif
    std::error_code error;
    fs::path target = PathFromUtf8(output);
    for (int hop = 0; hop < kMaxLinkHops && fs::is_symlink(target, error); ++hop) {
        fs::path link = fs::read_symlink(target, error);
        if (error) break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    fs::path absolute = PathFromUtf8(AbsolutePath(Utf8FromPath(target)));
    fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
    if (error) folder = absolute.parent_path().lexically_normal();
    return folder / absolute.filename();
}

bool NamesSameFile(const std::string& output, const std::string& input) {
    std::error_code error;
    const fs::path target = ResolveOutputTarget(output);
    const fs::path source = PathFromUtf8(input);
    if (Exists(target) && SameFile(target, source)) return true;
    fs::path canonical = fs::weakly_canonical(source, error);
    return !error && canonical == target;
}

bool AreSameFile(const std::string& a, const std::string& b) { return SameFile(PathFromUtf8(a), PathFromUtf8(b)); }

std::optional<FolderClash> FindFolderClash(const std::string& output, const std::vector<InputFolder>& folders) {
    const fs::path target = ResolveOutputTarget(output);
    const std::string name = Utf8FromPath(target.filename());
    const bool exists = Exists(target);
    std::vector<FolderEntry> entries;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const InputFolder& input = folders[i];
        const fs::path folder = PathFromUtf8(input.folder.empty() ? std::string(".") : input.folder);
        // An entry of the folder itself, there already or about to be
        // created under a name the command would open.
        if (input.reads(name) && SameFile(target.parent_path(), folder)) return FolderClash{i, name};
        if (!exists) continue;
        // One of the folder's files reached through a hard link, or a link
        // in the folder that leads to the output.
        ListFolder(input.folder, entries);
        for (const FolderEntry& entry : entries)
            if (input.reads(entry.name) && SameFile(folder / PathFromUtf8(entry.name), target))
                return FolderClash{i, entry.name};
    }
    return std::nullopt;
}

}  // namespace zemra
