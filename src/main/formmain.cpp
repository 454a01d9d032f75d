#include "main/formmain.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QCursor>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QUrl>

#include "addgame/addgame.h"
#include "agiread/error.h"
#include "agiread/windows1252.h"
#include "main/buildsettings.h"
#include "platform/docklayout.h"
#include "platform/handlerguard.h"
#include "rombuild/builddriver.h"


namespace zemra {

const char* const kCreditLine = ZEMRA_CREDIT_LINE;
const char* const kWebAddress = ZEMRA_WEB_ADDRESS;

const FileDialogRequest TFormMain::dlgOpenInp = {
    "ZEMRA.BIN|zemra.bin", "", kHideReadOnly | kPathMustExist | kFileMustExist | kEnableSizing};
const FileDialogRequest TFormMain::dlgOpenVoc = {
    "VOCAB.BIN|vocab.bin", "", kHideReadOnly | kPathMustExist | kFileMustExist | kEnableSizing};
const FileDialogRequest TFormMain::dlgSaveOut = {
    "GBA ROM (*.gba)|*.gba", "gba", kOverwritePrompt | kHideReadOnly | kPathMustExist | kEnableSizing};

namespace {

const QColor kStripColour(240, 248, 255);  // the light blue of the separator strips and the status bar
const QColor kHeadingColour(70, 130, 180);  // steel blue behind "Games To Inject"
constexpr int kEditLeft = 152;
constexpr int kBrowseWidth = 72;
constexpr int kRowHeight = 13;
// The smallest window in which no control covers another: "Games To
// Inject" (150 px) beside the Add and Remove buttons (191 px), and below the
// fixed rows (144 px) and above the status bar (25 px) four list rows.
constexpr int kMinimumWidth = 150 + 191;
constexpr int kFormWidth = 536;  // the client area as designed
constexpr int kFormHeight = 344;
constexpr int kMinimumHeight = 144 + 25 + 4 * kRowHeight + 4;

QLineEdit* NewEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(kEditLeft, 0, 100, 21);
    return edit;
}

// One file name row: the bold label docked left, the edit box at x = 152
// (FormResize sizes it) and the "Browse..." button in a panel docked right.
void BuildFileRow(QWidget* row, const char* labelName, const char* labelText, QLabel*& label, const char* editName,
                  QLineEdit*& edit, const char* panelName, QWidget*& panel, const char* buttonName,
                  QPushButton*& button) {
    auto* layout = new DockLayout(row);
    label = NewLabel(row, labelName, QString::fromLatin1(labelText));
    label->setFont(FormFont(11, true));
    layout->addDocked(label, Dock::Left, 153);
    edit = NewEdit(row, editName);
    panel = NewPanel(row, panelName);
    button = NewButton(panel, buttonName, QStringLiteral("Browse..."), QRect(0, 0, kBrowseWidth, 21));
    layout->addDocked(panel, Dock::Right, kBrowseWidth);
}

int SelectedRowOf(const QListWidget* list) {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Display names are held as the image holds them, in Windows-1252.
QString NameText(const std::string& name) { return QString::fromStdString(ConvertFromWindows1252(name)); }

// The build's texts put display names (Windows-1252) beside paths and
// faults (UTF-8). A text that is well-formed UTF-8 is shown as it is; one
// that is not holds a name with letters beyond ASCII and is read as
// Windows-1252, so "Adding Game: J\xF5ulumaa" reads "Adding Game: Jõulumaa".
QString BuildText(const std::string& text) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8(QByteArray::fromStdString(text));
    return utf8.hasError() ? NameText(text) : decoded;
}

// What tells two games of the same name apart: their folder, version and ID.
QString GameToolTip(const GameSpec& spec) {
    QString folder = QFile::decodeName(QByteArray::fromStdString(spec.folder));
    QString version = QString::fromUtf8(spec.profile ? spec.profile->name : "");
    QString id = spec.gameId.empty() ? QStringLiteral("none") : QString::fromStdString(spec.gameId);
    return QStringLiteral("Folder: %1\nVersion: %2\nID: %3").arg(folder, version, id);
}

// The page the link opens. An address set for the build wins; else the
// README: installed beside the program's folder (bin/../share/doc/zemra),
// or copied beside the program in the build tree.
std::string LinkAddress(const std::string& programDir) {
    if (ZEMRA_WEB_ADDRESS_IS_SET) return kWebAddress;
    for (const char* relative : {ZEMRA_README_FROM_PROGRAM, "README.md"}) {
        std::error_code error;
        std::filesystem::path readme = std::filesystem::path(programDir) / relative;
        if (!std::filesystem::is_regular_file(readme, error)) continue;
        QString file = QString::fromStdString(readme.lexically_normal().string());
        return QUrl::fromLocalFile(file).toString().toStdString();
    }
    return kWebAddress;
}

// A few warnings fit in the box; the rest unfold as its detailed text.
constexpr std::size_t kWarningLinesInBox = 10;

}  // namespace

