// The folder browser: a modal dialog with the request's instruction above a
// tree of the file system's folders, an optional status line, OK and
// Cancel. Like the Windows shell's browser it tells its callback when it is
// ready and whenever the selection moves, and takes orders back through
// BrowseWindow. It starts with the root folder selected.
#pragma once

#include <optional>
#include <string>

#include <QDialog>

#include "platform/platform.h"

class QLabel;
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
    QLabel* status;
    QPushButton* okButton;
    QPushButton* cancelButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Populate(QTreeWidgetItem* item);
    QTreeWidgetItem* ChildFor(QTreeWidgetItem* parent, const std::string& name);
    void SelectionMoved();

    BrowseRequest request_;
    bool initialised_ = false;
};

}  // namespace zemra
