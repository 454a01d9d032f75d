#include "dirdialog/dirdialog.h"

#include "agiread/gamefiles.h"
#include "files/filepath.h"
#include "files/folders.h"

namespace zemra {

TDirDialog* ActiveDirDialog = nullptr;

namespace {

constexpr const char* kProbeName = "words.tok";

bool IsRootWithSeparator(const std::string& folder, char separator) {
    if (separator == '\\') return folder.size() == 3;
    return folder.size() == 1 && folder[0] == separator;
}

// The shell returns a drive root as C:\ and every other folder without a
// trailing separator; the picker hands on C:. The root "/" stays whole, as
// there is nothing left of it without its separator.
std::string WithoutTrailingSeparator(std::string path) {
    if (path.size() > 1 && path.back() == kPathSeparator) path.pop_back();
    return path;
}

}  // namespace

std::string WordsTokProbePath(const std::string& folder, char separator) {
    if (IsRootWithSeparator(folder, separator)) return folder + kProbeName;
    return folder + separator + kProbeName;
}

bool ProbeEntryExists(const std::string& probePath, char separator) {
    std::size_t split = probePath.rfind(separator);
    std::string folder = split == std::string::npos ? std::string() : probePath.substr(0, split + 1);
    std::string name = probePath.substr(split == std::string::npos ? 0 : split + 1);
    return KindOfFile(ResolveGameFile(folder, name)) != FileKind::MISSING;
}

TDirDialog::TDirDialog(Platform& platform) : platform_(platform) {}

TDirDialog::~TDirDialog() {
    if (ActiveDirDialog == this) ActiveDirDialog = nullptr;
}

bool TDirDialog::Execute() {
    ActiveDirDialog = this;
    Handle = nullptr;
    Directory = InitialDir;

    BrowseRequest request;
    request.title = Prompt;
    request.flags = kBrowseOnlyFileSystem | kBrowseEditBox | (StatusText != 0 ? kBrowseStatusText : 0u);
    request.callback = &TDirDialog::BrowseCallback;
    request.data = 0;

    BrowseResult result = platform_.BrowseForFolder(request);
    // The browser window is gone; a handle kept past it would name nothing.
    Handle = nullptr;

    if (result.confirmed && result.path) Directory = WithoutTrailingSeparator(*result.path);
    return result.confirmed;
}

int TDirDialog::BrowseCallback(BrowseWindow* window, BrowseNotice notice, const std::optional<std::string>& path,
                               std::intptr_t) {
    TDirDialog* picker = ActiveDirDialog;
    if (!picker) return 0;
    switch (notice) {
    case BrowseNotice::Initialised:
        if (!picker->InitialDir.empty()) window->SetSelection(picker->InitialDir);
        window->SetTitle(picker->Caption);
        picker->Handle = window;
        picker->UpdateStatus(picker->InitialDir);
        break;
    case BrowseNotice::SelectionChanged:
        // Without a path (a virtual folder, or a typed name of no folder)
        // nothing can hold a game: the status says so and OK stays off.
        picker->UpdateStatus(path.value_or(""));
        break;
    }
    return 0;
}

void TDirDialog::UpdateStatus(const std::string& folder) {
    if (StatusText == 0 || !Handle) return;
    bool found = !folder.empty() && ProbeEntryExists(WordsTokProbePath(folder));
    Handle->SetStatusText(found ? "AGI Game exists: YES" : "AGI Game exists: NO");
    Handle->EnableOk(found);
}

}  // namespace zemra