TFormMain::TFormMain(Platform& platform, QWidget* parent) : QWidget(parent), platform_(platform) {
    // 1. The window from its layout.
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("ZEMRA Injection Utility"));
    resize(kFormWidth, kFormHeight);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    FillBackground(this, Qt::white);
    setFont(FormFont(11));

    auto* layout = new DockLayout(this);

    Label1 = NewLabel(this, "Label1", QStringLiteral("ZEMRA Injection Utility " ZEMRA_VERSION), Qt::AlignHCenter);
    Label1->setFont(FormFont(16, true));
    layout->addDocked(Label1, Dock::Top, 18);

    Label2 = NewLabel(this, "Label2", QString::fromUtf8(kCreditLine), Qt::AlignHCenter);
    Label2->setFont(FormFont(13));
    layout->addDocked(Label2, Dock::Top, 16);

    Label3 = new ClickLabel(QString::fromUtf8(kWebAddress), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setTextFormat(Qt::PlainText);
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont linkFont = FormFont(11);
    linkFont.setUnderline(true);
    Label3->setFont(linkFont);
    SetTextColour(Label3, Qt::blue);
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->onClick = [this] { Handle(&TFormMain::Label3Click); };
    layout->addDocked(Label3, Dock::Top, 13);

    Panel1 = NewPanel(this, "Panel1", kStripColour);
    layout->addDocked(Panel1, Dock::Top, 4);

    Panel2 = NewPanel(this, "Panel2");
    auto* rows = new DockLayout(Panel2);
    Panel6 = NewPanel(Panel2, "Panel6");
    BuildFileRow(Panel6, "Label6", " ROM Input Filename:", Label6, "tbInput", tbInput, "Panel12", Panel12,
                 "btnBrowseInp", btnBrowseInp);
    rows->addDocked(Panel6, Dock::Top, 21);
    Panel7 = NewPanel(Panel2, "Panel7");
    BuildFileRow(Panel7, "Label5", " Vocab Filename:", Label5, "tbVocab", tbVocab, "Panel13", Panel13,
                 "btnBrowseVoc", btnBrowseVoc);
    rows->addDocked(Panel7, Dock::Client);
    layout->addDocked(Panel2, Dock::Top, 42);

    Panel3 = NewPanel(this, "Panel3", kStripColour);
    layout->addDocked(Panel3, Dock::Top, 4);

    Panel4 = NewPanel(this, "Panel4");
    BuildFileRow(Panel4, "Label4", " ROM Output Filename:", Label4, "tbOutput", tbOutput, "Panel14", Panel14,
                 "btnBrowseOut", btnBrowseOut);
    layout->addDocked(Panel4, Dock::Top, 21);

    Panel9 = NewPanel(this, "Panel9", kStripColour);
    layout->addDocked(Panel9, Dock::Top, 4);

    Panel8 = NewPanel(this, "Panel8", kHeadingColour);
    auto* heading = new DockLayout(Panel8);
    Label7 = NewLabel(Panel8, "Label7", QStringLiteral(" Games To Inject"));
    Label7->setFont(FormFont(16, true));
    SetTextColour(Label7, Qt::white);
    heading->addDocked(Label7, Dock::Left, 150);
    Panel10 = NewPanel(Panel8, "Panel10");
    btnRemove = NewButton(Panel10, "btnRemove", QStringLiteral("Remove Game"), QRect(0, 0, 97, 23));
    btnAdd = NewButton(Panel10, "btnAdd", QStringLiteral("Add Game"), QRect(97, 0, 94, 23));
    heading->addDocked(Panel10, Dock::Right, 191);
    layout->addDocked(Panel8, Dock::Top, 22);

    listbox = new QListWidget(this);
    listbox->setObjectName(QStringLiteral("listbox"));
    listbox->setSelectionMode(QAbstractItemView::SingleSelection);
    listbox->setItemDelegate(new FixedRowHeightDelegate(kRowHeight, listbox));
    listbox->setUniformItemSizes(true);
    layout->addDocked(listbox, Dock::Client);

    FormMain = NewPanel(this, "FormMain", kStripColour);
    auto* statusBar = new DockLayout(FormMain);
    Panel11 = NewPanel(FormMain, "Panel11");
    btnBuild = NewButton(Panel11, "btnBuild", QStringLiteral("Build ROM"), QRect(0, 0, 121, 25));
    btnBuild->setFont(FormFont(16, true));
    btnExit = NewButton(Panel11, "btnExit", QStringLiteral("Exit"), QRect(122, 0, 72, 25));
    statusBar->addDocked(Panel11, Dock::Right, 194);
    txStatus = NewLabel(FormMain, "txStatus", QString(), Qt::AlignHCenter);
    // The status line speaks while the build has the window disabled: it
    // keeps its normal colour instead of the greyed text of disabled labels.
    QPalette statusPalette = txStatus->palette();
    statusPalette.setColor(QPalette::Disabled, QPalette::WindowText,
                           statusPalette.color(QPalette::Active, QPalette::WindowText));
    txStatus->setPalette(statusPalette);
    statusBar->addDocked(txStatus, Dock::Client);
    layout->addDocked(FormMain, Dock::Bottom, 25);

    setTabOrder(tbInput, btnBrowseInp);
    setTabOrder(btnBrowseInp, tbVocab);
    setTabOrder(tbVocab, btnBrowseVoc);
    setTabOrder(btnBrowseVoc, tbOutput);
    setTabOrder(tbOutput, btnBrowseOut);
    setTabOrder(btnBrowseOut, listbox);
    setTabOrder(listbox, btnAdd);
    setTabOrder(btnAdd, btnRemove);
    setTabOrder(btnRemove, btnExit);
    setTabOrder(btnExit, btnBuild);

    connect(btnBrowseInp, &QPushButton::clicked, this, [this] { Handle(&TFormMain::btnBrowseInpClick); });
    connect(btnBrowseVoc, &QPushButton::clicked, this, [this] { Handle(&TFormMain::btnBrowseVocClick); });
    connect(btnBrowseOut, &QPushButton::clicked, this, [this] { Handle(&TFormMain::btnBrowseOutClick); });
    connect(tbOutput, &QLineEdit::textChanged, this, [this] { Handle(&TFormMain::tbOutputChange); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { Handle(&TFormMain::btnAddClick); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { Handle(&TFormMain::btnRemoveClick); });
    connect(btnBuild, &QPushButton::clicked, this, [this] { Handle(&TFormMain::btnBuildClick); });
    connect(btnExit, &QPushButton::clicked, this, [this] { Handle(&TFormMain::btnExitClick); });

    // Centred on the desktop when first shown.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    // 2. and 3. The default paths beside the program.
    programDir = platform_.ProgramFolder();
    tbInput->setText(QString::fromStdString(programDir + kPathSeparator + "zemra.bin"));
    tbVocab->setText(QString::fromStdString(programDir + kPathSeparator + "vocab.bin"));
    // The link's page is found from the program's folder too.
    webAddress = LinkAddress(programDir);
    Label3->setText(QString::fromStdString(webAddress));

    // 4. and 5.
    dirDialog = std::make_unique<TDirDialog>(platform_);
    firstGame = nullptr;
    lastGame = nullptr;
    FormResize();
    UpdateButtons();
}

TFormMain::~TFormMain() { FormDestroy(); }

void TFormMain::Handle(void (TFormMain::*handler)()) {
    RunHandler(platform_, [this, handler] { (this->*handler)(); });
}

void TFormMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Handle(&TFormMain::FormResize);
}

void TFormMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ShowFocusMark(this);
    Handle(&TFormMain::FormShow);
}

