/*
 * Shows the file system as a tree that reads a folder's children only when it is opened or a path
 * is walked through it. Each item carries its path as bytes, and lookup and the reported result
 * work from that path, not from the text shown. The constructor builds the widgets, fills the root
 * and selects it. From then on a moved selection runs through SelectionMoved, which enables OK
 * before it tells the request's callback. The callback hears nothing until the first showEvent has
 * announced the dialog.
 */
#include "platform/folderbrowser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zemra {

namespace fs = std::filesystem;

namespace {

// Items keep their path as the file system spells it, bytes and all; the
// text shown is only for the eye.
constexpr int kPathRole = Qt::UserRole;
// Set once a folder's children have been asked for; Populate then returns at once, so folders
// created on disk later do not appear.
constexpr int kPopulatedRole = Qt::UserRole + 1;

std::string PathOf(const QTreeWidgetItem* item) {
    return item->data(0, kPathRole).toByteArray().toStdString();
}

// With a null parent the item belongs to no tree until the caller adds it; otherwise it is
// appended after its parent's existing children.
QTreeWidgetItem* NewFolderItem(QTreeWidgetItem* parent, const std::string& name, const std::string& path) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
    item->setText(0, QFile::decodeName(QByteArray::fromStdString(name)));
    item->setData(0, kPathRole, QByteArray::fromStdString(path));
    // Whether a folder has subfolders is found out when it is opened.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

// The error_code overload does not throw: a path that is missing or cannot be examined simply
// counts as no folder.
bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

}  // namespace

FolderBrowserDialog::FolderBrowserDialog(const BrowseRequest& request, QWidget* parent)
    : QDialog(parent), request_(request) {
    setObjectName(QStringLiteral("FolderBrowser"));
    setWindowTitle(QStringLiteral("Browse For Folder"));
    setWindowModality(Qt::ApplicationModal);
    resize(360, 420);

    prompt = new QLabel(QString::fromStdString(request.title), this);
    prompt->setObjectName(QStringLiteral("prompt"));
    prompt->setWordWrap(true);
    prompt->setTextFormat(Qt::PlainText);

    folders = new QTreeWidget(this);
    folders->setObjectName(QStringLiteral("folders"));
    folders->setHeaderHidden(true);
    folders->setColumnCount(1);
    folders->setSelectionMode(QAbstractItemView::SingleSelection);

    status = new QLabel(this);
    status->setObjectName(QStringLiteral("status"));
    status->setTextFormat(Qt::PlainText);
    status->setVisible(request.flags & BIF_STATUSTEXT);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    okButton->setObjectName(QStringLiteral("ok"));
    cancelButton = buttons->button(QDialogButtonBox::Cancel);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(folders, 1);
    layout->addWidget(status);
    layout->addWidget(buttons);

    QTreeWidgetItem* root = NewFolderItem(nullptr, "/", "/");
    folders->addTopLevelItem(root);
    // Connected before the root is expanded and selected below, so both signals already fire
    // during construction. The expansion finds the root populated, and the selection reaches no
    // callback because initialised_ is still false.
    connect(folders, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { Populate(item); });
    connect(folders, &QTreeWidget::currentItemChanged, this, [this] { SelectionMoved(); });
    Populate(root);
    root->setExpanded(true);
    folders->setCurrentItem(root);
}

void FolderBrowserDialog::Populate(QTreeWidgetItem* item) {
    if (item->data(0, kPopulatedRole).toBool()) return;
    item->setData(0, kPopulatedRole, true);

    std::vector<std::string> names;
    std::error_code error;
    fs::path path(PathOf(item));
    // A folder that cannot be opened skips the loop, and an error while advancing ends it with the
    // names gathered so far.
    for (fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;  // hidden, as the shell hides them
        std::error_code typeError;
        // Follows symbolic links, so a link to a folder is listed too, while a dangling one is
        // left out without an exception.
        if (it->is_directory(typeError)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });
    for (const std::string& name : names) NewFolderItem(item, name, (path / name).string());
    // The expander goes only while the item is childless, so it returns if ChildFor later adds a
    // hidden folder here.
    if (names.empty()) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* FolderBrowserDialog::ChildFor(QTreeWidgetItem* parent, const std::string& name) {
    // Listing first lets the search below find an ordinary folder instead of adding it a second
    // time.
    Populate(parent);
    std::string path = (fs::path(PathOf(parent)) / name).string();
    for (int i = 0; i < parent->childCount(); ++i)
        if (PathOf(parent->child(i)) == path) return parent->child(i);
    // A hidden folder is not listed but can still be selected by its path.
    if (!IsFolder(path)) return nullptr;
    return NewFolderItem(parent, name, path);
}

// Walks down from the root, one item per component: "/usr/lib/" gives "usr", "lib" and an empty
// last part. A relative path or one that is no folder leaves the selection as it was.
void FolderBrowserDialog::SetSelection(const std::string& path) {
    fs::path target = fs::path(path).lexically_normal();
    if (!target.is_absolute() || !IsFolder(target)) return;
    QTreeWidgetItem* item = folders->topLevelItem(0);
    for (const fs::path& component : target.relative_path()) {
        if (component.empty()) continue;  // a trailing separator
        item = ChildFor(item, component.string());
        if (!item) return;
    }
    for (QTreeWidgetItem* above = item->parent(); above; above = above->parent()) above->setExpanded(true);
    // Moving to another item runs SelectionMoved before this returns, so a callback that calls
    // SetSelection can be entered again from here.
    folders->setCurrentItem(item);
    folders->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void FolderBrowserDialog::SetStatusText(const std::string& text) { status->setText(QString::fromStdString(text)); }

// Holds only until the selection next moves, since SelectionMoved sets the button afresh.
void FolderBrowserDialog::EnableOk(bool enable) { okButton->setEnabled(enable); }

void FolderBrowserDialog::SetTitle(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

std::optional<std::string> FolderBrowserDialog::SelectedPath() const {
    const QTreeWidgetItem* item = folders->currentItem();
    if (!item) return std::nullopt;
    return PathOf(item);
}

void FolderBrowserDialog::SelectionMoved() {
    // The browser's own rule first: every item is a file system folder, so
    // any selection can be confirmed. The callback may then say otherwise.
    std::optional<std::string> path = SelectedPath();
    okButton->setEnabled(path.has_value());
    if (initialised_ && request_.callback)
        request_.callback(this, BrowseNotice::SelectionChanged, path, request_.data);
}

void FolderBrowserDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (initialised_) return;
    // Set before the callback runs, so a selection it makes while handling Initialised is already
    // reported as SelectionChanged. Later shows return above and announce nothing.
    initialised_ = true;
    folders->setFocus();
    if (request_.callback) request_.callback(this, BrowseNotice::Initialised, std::nullopt, request_.data);
}

}  // namespace zemra
