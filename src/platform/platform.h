// What the forms of the desktop tool ask of the platform: their windows,
// message boxes, file dialogs, the folder browser, the web browser and the
// program's folder. The forms call only this interface (and form.h), so
// tests can answer every dialog without a toolkit; QtPlatform and
// Win32Platform are the real ones.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/form.h"

namespace zemra {

// Options of the open-file and save-file dialogs, named as the Windows
// common dialogs name them.
enum FileDialogOption : unsigned {
    kHideReadOnly = 1u << 0,     // no "open as read-only" box
    kPathMustExist = 1u << 1,    // the chosen file's folder must exist
    kFileMustExist = 1u << 2,    // open dialogs: the chosen file must exist
    kOverwritePrompt = 1u << 3,  // save dialogs: ask before replacing a file
    kEnableSizing = 1u << 4,     // the dialog can be resized
};

struct FileDialogRequest {
    // Windows form: description|pattern pairs, e.g. "GBA ROM (*.gba)|*.gba".
    std::string filter;
    std::string defaultExtension;  // without the point; empty for none
    unsigned options = 0;
};

// Flags of a folder browser request, with the values the Windows shell uses.
constexpr unsigned kBrowseOnlyFileSystem = 0x1;  // only file system folders can be confirmed
constexpr unsigned kBrowseStatusText = 0x4;      // the browser shows a status line
constexpr unsigned kBrowseEditBox = 0x10;        // the browser has a box to type a folder into

// Notices the folder browser sends its callback, with the shell's codes.
enum class BrowseNotice : int {
    Initialised = 1,      // the browser window exists; the path is absent
    SelectionChanged = 2, // the path is the new selection's, absent for a folder without one
                          // and while the typed text names no folder
};

// The open browser window, as the callback may address it. Valid only
// during the browse call that passed it.
class BrowseWindow {
public:
    // Selects the folder `path`; a path that names no folder leaves the
    // selection as it is. Sends SelectionChanged like a user's move.
    virtual void SetSelection(const std::string& path) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void EnableOk(bool enable) = 0;
    virtual void SetTitle(const std::string& text) = 0;

protected:
    ~BrowseWindow() = default;
};

// The callback gets the window, the notice, the path that goes with it and
// the request's data value; its result is ignored, as the shell's is.
using BrowseCallbackProc = int (*)(BrowseWindow* window, BrowseNotice notice, const std::optional<std::string>& path,
                                   std::intptr_t data);

struct BrowseRequest {
    std::string title;  // the instruction shown above the folder tree
    unsigned flags = kBrowseOnlyFileSystem;
    BrowseCallbackProc callback = nullptr;
    std::intptr_t data = 0;
};

struct BrowseResult {
    bool confirmed = false;           // false when the user cancelled or closed the browser
    std::optional<std::string> path;  // the confirmed folder; absent when it has no file system path
};

class Platform {
public:
    virtual ~Platform() = default;

    // The plain message box: the text and one OK button, titled with the
    // application's title. Waits for the user.
    virtual void ShowMessage(const std::string& text) = 0;
    // A message box with the given title and one OK button.
    virtual void ShowMessageTitled(const std::string& text, const std::string& title) = 0;
    // The plain box with what is known of the cause as its detailed text,
    // which the user can unfold; an empty detail gives the plain box.
    virtual void ShowDetailedMessage(const std::string& text, const std::string& detail) = 0;
    // A fatal read error: a modal box with no owner window titled "Error",
    // with the detail as its detailed text. The window goes on afterwards:
    // what the failed step held belonged to it alone.
    virtual void ShowError(const std::string& text, const std::string& detail) = 0;

    // The chosen file's full name, or nothing when the user cancelled.
    virtual std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) = 0;

    // Runs the folder browser modally, sending its notices to the callback.
    virtual BrowseResult BrowseForFolder(const BrowseRequest& request) = 0;

    // Opens a web address with the user's browser. False when nothing could
    // open it, a local file that is not there included.
    virtual bool OpenUrl(const std::string& url) = 0;

    // The folder of the running program, without a trailing separator.
    virtual std::string ProgramFolder() = 0;

    // Builds a window of ours from its description; `owner` is the window
    // a dialog is centred over, null for the main window.
    virtual std::unique_ptr<Window> NewWindow(const FormSpec& spec, Window* owner) = 0;
    // Shows a dialog of ours modally and returns its result code.
    virtual int ShowModal(Window& dialog) { return dialog.RunModal(); }
};

}  // namespace zemra
