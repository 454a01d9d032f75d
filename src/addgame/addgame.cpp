#include "addgame/addgame.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QValidator>

#include "addgame/core/detectversion.h"
#include "addgame/core/gamedefaults.h"
#include "addgame/core/knowngames.h"
#include "agiread/directories.h"
#include "agiread/gamefiles.h"
#include "agiread/windows1252.h"
#include "platform/controls.h"
#include "platform/docklayout.h"
#include "platform/handlerguard.h"

namespace zemra {

namespace {

const QColor kBackground(240, 248, 255);
constexpr int kRowHeight = 13;
constexpr const char* kOtherGame = "<Other>";
constexpr int kMaxNameLength = 25;

QLabel* NewFieldLabel(QWidget* parent, const char* name, const QString& text, int x, int y, bool bold) {
    QLabel* label = NewLabel(parent, name, text);
    label->setFont(FormFont(11, bold));
    label->move(x, y);
    label->adjustSize();
    return label;
}

QLineEdit* NewEdit(QWidget* parent, const char* name, const QRect& geometry) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    return edit;
}

QComboBox* NewDropList(QWidget* parent, const char* name, const QRect& geometry) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    list->setMaxVisibleItems(8);
    list->setItemDelegate(new FixedRowHeightDelegate(kRowHeight, list));
    list->setGeometry(geometry);
    return list;
}

std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }

bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The image holds a display name one byte a character in Windows-1252: the
// name box takes no character that it cannot hold, and no control character.
class NameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        std::string bytes, refused;
        return ConvertToWindows1252(input.toStdString(), bytes, refused) ? Acceptable : Invalid;
    }
};

QString NameText(const std::string& windows1252) { return QString::fromStdString(ConvertFromWindows1252(windows1252)); }

}  // namespace

