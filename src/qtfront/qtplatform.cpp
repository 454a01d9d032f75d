#include "qtfront/qtplatform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>

#include "qtfront/filefilter.h"
#include "qtfront/folderbrowser.h"
#include "qtfront/qtwindow.h"
#include "platform/programfolder.h"

namespace zemra {

namespace {

// Message boxes have no owner: the main window may be disabled while a
// build reports, and a box owned by a disabled window could not be answered.
void ShowBox(const std::string& text, const std::string& title, const std::string& detail = {}) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);
    // Paths and addresses in a message can be copied, as from a Windows box.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!detail.empty()) box.setDetailedText(QString::fromStdString(detail));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

std::optional<std::string> RunFileDialog(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(QApplication::activeWindow());
    ConfigureFileDialog(dialog, request, save);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return QFile::encodeName(files.first()).toStdString();
}

}  // namespace

void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool save) {
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else
        dialog.setFileMode((request.options & kFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const std::string& filter : QtNameFilters(request.filter)) filters << QString::fromStdString(filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    // Qt's dialogs have no read-only box to hide, and they only confirm
    // files in folders that exist.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.options & kOverwritePrompt));
    dialog.setSizeGripEnabled(request.options & kEnableSizing);
}

void QtPlatform::ShowMessage(const std::string& text) { ShowBox(text, ApplicationTitle()); }

void QtPlatform::ShowMessageTitled(const std::string& text, const std::string& title) { ShowBox(text, title); }

void QtPlatform::ShowDetailedMessage(const std::string& text, const std::string& detail) {
    ShowBox(text, ApplicationTitle(), detail);
}

void QtPlatform::ShowError(const std::string& text, const std::string& detail) { ShowBox(text, "Error", detail); }

std::optional<std::string> QtPlatform::OpenFileDialog(const FileDialogRequest& request) {
    return RunFileDialog(request, false);
}

std::optional<std::string> QtPlatform::SaveFileDialog(const FileDialogRequest& request) {
    return RunFileDialog(request, true);
}

BrowseResult QtPlatform::BrowseForFolder(const BrowseRequest& request) {
    FolderBrowserDialog dialog(request);
    BrowseResult result;
    result.confirmed = dialog.exec() == QDialog::Accepted;
    if (result.confirmed) result.path = dialog.SelectedPath();
    return result;
}

bool QtPlatform::OpenUrl(const std::string& url) {
    QUrl address(QString::fromStdString(url));
    if (address.scheme().isEmpty()) address = QUrl::fromUserInput(QString::fromStdString(url));
    // A browser handed a missing file shows its own error page, or nothing
    // at all; the window says so itself instead.
    if (address.isLocalFile() && !QFileInfo::exists(address.toLocalFile())) return false;
    return QDesktopServices::openUrl(address);
}

std::string QtPlatform::ProgramFolder() {
    std::string folder = RunningProgramFolder();
    if (folder.empty()) folder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    return folder;
}

std::unique_ptr<Window> QtPlatform::NewWindow(const FormSpec& spec, Window* owner) {
    return NewQtWindow(spec, owner);
}

std::string QtPlatform::ApplicationTitle() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
}

}  // namespace zemra
