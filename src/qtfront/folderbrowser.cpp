#include "qtfront/folderbrowser.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "files/filepath.h"
#include "files/folders.h"
#include "qtfront/controls.h"

namespace zemra {

namespace fs = std::filesystem;

namespace {

// Items keep their path as the file system spells it, bytes and all; the
// text shown is only for the eye.
constexpr int kPathRole = Qt::UserRole;
constexpr int kPopulatedRole = Qt::UserRole + 1;

std::string PathOf(const QTreeWidgetItem* item) {
    return item->data(0, kPathRole).toByteArray().toStdString();
}

QString DisplayPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

QTreeWidgetItem* NewFolderItem(QTreeWidgetItem* parent, const QString& text, const std::string& path) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
    item->setText(0, text);
    item->setData(0, kPathRole, QByteArray::fromStdString(path));
    // The whole path, for names too long for the tree's width.
    item->setToolTip(0, DisplayPath(path));
    // Whether a folder has subfolders is found out when it is opened.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

QTreeWidgetItem* NewFolderItem(QTreeWidgetItem* parent, const std::string& name, const std::string& path) {
    return NewFolderItem(parent, DisplayPath(name), path);
}

bool IsFolder(const fs::path& path) { return zemra::IsFolder(Utf8FromPath(path)); }

// The user's home folder, lexically normal and without a trailing
// separator; empty when there is none to offer beside the root.
fs::path HomeFolder() {
    fs::path home = fs::path(QFile::encodeName(QDir::homePath()).toStdString()).lexically_normal();
    if (!home.has_filename()) home = home.parent_path();  // "/home/player/" -> "/home/player"
    if (!home.is_absolute() || home == home.root_path() || !IsFolder(home)) return {};
    return home;
}

// Whether `path` is `folder` or lies inside it, both lexically normal.
bool IsWithin(const fs::path& path, const fs::path& folder) {
    auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

// A typed path: "~" stands for the home folder, as in a shell.
fs::path TypedPath(const QString& text) {
    std::string typed = QFile::encodeName(text.trimmed()).toStdString();
    if (typed == "~" || typed.rfind("~/", 0) == 0)
        typed = QFile::encodeName(QDir::homePath()).toStdString() + typed.substr(1);
    fs::path path = fs::path(typed).lexically_normal();
    if (!path.has_filename() && path != path.root_path()) path = path.parent_path();  // "/games/kq1/" names kq1
    return path;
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
    // Long folder names are shown whole: the column takes the width of its
    // longest name and the tree scrolls sideways.
    folders->header()->setStretchLastSection(false);
    folders->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    folders->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // A folder can be typed or pasted; it is selected as soon as the text
    // names one.
    auto* pathRow = new QHBoxLayout;
    auto* pathLabel = new QLabel(QStringLiteral("Folder:"), this);
    pathEdit = new QLineEdit(this);
    pathEdit->setObjectName(QStringLiteral("path"));
    pathLabel->setBuddy(pathEdit);
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(pathEdit, 1);
    connect(pathEdit, &QLineEdit::textEdited, this, [this](const QString& text) { SelectTyped(text); });

    status = new QLabel(this);
    status->setObjectName(QStringLiteral("status"));
    status->setTextFormat(Qt::PlainText);
    status->setVisible(request.flags & kBrowseStatusText);

    // Neither button is a default button: Enter presses the one that has
    // the focus, and does nothing in the tree or the path box.
    // (A QDialogButtonBox would make OK the default button when shown.)
    auto* buttons = new QHBoxLayout;
    okButton = new PushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("ok"));
    cancelButton = new PushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    for (QPushButton* button : {okButton, cancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(folders, 1);
    layout->addLayout(pathRow);
    layout->addWidget(status);
    layout->addLayout(buttons);

    // Two starting points, as the shell offers the desktop and the drives:
    // the user's home folder, where the browser opens, and the root.
    connect(folders, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { Populate(item); });
    connect(folders, &QTreeWidget::currentItemChanged, this, [this] { SelectionMoved(); });
    fs::path home = HomeFolder();
    if (!home.empty()) {
        QTreeWidgetItem* homeItem =
            NewFolderItem(nullptr, QStringLiteral("Home (%1)").arg(DisplayPath(home.string())), home.string());
        folders->addTopLevelItem(homeItem);
    }
    QTreeWidgetItem* root = NewFolderItem(nullptr, QStringLiteral("/"), "/");
    folders->addTopLevelItem(root);
    QTreeWidgetItem* start = folders->topLevelItem(0);
    Populate(start);
    start->setExpanded(true);
    folders->setCurrentItem(start);
}

void FolderBrowserDialog::Populate(QTreeWidgetItem* item) {
    if (item->data(0, kPopulatedRole).toBool()) return;
    item->setData(0, kPopulatedRole, true);

    std::vector<std::string> names;
    fs::path path(PathOf(item));
    std::vector<FolderEntry> entries;
    ListFolder(PathOf(item), entries);
    for (const FolderEntry& entry : entries) {
        if (entry.name.empty() || entry.name.front() == '.') continue;  // hidden, as the shell hides them
        if (entry.kind == FileKind::FOLDER) names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });
    for (const std::string& name : names) NewFolderItem(item, name, (path / name).string());
    if (names.empty()) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* FolderBrowserDialog::ChildFor(QTreeWidgetItem* parent, const std::string& name) {
    Populate(parent);
    std::string path = (fs::path(PathOf(parent)) / name).string();
    for (int i = 0; i < parent->childCount(); ++i)
        if (PathOf(parent->child(i)) == path) return parent->child(i);
    // A hidden folder is not listed but can still be selected by its path.
    if (!IsFolder(path)) return nullptr;
    return NewFolderItem(parent, name, path);
}

QTreeWidgetItem* FolderBrowserDialog::ItemFor(const fs::path& target) {
    // A folder inside the home folder is found under it, others from the root.
    QTreeWidgetItem* top = folders->topLevelItem(folders->topLevelItemCount() - 1);
    fs::path below = target.relative_path();
    for (int i = 0; i + 1 < folders->topLevelItemCount(); ++i) {
        fs::path start(PathOf(folders->topLevelItem(i)));
        if (IsWithin(target, start)) {
            top = folders->topLevelItem(i);
            below = target.lexically_relative(start);
            break;
        }
    }
    QTreeWidgetItem* item = top;
    for (const fs::path& component : below) {
        if (component.empty() || component == ".") continue;  // a trailing separator, the start itself
        item = ChildFor(item, component.string());
        if (!item) return nullptr;
    }
    return item;
}

void FolderBrowserDialog::SetSelection(const std::string& path) {
    fs::path target = fs::path(path).lexically_normal();
    if (!target.is_absolute() || !IsFolder(target)) return;
    QTreeWidgetItem* item = ItemFor(target);
    if (!item) return;
    for (QTreeWidgetItem* above = item->parent(); above; above = above->parent()) above->setExpanded(true);
    folders->setCurrentItem(item);
    folders->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    // Scrolling to a long name would show only its end; names start at the left.
    folders->horizontalScrollBar()->setValue(0);
}

void FolderBrowserDialog::SetStatusText(const std::string& text) { status->setText(QString::fromStdString(text)); }

void FolderBrowserDialog::EnableOk(bool enable) { okButton->setEnabled(enable); }

void FolderBrowserDialog::SetTitle(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

std::optional<std::string> FolderBrowserDialog::SelectedPath() const {
    const QTreeWidgetItem* item = folders->currentItem();
    if (!item) return std::nullopt;
    return PathOf(item);
}

void FolderBrowserDialog::SelectTyped(const QString& text) {
    fs::path target = TypedPath(text);
    // The box keeps what the user typed while the tree follows it. While it
    // names no folder nothing is selected, so OK cannot confirm a folder
    // other than the one the box names.
    typing_ = true;
    if (target.is_absolute() && IsFolder(target)) SetSelection(target.string());
    if (!SelectedPath() || fs::path(*SelectedPath()) != target) folders->setCurrentItem(nullptr);
    typing_ = false;
}

void FolderBrowserDialog::SelectionMoved() {
    // The browser's own rule first: every item is a file system folder, so
    // any selection can be confirmed. The callback may then say otherwise.
    std::optional<std::string> path = SelectedPath();
    if (!typing_) pathEdit->setText(DisplayPath(path.value_or("")));
    okButton->setEnabled(path.has_value());
    if (initialised_ && request_.callback)
        request_.callback(this, BrowseNotice::SelectionChanged, path, request_.data);
}

void FolderBrowserDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (initialised_) return;
    initialised_ = true;
    folders->setFocus();
    ShowFocusMark(this);
    if (request_.callback) request_.callback(this, BrowseNotice::Initialised, std::nullopt, request_.data);
}

}  // namespace zemra