void TFormMain::FormResize() {
    // The edit boxes end where their "Browse..." buttons begin; the docked
    // panels follow the window by themselves.
    for (QLineEdit* edit : {tbInput, tbVocab, tbOutput})
        edit->setGeometry(edit->x(), edit->y(), width() - kEditLeft - kBrowseWidth, edit->height());
}

void TFormMain::FormShow() { tbOutput->setFocus(); }

void TFormMain::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    dirDialog.reset();
    // The entries go with the window; the list box goes with its widgets.
    while (GameListEntry* entry = firstGame) {
        firstGame = entry->next;
        delete entry;
    }
    lastGame = nullptr;
}

void TFormMain::btnBrowseInpClick() {
    if (std::optional<std::string> name = platform_.OpenFileDialog(dlgOpenInp))
        tbInput->setText(QString::fromStdString(*name));
}

void TFormMain::btnBrowseVocClick() {
    if (std::optional<std::string> name = platform_.OpenFileDialog(dlgOpenVoc))
        tbVocab->setText(QString::fromStdString(*name));
}

void TFormMain::btnBrowseOutClick() {
    if (std::optional<std::string> name = platform_.SaveFileDialog(dlgSaveOut))
        tbOutput->setText(QString::fromStdString(*name));
}

void TFormMain::tbOutputChange() { UpdateButtons(); }

