#include "win32front/win32platform.h"

#include <filesystem>
#include <vector>

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include "files/folders.h"
#include "win32front/widetext.h"
#include "win32front/win32window.h"

namespace zemra {

namespace fs = std::filesystem;

namespace {

// Boxes have no owner window: the main window may be disabled while a
// build reports. Task-modal, they still keep the user from the windows
// behind them until answered.
void ShowBox(const std::string& text, const std::string& title) {
    MessageBoxW(nullptr, Widen(text).c_str(), Widen(title).c_str(), MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
}

std::string WithDetail(const std::string& text, const std::string& detail) {
    return detail.empty() ? text : text + "\n\n" + detail;
}

HWND ActiveFormWindow() {
    HWND active = GetActiveWindow();
    return active && IsWindowEnabled(active) ? active : nullptr;
}

std::optional<std::string> RunFileDialog(const FileDialogRequest& request, bool save) {
    std::wstring filter = CommonDialogFilter(request.filter);
    std::wstring extension = Widen(request.defaultExtension);
    std::vector<wchar_t> name(32768, L'\0');  // long paths fit
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = ActiveFormWindow();
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (request.options & kHideReadOnly) dialog.Flags |= OFN_HIDEREADONLY;
    if (request.options & kPathMustExist) dialog.Flags |= OFN_PATHMUSTEXIST;
    if (request.options & kFileMustExist) dialog.Flags |= OFN_FILEMUSTEXIST;
    if (request.options & kOverwritePrompt) dialog.Flags |= OFN_OVERWRITEPROMPT;
    if (request.options & kEnableSizing) dialog.Flags |= OFN_ENABLESIZING;
    BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!chosen) return std::nullopt;
    return Narrow(name.data());
}

std::optional<std::string> PathOfItem(LPCITEMIDLIST item) {
    if (!item) return std::nullopt;
    std::vector<wchar_t> path(MAX_PATH + 1, L'\0');
    if (!SHGetPathFromIDListW(item, path.data())) return std::nullopt;
    return Narrow(path.data());
}

// The open browser as the callback addresses it.
class ShellBrowser : public BrowseWindow {
public:
    explicit ShellBrowser(const BrowseRequest& request) : request(request) {}

