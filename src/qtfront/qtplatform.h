// The platform of the desktop tool on Qt Widgets.
#pragma once

#include "platform/platform.h"

class QFileDialog;

namespace zemra {

class QtPlatform : public Platform {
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

// A file dialog set up as the request asks, for open or save. Exposed so
// that the set-up can be checked without running the dialog.
void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool save);

}  // namespace zemra
