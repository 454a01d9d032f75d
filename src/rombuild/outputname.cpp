#include "rombuild/outputname.h"

#include <system_error>

#include "agiread/filepath.h"
#include "agiread/gamefiles.h"

namespace zemra {

namespace fs = std::filesystem;

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;

bool SameFile(const fs::path& a, const fs::path& b, std::error_code& error) {
#ifdef _WIN32
    error.clear();
    return IsSameWindowsFile(a, b);
#else
    return fs::equivalent(a, b, error);
#endif
}

}  // namespace

fs::path ResolveOutputTarget(const std::string& output) {
    std::error_code error;
    fs::path target = PathFromUtf8(output);
    for (int hop = 0; hop < kMaxLinkHops && fs::is_symlink(target, error); ++hop) {
        fs::path link = fs::read_symlink(target, error);
        if (error) break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    fs::path absolute = fs::absolute(target, error);
    if (error) absolute = target;
    fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
    if (error) folder = absolute.parent_path().lexically_normal();
    return folder / absolute.filename();
}

bool NamesSameFile(const std::string& output, const std::string& input) {
    std::error_code error;
    const fs::path target = ResolveOutputTarget(output);
    const fs::path source = PathFromUtf8(input);
    if (fs::exists(target, error) && SameFile(target, source, error)) return true;
    fs::path canonical = fs::weakly_canonical(source, error);
    return !error && canonical == target;
}

std::optional<GameFileClash> FindGameFileClash(const std::string& output, const std::vector<GameSpec>& games) {
    std::error_code error;
    const fs::path target = ResolveOutputTarget(output);
    const std::string name = Utf8FromPath(target.filename());
    const bool exists = fs::exists(target, error);
    for (std::size_t i = 0; i < games.size(); ++i) {
        const GameSpec& game = games[i];
        const fs::path folder = PathFromUtf8(game.folder);
        // A file of the game's own folder, there already or about to be
        // created under a name the build would open.
        if (IsGameFileName(game, name) && SameFile(target.parent_path(), folder, error))
            return GameFileClash{i, name};
        if (!exists) continue;
        // One of the game's files reached through a hard link, or a link
        // in the game folder that leads to the output.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string entry = Utf8FromPath(it->path().filename());
            std::error_code same;
            if (IsGameFileName(game, entry) && SameFile(it->path(), target, same)) return GameFileClash{i, entry};
        }
        error.clear();
    }
    return std::nullopt;
}

}  // namespace zemra