TFormAddGame::TFormAddGame(Platform& platform, QWidget* owner) : QDialog(owner), platform_(platform) {
    setObjectName(QStringLiteral("FormAddGame"));
    setWindowTitle(QStringLiteral("FormAddGame"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(425, 185);
    FillBackground(this, kBackground);
    setFont(FormFont(11));

    auto* layout = new DockLayout(this);

    GroupBox1 = new EtchedGroupBox(QStringLiteral("Select Game"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    dropGames = NewDropList(GroupBox1, "dropGames", QRect(8, 16, 409, 21));
    Label1 = NewFieldLabel(GroupBox1, "Label1", QStringLiteral("Path:"), 16, 44, true);
    tbPath = NewEdit(GroupBox1, "tbPath", QRect(64, 40, 353, 21));
    tbPath->setReadOnly(true);
    layout->addDocked(GroupBox1, Dock::Top, 66);

    Panel5 = NewPanel(this, "Panel5");
    auto* bottom = new DockLayout(Panel5);
    Panel11 = NewPanel(Panel5, "Panel11");
    btnCancel = NewButton(Panel11, "btnCancel", QStringLiteral("Cancel"), QRect(0, 0, 72, 25));
    btnOK = NewButton(Panel11, "btnOK", QStringLiteral("OK"), QRect(72, 0, 72, 25));
    bottom->addDocked(Panel11, Dock::Right, 144);
    layout->addDocked(Panel5, Dock::Bottom, 25);

    GroupBox2 = new EtchedGroupBox(QStringLiteral("Specify Attributes"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Label2 = NewFieldLabel(GroupBox2, "Label2", QStringLiteral("Name:"), 8, 20, true);
    tbName = NewEdit(GroupBox2, "tbName", QRect(64, 16, 353, 21));
    tbName->setMaxLength(kMaxNameLength);
    tbName->setValidator(new NameValidator(tbName));
    Label3 = NewFieldLabel(GroupBox2, "Label3", QStringLiteral("ID:"), 8, 44, true);
    tbId = NewEdit(GroupBox2, "tbId", QRect(64, 40, 41, 21));
    tbId->setMaxLength(3);
    Label5 = NewFieldLabel(GroupBox2, "Label5", QStringLiteral("(version 3 only)"), 112, 43, false);
    Label4 = NewFieldLabel(GroupBox2, "Label4", QStringLiteral("Version:"), 8, 68, true);
    dropVersion = NewDropList(GroupBox2, "dropVersion", QRect(64, 64, 249, 21));
    btnAutodetect = NewButton(GroupBox2, "btnAutodetect", QStringLiteral("Auto Detect"), QRect(312, 62, 105, 25));
    layout->addDocked(GroupBox2, Dock::Client);

    // The version list comes before the name box.
    setTabOrder(dropGames, tbPath);
    setTabOrder(tbPath, dropVersion);
    setTabOrder(dropVersion, tbName);
    setTabOrder(tbName, tbId);
    setTabOrder(tbId, btnAutodetect);
    setTabOrder(btnAutodetect, btnOK);
    setTabOrder(btnOK, btnCancel);

    // `activated` comes only from the user: selecting a row from code runs
    // no handler, which SetFolder relies on.
    connect(dropGames, &QComboBox::activated, this, [this] { RunHandler(platform_, [this] { dropGamesChange(); }); });
    connect(dropVersion, &QComboBox::activated, this,
            [this] { RunHandler(platform_, [this] { dropVersionChange(); }); });
    connect(btnAutodetect, &QPushButton::clicked, this,
            [this] { RunHandler(platform_, [this] { btnAutodetectClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { RunHandler(platform_, [this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { RunHandler(platform_, [this] { btnCancelClick(); }); });
}

void TFormAddGame::SetFolder(const std::string& folder) {
    tbPath->setText(QString::fromStdString(folder));
    dropGames->clear();
    dropVersion->clear();
    for (const VersionProfile* profile = versionProfiles; profile->name; ++profile)
        dropVersion->addItem(QString::fromUtf8(profile->name));
    for (const KnownGame* game = KnownGames; game->name; ++game) dropGames->addItem(QString::fromUtf8(game->name));
    dropGames->setCurrentIndex(dropGames->count() - 1);
    dropVersion->setCurrentIndex(1);
    tbId->setEnabled(false);
    // Folder names come from the file system, in any script: what the image
    // cannot hold becomes '?', as on the command line.
    tbName->setText(NameText(ConvertToWindows1252Lossy(DefaultGameName(FolderPath()))));
    UpdateIdBox();
}

std::string TFormAddGame::FolderPath() const {
    std::string path = TextOf(tbPath);
    if (!path.empty() && path.back() == kPathSeparator) path.pop_back();
    return path;
}

void TFormAddGame::UpdateIdBox() {
    bool version3 = dropVersion->currentIndex() >= kFirstVersion3Row;
    tbId->setEnabled(version3);
    QPalette palette = tbId->palette();
    palette.setColor(QPalette::All, QPalette::Base, version3 ? WindowColour() : ButtonFaceColour());
    tbId->setPalette(palette);
}

void TFormAddGame::dropGamesChange() {
    int row = dropGames->currentIndex();
    if (row < 0 || dropGames->currentText() == QLatin1String(kOtherGame)) return;
    // The list was filled from the table, so a row number is a table index.
    const KnownGame& game = KnownGames[row];
    if (!game.name) return;
    tbName->setText(QString::fromUtf8(game.name));
    tbId->setText(QString::fromUtf8(game.gameId));
    dropVersion->setCurrentIndex(ProfileRow(game.profile));
    UpdateIdBox();
}

void TFormAddGame::dropVersionChange() { UpdateIdBox(); }

void TFormAddGame::btnAutodetectClick() {
    std::string folder = FolderPath() + kPathSeparator;
    std::string path = folder + "agidata.ovl";
    // DOS games spell it AGIDATA.OVL; the message names the file asked for.
    std::string file = ResolveGameFile(folder, "agidata.ovl");
    if (!IsFile(file)) {
        platform_.ShowMessage("Could not find file: " + path);
    } else if (const VersionProfile* profile = DetectVersion(file)) {
        char text[128];
        std::snprintf(text, sizeof text, "Found Version: %s, %d.%04X", profile->name, static_cast<int>(profile->major),
                      static_cast<unsigned>(profile->versionCode));
        platform_.ShowMessageTitled(text, "Version found!");
        dropVersion->setCurrentIndex(ProfileRow(profile));
        FillIdFromDirectory(profile);
    } else {
        platform_.ShowMessageTitled("Unable to find version", "Version not found!");
    }
    UpdateIdBox();
}

void TFormAddGame::FillIdFromDirectory(const VersionProfile* profile) {
    // A version 3 game's ID names its directory file, so the folder tells
    // it, as it does for `zemra build`. An ID the user gave stays.
    if (!(profile->flags & COMBINED_DIRECTORY) || !tbId->text().isEmpty()) return;
    std::string gameId;
    if (FindCombinedDirectory(FolderPath() + kPathSeparator, gameId)) tbId->setText(QString::fromStdString(gameId));
}

bool TFormAddGame::CheckEntries() {
    std::string name, refused;
    if (!ConvertToWindows1252(TextOf(tbName), name, refused)) {
        platform_.ShowMessage("The name cannot hold the character \"" + refused + "\".");
        return false;
    }
    const VersionProfile* profile = ProfileAt(dropVersion->currentIndex());
    if (profile && (profile->flags & COMBINED_DIRECTORY)) {
        // The build would stop at the first step without it: say so now,
        // while the ID and the version can still be put right.
        std::string id = TextOf(tbId);
        std::string folder = FolderPath() + kPathSeparator;
        if (!IsFile(ResolveGameFile(folder, CombinedDirectoryFileName(id)))) {
            platform_.ShowMessage("Could not find file: " + folder + CombinedDirectoryFileName(id) +
                                  "\nA version 3 game is read through the directory file its ID names.");
            return false;
        }
    }
    return true;
}

void TFormAddGame::btnOKClick() {
    if (!CheckEntries()) return;
    int row = dropVersion->currentIndex();
    Spec.profile = ProfileAt(row);
    // Version 2 games carry no ID, whatever the box still shows.
    Spec.gameId = row >= kFirstVersion3Row ? TextOf(tbId) : std::string();
    std::string refused;
    ConvertToWindows1252(TextOf(tbName), Spec.name, refused);
    // The picker hands on folders without their separator, except the
    // root "/", which keeps its only one.
    Spec.folder = TextOf(tbPath);
    if (Spec.folder.empty() || Spec.folder.back() != kPathSeparator) Spec.folder += kPathSeparator;
    Accepted = 1;
    done(QDialog::Accepted);
}

void TFormAddGame::btnCancelClick() { done(QDialog::Rejected); }

void TFormAddGame::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ShowFocusMark(this);
}

void TFormAddGame::keyPressEvent(QKeyEvent* event) {
    // No button is the cancel button: Escape does not close the dialog.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zemra
