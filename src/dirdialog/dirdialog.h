// TDirDialog: choosing a game folder in the folder browser. With StatusText
// on it checks every folder the user moves to for words.tok, the file every
// AGI game has, shows the answer in the browser's status line and allows OK
// only for such folders.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "agiread/gamespec.h"
#include "platform/platform.h"

namespace zemra {

class TDirDialog {
public:
    explicit TDirDialog(Platform& platform);
    ~TDirDialog();
    TDirDialog(const TDirDialog&) = delete;
    TDirDialog& operator=(const TDirDialog&) = delete;

    BrowseWindow* Handle = nullptr;  // the open browser, from its initialisation notice on
    std::string Caption;             // the browser window's title
    std::string Prompt;              // the instruction above the folder tree
    std::string InitialDir;          // the folder selected when the browser opens; empty for none
    std::string Directory;           // the result, without a trailing separator
    std::int32_t StatusText = 0;     // non-zero: status line, AGI check and OK rule

    // Runs the browser modally; true when the user confirmed a folder, which
    // Directory then holds.
    bool Execute();

    // The browser's callback; it finds the picker through ActiveDirDialog.
    static int BrowseCallback(BrowseWindow* window, BrowseNotice notice, const std::optional<std::string>& path,
                              std::intptr_t data);

    // The AGI check for `folder`: status text and OK button.
    void UpdateStatus(const std::string& folder);

private:
    Platform& platform_;
};

// The picker whose browser is open; the callback carries no pointer to it.
extern TDirDialog* ActiveDirDialog;

// Where the AGI check looks for words.tok in `folder`. A drive root (C:\,
// three characters) already ends in its separator, as the root "/" does;
// every other folder gets one before the name:
//   C:\ -> C:\words.tok    C: -> C:\words.tok    /games/kq1 -> /games/kq1/words.tok
std::string WordsTokProbePath(const std::string& folder, char separator = kPathSeparator);

// Whether the probe path names a directory entry (a file or a folder). The
// name is matched regardless of letter case, since DOS games spell it
// WORDS.TOK; the folder part is taken as it is.
bool ProbeEntryExists(const std::string& probePath, char separator = kPathSeparator);

}  // namespace zemra
