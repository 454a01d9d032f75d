// The folder browser: a modal dialog with the request's instruction above a
// tree of the file system's folders, an optional status line, OK and
// Cancel. Like the Windows shell's browser it tells its callback when it is
// ready and whenever the selection moves, and takes orders back through
// BrowseWindow. It starts at the user's home folder, with the root as the
// second starting point, and takes a folder typed or pasted into its path box.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <QDialog>

#include "platform/platform.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zemra {

class FolderBrowserDialog : public QDialog, public BrowseWindow {
public:
    explicit FolderBrowserDialog(const BrowseRequest& request, QWidget* parent = nullptr);

    void SetSelection(const std::string& path) override;
    void SetStatusText(const std::string& text) override;
    void EnableOk(bool enable) override;
    void SetTitle(const std::string& text) override;

    // The selected folder's path, absent when nothing is selected.
    std::optional<std::string> SelectedPath() const;

    QLabel* prompt;
    QTreeWidget* folders;
    QLineEdit* pathEdit;  // the selected folder's path; typing one selects it
    QLabel* status;
    QPushButton* okButton;
    QPushButton* cancelButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Populate(QTreeWidgetItem* item);
    QTreeWidgetItem* ChildFor(QTreeWidgetItem* parent, const std::string& name);
    // The item of an absolute, lexically normal folder path, made on the way.
    QTreeWidgetItem* ItemFor(const std::filesystem::path& target);
    void SelectTyped(const QString& text);
    void SelectionMoved();

    BrowseRequest request_;
    bool initialised_ = false;
    bool typing_ = false;  // the selection follows the path box
};

}  // namespace zemra
