// The platform of the desktop tool on Windows: MessageBoxW, the common
// Open and Save dialogs, the shell's folder browser, ShellExecuteW, and the
// program's folder from GetModuleFileNameW. Wide calls throughout; the
// forms see UTF-8.
#pragma once

#include <string>

#include "platform/platform.h"

namespace zemra {

class Win32Platform : public Platform {
public:
    void ShowMessage(const std::string& text) override;
    void ShowMessageTitled(const std::string& text, const std::string& title) override;
    void ShowDetailedMessage(const std::string& text, const std::string& detail) override;
    void ShowError(const std::string& text, const std::string& detail) override;
    std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
    BrowseResult BrowseForFolder(const BrowseRequest& request) override;
    bool OpenUrl(const std::string& url) override;
    std::string ProgramFolder() override;
    std::unique_ptr<Window> NewWindow(const FormSpec& spec, Window* owner) override;

    // The application's title: the program file's name without its extension.
    static std::string ApplicationTitle();
};

// The filter of a file dialog as the common dialogs take it: the
// description|pattern pairs with a NUL after each part and one more at the end.
std::wstring CommonDialogFilter(const std::string& filter);

// The path a local file address names ("file:///C:/Games/README.txt" gives
// C:/Games/README.txt); empty for any other address.
std::string LocalFileOfUrl(const std::string& url);

}  // namespace zemra