    void SetSelection(const std::string& path) override {
        std::wstring wide = Widen(path);
        SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    void SetStatusText(const std::string& text) override {
        std::wstring wide = Widen(text);
        SendMessageW(hwnd, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    void EnableOk(bool enable) override { SendMessageW(hwnd, BFFM_ENABLEOK, 0, enable ? 1 : 0); }
    void SetTitle(const std::string& text) override { SetWindowTextW(hwnd, Widen(text).c_str()); }

    void Notify(BrowseNotice notice, const std::optional<std::string>& path) {
        if (request.callback) request.callback(this, notice, path, request.data);
    }

    // What the box to type a path into names: a whole path, or a name
    // below the selected folder; the selected folder while it shows its name.
    std::optional<std::string> Typed(const std::wstring& text) const {
        std::string typed = Narrow(text);
        if (typed.empty()) return std::nullopt;
        fs::path path(Widen(typed));
        if (!path.is_absolute() && selection) {
            fs::path selected(Widen(*selection));
            if (selected.filename() == path) return selection;
            path = selected / path;
        }
        std::string folder = Narrow(path.lexically_normal().wstring());
        while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
        if (!path.is_absolute() || !IsFolder(folder)) return std::nullopt;
        return folder;
    }

    const BrowseRequest& request;
    HWND hwnd = nullptr;
    std::optional<std::string> selection;  // the folder the tree has selected
    bool typing = false;                   // the user changed the text of the box
    std::optional<std::string> typed;      // what the box names while typing
};

// Typing into the browser's box reports what it names, as a move of the
// selection does, so that the status line and OK follow the box.
LRESULT CALLBACK BrowserSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* browser = reinterpret_cast<ShellBrowser*>(data);
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && GetFocus() == reinterpret_cast<HWND>(lParam)) {
        auto edit = reinterpret_cast<HWND>(lParam);
        int length = GetWindowTextLengthW(edit);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        GetWindowTextW(edit, text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        browser->typing = true;
        browser->typed = browser->Typed(text);
        browser->Notify(BrowseNotice::SelectionChanged, browser->typed);
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

int CALLBACK BrowseCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data) {
    auto* browser = reinterpret_cast<ShellBrowser*>(data);
    switch (message) {
    case BFFM_INITIALIZED:
        browser->hwnd = hwnd;
        SetWindowSubclass(hwnd, BrowserSubclass, 1, reinterpret_cast<DWORD_PTR>(browser));
        browser->Notify(BrowseNotice::Initialised, std::nullopt);
        break;
    case BFFM_SELCHANGED:
        browser->selection = PathOfItem(reinterpret_cast<LPCITEMIDLIST>(lParam));
        browser->typing = false;
        browser->typed.reset();
        browser->Notify(BrowseNotice::SelectionChanged, browser->selection);
        break;
    case BFFM_VALIDATEFAILEDW:
        return 1;  // the box names no folder: the browser stays open
    default:
        break;
    }
    return 0;
}

}  // namespace

std::wstring CommonDialogFilter(const std::string& filter) {
    if (filter.empty()) return {};
    std::wstring wide = Widen(filter);
    for (wchar_t& c : wide)
        if (c == L'|') c = L'\0';
    // An odd number of parts leaves a description without its pattern.
    std::size_t parts = 1;
    for (wchar_t c : wide) parts += c == L'\0';
    if (parts % 2) wide.append(1, L'\0').append(L"*.*");
    wide.append(2, L'\0');
    return wide;
}

std::string LocalFileOfUrl(const std::string& url) {
    const std::string scheme = "file:///";
    if (url.compare(0, scheme.size(), scheme) != 0) return {};
    return url.substr(scheme.size());
}

void Win32Platform::ShowMessage(const std::string& text) { ShowBox(text, ApplicationTitle()); }

void Win32Platform::ShowMessageTitled(const std::string& text, const std::string& title) { ShowBox(text, title); }

void Win32Platform::ShowDetailedMessage(const std::string& text, const std::string& detail) {
    ShowBox(WithDetail(text, detail), ApplicationTitle());
}

void Win32Platform::ShowError(const std::string& text, const std::string& detail) {
    ShowBox(WithDetail(text, detail), "Error");
}

std::optional<std::string> Win32Platform::OpenFileDialog(const FileDialogRequest& request) {
    return RunFileDialog(request, false);
}

std::optional<std::string> Win32Platform::SaveFileDialog(const FileDialogRequest& request) {
    return RunFileDialog(request, true);
}

BrowseResult Win32Platform::BrowseForFolder(const BrowseRequest& request) {
    ShellBrowser browser(request);
    std::wstring title = Widen(request.title);
    std::vector<wchar_t> displayName(MAX_PATH + 1, L'\0');
    BROWSEINFOW info{};
    info.hwndOwner = nullptr;
    info.pidlRoot = nullptr;
    info.pszDisplayName = displayName.data();
    info.lpszTitle = title.c_str();
    if (request.flags & kBrowseOnlyFileSystem) info.ulFlags |= BIF_RETURNONLYFSDIRS;
    if (request.flags & kBrowseStatusText) info.ulFlags |= BIF_STATUSTEXT;
    if (request.flags & kBrowseEditBox) info.ulFlags |= BIF_EDITBOX | BIF_VALIDATE;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(&browser);
    LPITEMIDLIST item = SHBrowseForFolderW(&info);
    BrowseResult result;
    result.confirmed = item != nullptr;
    if (item) {
        // OK confirms what the box names when the user typed there.
        result.path = browser.typing && browser.typed ? browser.typed : PathOfItem(item);
        CoTaskMemFree(item);
    }
    return result;
}

bool Win32Platform::OpenUrl(const std::string& url) {
    // A local page is opened as the file it is, by the program Windows
    // gives its type (a browser, or Notepad for README.txt): a file address
    // would need every space and accent percent-encoded. A browser handed a
    // missing file shows its own error page, or nothing at all; the window
    // says so itself instead.
    std::string target = url;
    std::string file = LocalFileOfUrl(url);
    if (!file.empty()) {
        target = Narrow(fs::path(Widen(file)).make_preferred().wstring());
        if (KindOfFile(target) != FileKind::REGULAR) return false;
    }
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, nullptr, Widen(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

std::string Win32Platform::ProgramFolder() {
    std::vector<wchar_t> path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return {};
    return Narrow(fs::path(std::wstring(path.data(), length)).parent_path().wstring());
}

std::unique_ptr<Window> Win32Platform::NewWindow(const FormSpec& spec, Window* owner) {
    return NewWin32Window(spec, owner);
}

std::string Win32Platform::ApplicationTitle() {
    std::vector<wchar_t> path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    return Narrow(fs::path(std::wstring(path.data(), length)).stem().wstring());
}

}  // namespace zemra