void TFormMain::UpdateButtons() {
    bool hasGames = listbox->count() > 0;
    btnBuild->setEnabled(!tbOutput->text().isEmpty() && hasGames);
    btnRemove->setEnabled(hasGames);
}

void TFormMain::btnAddClick() {
    if (listbox->count() >= kMaxGames) {
        platform_.ShowMessage("Maximum games added to game list");
        return;
    }
    dirDialog->Caption = "Add Game";
    dirDialog->Prompt = "Please select the directory which the game you wish to add is located in.";
    dirDialog->StatusText = 1;
    if (!dirDialog->Execute()) return;
    // The next Add Game starts here, even when this one is cancelled below.
    dirDialog->InitialDir = dirDialog->Directory;

    TFormAddGame dialog(platform_, this);
    dialog.SetFolder(dirDialog->Directory);
    platform_.ShowModal(dialog);
    if (dialog.Accepted) {
        auto* entry = new GameListEntry;
        entry->prev = lastGame;
        entry->next = nullptr;
        if (!firstGame) firstGame = entry;
        if (lastGame) lastGame->next = entry;
        lastGame = entry;
        entry->spec = std::move(dialog.Spec);
        listbox->addItem(NameText(entry->spec.name));
        entry->row = listbox->count() - 1;
        listbox->item(entry->row)->setToolTip(GameToolTip(entry->spec));
        UpdateButtons();
    }
}

GameListEntry* TFormMain::FindGame(int position) const {
    if (position < 0) return nullptr;
    GameListEntry* entry = firstGame;
    for (int step = 0; entry && step < position; ++step) entry = entry->next;
    return entry;
}

int TFormMain::RemoveGameAt(int position) {
    GameListEntry* entry = FindGame(position);
    if (!entry) return -1;
    if (entry->prev) entry->prev->next = entry->next;
    if (entry->next) entry->next->prev = entry->prev;
    if (entry == firstGame) firstGame = entry->next;
    if (entry == lastGame) lastGame = entry->prev;
    delete entry;
    return 0;
}

void TFormMain::ClearGames() {
    while (RemoveGameAt(0) != -1) delete listbox->takeItem(0);
    firstGame = nullptr;
    lastGame = nullptr;
}

void TFormMain::btnRemoveClick() {
    int row = SelectedRowOf(listbox);
    if (row < 0) return;
    RemoveGameAt(row);
    delete listbox->takeItem(row);
    // The list box would move the selection to a neighbour; no row stays
    // selected after a removal.
    listbox->setCurrentItem(nullptr);
    listbox->clearSelection();
    UpdateButtons();
}

void TFormMain::btnBuildClick() {
    if (tbOutput->text().isEmpty() || tbInput->text().isEmpty()) {
        platform_.ShowMessage("You must specify an input and output file name!");
        return;
    }
    if (listbox->count() == 0) {
        platform_.ShowMessage("You must add games to embed in the ROM!");
        return;
    }

    setEnabled(false);
    std::vector<GameSpec> games;
    for (const GameListEntry* entry = firstGame; entry; entry = entry->next) games.push_back(entry->spec);
    auto finish = [this] {
        txStatus->clear();
        setEnabled(true);
    };

    BuildResult result;
    try {
        result = BuildRom(tbInput->text().toStdString(), tbOutput->text().toStdString(),
                          tbVocab->text().toStdString(), games, *this);
    } catch (...) {
        finish();
        throw;
    }
    ShowBuildResult(result);
    // After a failure the list the user put together stays as it was, so
    // that the game at fault can be put right or removed.
    if (result.built()) {
        tbOutput->clear();
        ClearGames();
        UpdateButtons();
    }
    finish();
}

void TFormMain::ShowBuildWarnings(const std::vector<std::string>& warnings, bool built) {
    if (warnings.empty()) return;
    std::string text = built ? "The ROM was built with these warnings:" : "Before it stopped, the build warned:";
    std::string detail;
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        if (i < kWarningLinesInBox) text += "\n" + warnings[i];
        detail += (i ? "\n" : "") + warnings[i];
    }
    std::size_t more = warnings.size() > kWarningLinesInBox ? warnings.size() - kWarningLinesInBox : 0;
    if (more == 0) {
        platform_.ShowMessage(text);
        return;
    }
    text += "\n(" + std::to_string(more) + " more: all of them are in the details)";
    platform_.ShowDetailedMessage(text, detail);
}

void TFormMain::btnExitClick() { close(); }

void TFormMain::Label3Click() {
    if (!platform_.OpenUrl(webAddress))
        platform_.ShowMessage("Could not open the page. Its address is:\n" + webAddress);
}

void TFormMain::SelectRow(int row) { listbox->setCurrentRow(row); }

void TFormMain::Repaint() {
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormMain::SetStatus(const std::string& text) {
    txStatus->setText(BuildText(text));
    // Shown at once, so the line names the game being added rather than
    // waiting for the repaint before the next one.
    txStatus->repaint();
}

void TFormMain::ShowBuildResult(const BuildResult& result) {
    if (result.built())
        platform_.ShowMessage("ROM Build finished. Enjoy!");
    else
        ShowBuildError(*result.error);
    std::vector<std::string> warnings;
    for (const std::string& warning : result.warnings) warnings.push_back(BuildText(warning).toStdString());
    ShowBuildWarnings(warnings, result.built());
}

void TFormMain::ShowBuildError(const Error& error) {
    // A read error met in a game's files gets the "Error" box; the build's
    // own messages the plain box, with the detail where there is one.
    if (IsReadError(error.kind())) {
        platform_.ShowError(error.message(), error.detail());
        return;
    }
    const std::string text = BuildText(error.message()).toStdString();
    if (error.kind() == ErrorKind::OutputIsAnInput || error.kind() == ErrorKind::InterpreterTooLarge)
        platform_.ShowMessage(text);
    else
        platform_.ShowDetailedMessage(text, BuildText(error.detail()).toStdString());
}

}  // namespace zemra
