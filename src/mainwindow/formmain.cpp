#include "mainwindow/formmain.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "addgame/addgame.h"
#include "agiread/error.h"
#include "agiread/windows1252.h"
#include "datafiles/datafiles.h"
#include "files/filepath.h"
#include "files/folders.h"
#include "mainwindow/buildsettings.h"
#include "mainwindow/listedgames.h"
#include "platform/handlerguard.h"
#include "rombuild/builddriver.h"
#include "rombuild/imagelayout.h"

namespace zemra {

const char* const kCreditLine = ZEMRA_CREDIT_LINE;
const char* const kWebAddress = ZEMRA_WEB_ADDRESS;

const FileDialogRequest TFormMain::dlgOpenInp = {
    "ZEMRA.BIN|zemra.bin|Console programs (*.bin)|*.bin|All files|*.*", "",
    kHideReadOnly | kPathMustExist | kFileMustExist | kEnableSizing};
const FileDialogRequest TFormMain::dlgOpenVoc = {
    "VOCAB.BIN|vocab.bin", "", kHideReadOnly | kPathMustExist | kFileMustExist | kEnableSizing};
const FileDialogRequest TFormMain::dlgSaveOut = {
    "GBA ROM (*.gba)|*.gba", "gba", kOverwritePrompt | kHideReadOnly | kPathMustExist | kEnableSizing};
// The lists are the text that `zemra build --games-from` reads.
const FileDialogRequest TFormMain::dlgOpenList = {
    "Game lists (*.txt)|*.txt|All files|*.*", "", kHideReadOnly | kPathMustExist | kFileMustExist | kEnableSizing};
const FileDialogRequest TFormMain::dlgSaveList = {
    "Game lists (*.txt)|*.txt|All files|*.*", "txt", kOverwritePrompt | kHideReadOnly | kPathMustExist | kEnableSizing};

namespace {

constexpr Colour kStripColour{240, 248, 255};  // the light blue of the separator strips and the status bar
constexpr Colour kHeadingColour{70, 130, 180};  // steel blue behind "Games To Inject"
constexpr int kEditLeft = 152;
constexpr int kBrowseWidth = 72;
constexpr int kRowHeight = 13;
// The buttons of the heading, right to left: Add Game, Remove Game, and
// the three that change a row in place.
constexpr int kHeadingButtonsWidth = 40 + 48 + 82 + 97 + 94;
// The smallest window in which no control covers another: "Games To
// Inject" (150 px) beside the heading's buttons, and below the fixed rows
// (144 px) and above the status bar (25 px) four list rows.
constexpr int kMinimumWidth = 150 + kHeadingButtonsWidth;
constexpr int kMinimumHeight = 144 + 25 + 4 * kRowHeight + 4;

ControlSpec Strip(const char* name) { return ControlSpec(name, ControlKind::Panel).Docked(Dock::Top, 4).OnColour(kStripColour); }

ControlSpec Button(const char* name, const char* text) { return ControlSpec(name, ControlKind::Button, text); }

// One file name row: the bold label docked left, the edit box at x = 152
// (FormResize sizes it) and the "Browse..." button in a panel docked right.
ControlSpec FileRow(const char* rowName, Dock dock, const char* labelName, const char* labelText,
                    const char* editName, const char* panelName, const char* buttonName) {
    return ControlSpec(rowName, ControlKind::Panel)
        .Docked(dock, 21)
        .Holding({ControlSpec(labelName, ControlKind::Label, labelText).Docked(Dock::Left, 153).WithFont(0, true),
                  ControlSpec(editName, ControlKind::Edit).At(kEditLeft, 0, 100, 21),
                  ControlSpec(panelName, ControlKind::Panel)
                      .Docked(Dock::Right, kBrowseWidth)
                      .Holding({Button(buttonName, "Browse...").At(0, 0, kBrowseWidth, 21)})});
}

// Display names are held as the image holds them, in Windows-1252.
std::string NameText(const std::string& name) { return ConvertFromWindows1252(name); }

bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// The build's texts put display names (Windows-1252) beside paths and
// faults (UTF-8). A text that is well-formed UTF-8 is shown as it is; one
// that is not holds a name with letters beyond ASCII and is read as
// Windows-1252, so "Adding Game: J\xF5ulumaa" reads "Adding Game: Jõulumaa".
std::string BuildText(const std::string& text) { return IsUtf8(text) ? text : NameText(text); }

// What tells two games of the same name apart: their folder, version and ID.
std::string GameToolTip(const GameSpec& spec) {
    std::string version = spec.profile ? spec.profile->name : "";
    std::string id = spec.gameId.empty() ? "none" : spec.gameId;
    return "Folder: " + BuildText(spec.folder) + "\nVersion: " + version + "\nID: " + id;
}

// The address of a local file as a browser takes it.
std::string FileUrl(const std::filesystem::path& file) {
    std::string path = Utf8FromPath(file.lexically_normal());
    for (char& c : path)
        if (c == '\\') c = '/';
    return path.front() == '/' ? "file://" + path : "file:///" + path;
}

// The page the link opens. An address set for the build wins; else the
// README: installed beside the program's folder (bin/../share/doc/zemra),
// or beside the program, as in the build tree and the Windows zip.
std::string LinkAddress(const std::string& programDir) {
    if (ZEMRA_WEB_ADDRESS_IS_SET) return kWebAddress;
    for (const char* relative : {ZEMRA_README_FROM_PROGRAM, "README.md", "README.txt"}) {
        std::filesystem::path readme = PathFromUtf8(programDir) / relative;
        if (KindOfFile(Utf8FromPath(readme)) == FileKind::REGULAR) return FileUrl(readme);
    }
    return kWebAddress;
}

// A list's error with its reason (the file, the line, the fault) in the
// box's text, where the user reads what to put right.
std::string TextWithDetail(const Error& error) {
    std::string text = error.message();
    if (!error.detail().empty()) text.append(1, '\n').append(error.detail());
    return text;
}

// What the success box adds: the list is cleared, and where it went.
constexpr const char* kListClearedText =
    "The game list is cleared for the next image: File > Restore Built List puts it back.";

// A few warnings fit in the box; the rest unfold as its detailed text.
constexpr std::size_t kWarningLinesInBox = 10;

}  // namespace

std::string BuildFinishedText(std::uintmax_t imageSize) {
    std::uintmax_t left = imageSize < kCartridgeSize ? kCartridgeSize - imageSize : 0;
    char line[200];
    std::snprintf(line, sizeof line,
                  "ROM Build finished. Enjoy!\nImage size: %ju bytes (%.2f MB); %ju bytes (%.1f%%) of the 32 MB "
                  "cartridge left",
                  imageSize, static_cast<double>(imageSize) / (1024.0 * 1024.0), left,
                  100.0 * static_cast<double>(left) / static_cast<double>(kCartridgeSize));
    return line;
}

FormSpec TFormMain::Layout() {
    FormSpec form;
    form.name = "FormMain";
    form.title = "ZEMRA Injection Utility";
    form.clientWidth = 536;
    form.clientHeight = 344;
    form.minimumWidth = kMinimumWidth;
    form.minimumHeight = kMinimumHeight;
    form.background = kWhite;
    form.fontPixelHeight = 11;
    form.controls = {
        ControlSpec("Label1", ControlKind::Label, "ZEMRA Injection Utility " ZEMRA_VERSION)
            .Docked(Dock::Top, 18)
            .WithFont(16, true)
            .Centred(),
        ControlSpec("Label2", ControlKind::Label, kCreditLine).Docked(Dock::Top, 16).WithFont(13).Centred(),
        ControlSpec("Label3", ControlKind::Link, kWebAddress)
            .Docked(Dock::Top, 13)
            .WithFont(11, false, true)
            .InColour(kBlue)
            .Centred(),
        Strip("Panel1"),
        ControlSpec("Panel2", ControlKind::Panel)
            .Docked(Dock::Top, 42)
            .Holding({FileRow("Panel6", Dock::Top, "Label6", " ROM Input Filename:", "tbInput", "Panel12",
                              "btnBrowseInp"),
                      FileRow("Panel7", Dock::Client, "Label5", " Vocab Filename:", "tbVocab", "Panel13",
                              "btnBrowseVoc")}),
        Strip("Panel3"),
        FileRow("Panel4", Dock::Top, "Label4", " ROM Output Filename:", "tbOutput", "Panel14", "btnBrowseOut"),
        Strip("Panel9"),
        ControlSpec("Panel8", ControlKind::Panel)
            .Docked(Dock::Top, 22)
            .OnColour(kHeadingColour)
            .Holding({ControlSpec("Label7", ControlKind::Label, " Games To Inject")
                          .Docked(Dock::Left, 150)
                          .WithFont(16, true)
                          .InColour(kWhite),
                      ControlSpec("Panel10", ControlKind::Panel)
                          .Docked(Dock::Right, kHeadingButtonsWidth)
                          .Holding({Button("btnUp", "Up").At(0, 0, 40, 23), Button("btnDown", "Down").At(40, 0, 48, 23),
                                    Button("btnEdit", "Edit Game").At(88, 0, 82, 23),
                                    Button("btnRemove", "Remove Game").At(170, 0, 97, 23),
                                    Button("btnAdd", "Add Game").At(267, 0, 94, 23)})}),
        ControlSpec("listbox", ControlKind::ListBox).Docked(Dock::Client).Rows(kRowHeight),
        // The status bar carries the form's name.
        ControlSpec("FormMain", ControlKind::Panel)
            .Docked(Dock::Bottom, 25)
            .OnColour(kStripColour)
            .Holding({ControlSpec("Panel11", ControlKind::Panel)
                          .Docked(Dock::Right, 194)
                          .Holding({Button("btnBuild", "Build ROM").At(0, 0, 121, 25).WithFont(16, true),
                                    Button("btnExit", "Exit").At(122, 0, 72, 25)}),
                      ControlSpec("txStatus", ControlKind::Status).Docked(Dock::Client).Centred()}),
    };
    form.focusOrder = {"tbInput", "btnBrowseInp", "tbVocab", "btnBrowseVoc", "tbOutput", "btnBrowseOut", "listbox",
                       "btnAdd",  "btnRemove",    "btnEdit", "btnUp",        "btnDown",  "btnExit",      "btnBuild"};
    // The list is saved and opened again as a file, so that a user with
    // sixteen games names them once.
    form.menus = {ControlSpec("mnuFile", ControlKind::Menu, "&File")
                      .Holding({ControlSpec("mnuOpenList", ControlKind::MenuItem, "&Open Game List..."),
                                ControlSpec("mnuSaveList", ControlKind::MenuItem, "&Save Game List..."),
                                ControlSpec("mnuRestoreList", ControlKind::MenuItem, "&Restore Built List")})};
    return form;
}

TFormMain::TFormMain(Platform& platform) : platform_(platform) {
    // 1. The window from its layout.
    window_ = platform_.NewWindow(Layout(), nullptr);
    Window& w = *window_;
    Label3 = &w.Find("Label3");
    tbInput = &w.Find("tbInput");
    btnBrowseInp = &w.Find("btnBrowseInp");
    tbVocab = &w.Find("tbVocab");
    btnBrowseVoc = &w.Find("btnBrowseVoc");
    tbOutput = &w.Find("tbOutput");
    btnBrowseOut = &w.Find("btnBrowseOut");
    btnEdit = &w.Find("btnEdit");
    btnUp = &w.Find("btnUp");
    btnDown = &w.Find("btnDown");
    btnRemove = &w.Find("btnRemove");
    btnAdd = &w.Find("btnAdd");
    listbox = &w.Find("listbox");
    txStatus = &w.Find("txStatus");
    btnBuild = &w.Find("btnBuild");
    btnExit = &w.Find("btnExit");
    mnuOpenList = &w.Find("mnuOpenList");
    mnuSaveList = &w.Find("mnuSaveList");
    mnuRestoreList = &w.Find("mnuRestoreList");

    // 2. and 3. The default paths beside the program, unless only an
    // installed copy exists (datafiles/datafiles.h).
    programDir = platform_.ProgramFolder();
    const std::vector<std::string> dataFolders = DataFolders(programDir + kPathSeparator);
    std::string input = FindDataFile(dataFolders, "zemra.bin");
    std::string vocab = FindDataFile(dataFolders, "vocab.bin");
    tbInput->SetText(input.empty() ? programDir + kPathSeparator + "zemra.bin" : input);
    tbVocab->SetText(vocab.empty() ? programDir + kPathSeparator + "vocab.bin" : vocab);
    // The link's page is found from the program's folder too.
    webAddress = LinkAddress(programDir);
    Label3->SetText(webAddress);

    // 4. and 5.
    dirDialog = std::make_unique<TDirDialog>(platform_);
    firstGame = nullptr;
    lastGame = nullptr;
    Wire();
    FormResize();
    UpdateButtons();
}

TFormMain::~TFormMain() { FormDestroy(); }

std::function<void()> TFormMain::Handler(void (TFormMain::*handler)()) {
    return [this, handler] { RunHandler(platform_, [this, handler] { (this->*handler)(); }); };
}

void TFormMain::Wire() {
    window_->onResize = Handler(&TFormMain::FormResize);
    window_->onShow = Handler(&TFormMain::FormShow);
    Label3->onClick = Handler(&TFormMain::Label3Click);
    btnBrowseInp->onClick = Handler(&TFormMain::btnBrowseInpClick);
    btnBrowseVoc->onClick = Handler(&TFormMain::btnBrowseVocClick);
    btnBrowseOut->onClick = Handler(&TFormMain::btnBrowseOutClick);
    tbOutput->onChange = Handler(&TFormMain::tbOutputChange);
    btnAdd->onClick = Handler(&TFormMain::btnAddClick);
    btnEdit->onClick = Handler(&TFormMain::btnEditClick);
    listbox->onClick = Handler(&TFormMain::btnEditClick);
    listbox->onChange = Handler(&TFormMain::listboxChange);
    btnUp->onClick = Handler(&TFormMain::btnUpClick);
    btnDown->onClick = Handler(&TFormMain::btnDownClick);
    btnRemove->onClick = Handler(&TFormMain::btnRemoveClick);
    btnBuild->onClick = Handler(&TFormMain::btnBuildClick);
    btnExit->onClick = Handler(&TFormMain::btnExitClick);
    mnuOpenList->onClick = Handler(&TFormMain::mnuOpenListClick);
    mnuSaveList->onClick = Handler(&TFormMain::mnuSaveListClick);
    mnuRestoreList->onClick = Handler(&TFormMain::mnuRestoreListClick);
}

void TFormMain::FormResize() {
    // The edit boxes end where their "Browse..." buttons begin; the docked
    // panels follow the window by themselves.
    for (Control* edit : {tbInput, tbVocab, tbOutput}) {
        Rect rect = edit->Geometry();
        rect.width = std::max(0, window_->ClientWidth() - kEditLeft - kBrowseWidth);
        edit->SetGeometry(rect);
    }
}

void TFormMain::FormShow() { tbOutput->SetFocus(); }

void TFormMain::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    dirDialog.reset();
    // The entries go with the window; the list box goes with its controls.
    while (GameListEntry* entry = firstGame) {
        firstGame = entry->next;
        delete entry;
    }
    lastGame = nullptr;
}

void TFormMain::btnBrowseInpClick() {
    if (std::optional<std::string> name = platform_.OpenFileDialog(dlgOpenInp)) tbInput->SetText(*name);
}

void TFormMain::btnBrowseVocClick() {
    if (std::optional<std::string> name = platform_.OpenFileDialog(dlgOpenVoc)) tbVocab->SetText(*name);
}

void TFormMain::btnBrowseOutClick() {
    if (std::optional<std::string> name = platform_.SaveFileDialog(dlgSaveOut)) tbOutput->SetText(*name);
}

void TFormMain::tbOutputChange() { UpdateButtons(); }

void TFormMain::listboxChange() { UpdateButtons(); }

void TFormMain::UpdateButtons() {
    int rows = listbox->RowCount();
    int selected = listbox->SelectedRow();
    btnBuild->SetEnabled(!tbOutput->Text().empty() && rows > 0);
    btnRemove->SetEnabled(rows > 0);
    // The buttons that change one row need one chosen.
    btnEdit->SetEnabled(selected >= 0);
    btnUp->SetEnabled(selected > 0);
    btnDown->SetEnabled(selected >= 0 && selected + 1 < rows);
    mnuSaveList->SetEnabled(rows > 0);
    // The built list comes back only in the place of an empty one, which
    // is what a build that succeeded leaves.
    mnuRestoreList->SetEnabled(rows == 0 && !builtGames.empty());
}

void TFormMain::ShowRow(int row) {
    GameListEntry* entry = FindGame(row);
    if (!entry) return;
    listbox->RemoveRow(row);
    listbox->InsertRow(row, NameText(entry->spec.name));
    listbox->SetRowToolTip(row, GameToolTip(entry->spec));
}

void TFormMain::btnAddClick() {
    if (listbox->RowCount() >= kMaxGames) {
        platform_.ShowMessage("Maximum games added to game list");
        return;
    }
    dirDialog->Caption = "Add Game";
    dirDialog->Prompt = "Please select the directory which the game you wish to add is located in.";
    dirDialog->StatusText = 1;
    if (!dirDialog->Execute()) return;
    // The next Add Game starts here, even when this one is cancelled below.
    dirDialog->InitialDir = dirDialog->Directory;

    TFormAddGame dialog(platform_, window_.get());
    dialog.SetFolder(dirDialog->Directory);
    platform_.ShowModal(dialog.window());
    if (dialog.Accepted) {
        AppendGame(std::move(dialog.Spec));
        UpdateButtons();
    }
}

void TFormMain::AppendGame(GameSpec spec) {
    auto* entry = new GameListEntry;
    entry->prev = lastGame;
    entry->next = nullptr;
    if (!firstGame) firstGame = entry;
    if (lastGame) lastGame->next = entry;
    lastGame = entry;
    entry->spec = std::move(spec);
    listbox->AddRow(NameText(entry->spec.name));
    entry->row = listbox->RowCount() - 1;
    listbox->SetRowToolTip(entry->row, GameToolTip(entry->spec));
}

void TFormMain::ReplaceGames(const std::vector<GameSpec>& games) {
    ClearGames();
    for (const GameSpec& game : games) AppendGame(game);
    listbox->SelectRow(-1);
    UpdateButtons();
}

std::vector<GameSpec> TFormMain::Games() const {
    std::vector<GameSpec> games;
    for (const GameListEntry* entry = firstGame; entry; entry = entry->next) games.push_back(entry->spec);
    return games;
}

void TFormMain::mnuSaveListClick() {
    if (!firstGame) return;
    std::optional<std::string> file = platform_.SaveFileDialog(dlgSaveList);
    if (!file) return;
    try {
        WriteGameListFile(*file, ListGames(Games()));
    } catch (const Error& error) {
        // Nothing was replaced: the list file, if there was one, is as it was.
        platform_.ShowMessage(TextWithDetail(error));
    }
}

void TFormMain::mnuOpenListClick() {
    std::optional<std::string> file = platform_.OpenFileDialog(dlgOpenList);
    if (!file) return;
    std::vector<ListedGame> listed;
    try {
        listed = ReadGameListFile(*file);
    } catch (const Error& error) {
        // A list that cannot be read leaves the window's list as it was.
        platform_.ShowMessage(TextWithDetail(error));
        return;
    }
    if (listed.empty()) {
        // Nothing to put in the list's place: the list stays.
        platform_.ShowMessage("The game list " + *file + " holds no games.");
        return;
    }
    OpenedGames opened = GamesOfList(listed);
    ReplaceGames(opened.games);
    std::string problems = OpenedGamesMessage(opened);
    if (!problems.empty()) platform_.ShowMessage(problems);
}

void TFormMain::mnuRestoreListClick() {
    if (builtGames.empty() || firstGame) return;
    ReplaceGames(builtGames);
}

void TFormMain::btnEditClick() {
    int row = listbox->SelectedRow();
    GameListEntry* entry = FindGame(row);
    if (!entry) return;
    TFormAddGame dialog(platform_, window_.get());
    dialog.SetGame(entry->spec);
    platform_.ShowModal(dialog.window());
    if (!dialog.Accepted) return;
    entry->spec = std::move(dialog.Spec);
    ShowRow(row);
    listbox->SelectRow(row);
    UpdateButtons();
}

void TFormMain::MoveSelected(int by) {
    int row = listbox->SelectedRow();
    GameListEntry* entry = FindGame(row);
    GameListEntry* other = by < 0 ? (entry ? entry->prev : nullptr) : (entry ? entry->next : nullptr);
    if (!other) return;
    // The entries keep their places in the chain; their games change places.
    std::swap(entry->spec, other->spec);
    ShowRow(row);
    ShowRow(row + by);
    listbox->SelectRow(row + by);
    UpdateButtons();
}

void TFormMain::btnUpClick() { MoveSelected(-1); }

void TFormMain::btnDownClick() { MoveSelected(+1); }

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
    while (RemoveGameAt(0) != -1) listbox->RemoveRow(0);
    firstGame = nullptr;
    lastGame = nullptr;
}

void TFormMain::btnRemoveClick() {
    int row = listbox->SelectedRow();
    if (row < 0) return;
    RemoveGameAt(row);
    listbox->RemoveRow(row);
    // No row stays selected after a removal.
    listbox->SelectRow(-1);
    UpdateButtons();
}

void TFormMain::btnBuildClick() {
    if (tbOutput->Text().empty() || tbInput->Text().empty()) {
        platform_.ShowMessage("You must specify an input and output file name!");
        return;
    }
    if (listbox->RowCount() == 0) {
        platform_.ShowMessage("You must add games to embed in the ROM!");
        return;
    }

    window_->SetEnabled(false);
    std::vector<GameSpec> games = Games();
    auto finish = [this] {
        txStatus->SetText("");
        window_->SetEnabled(true);
        UpdateButtons();
        // Disabling the window took the focus away: it comes back to the
        // button that was pressed, or to the next step once the list is gone.
        (btnBuild->IsEnabled() ? btnBuild : btnAdd)->SetFocus();
    };

    BuildResult result;
    try {
        result = BuildRom(tbInput->Text(), tbOutput->Text(), tbVocab->Text(), games, *this);
    } catch (...) {
        finish();
        throw;
    }
    ShowBuildResult(result);
    // After a failure the list the user put together stays as it was, so
    // that the game at fault can be put right or removed. After a success
    // it is cleared for the next image, and kept to be put back.
    if (result.built()) {
        builtGames = std::move(games);
        tbOutput->SetText("");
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

void TFormMain::btnExitClick() { window_->Close(); }

void TFormMain::Label3Click() {
    if (!platform_.OpenUrl(webAddress))
        platform_.ShowMessage("Could not open the page. Its address is:\n" + webAddress);
}

void TFormMain::SelectRow(int row) { listbox->SelectRow(row); }

void TFormMain::Repaint() { window_->Repaint(); }

void TFormMain::SetStatus(const std::string& text) {
    txStatus->SetText(BuildText(text));
    // Shown at once, so the line names the game being added rather than
    // waiting for the repaint before the next one.
    window_->Repaint();
}

void TFormMain::ShowBuildResult(const BuildResult& result) {
    if (result.built())
        platform_.ShowMessage(BuildFinishedText(result.imageSize) + "\n" + kListClearedText);
    else
        ShowBuildError(*result.error);
    std::vector<std::string> warnings;
    for (const std::string& warning : result.warnings) warnings.push_back(BuildText(warning));
    ShowBuildWarnings(warnings, result.built());
}

void TFormMain::ShowBuildError(const Error& error) {
    // A read error met in a game's files gets the "Error" box.
    if (IsReadError(error.kind())) {
        platform_.ShowError(error.message(), error.detail());
        return;
    }
    // The reason is short and it is what the user acts on ("Permission
    // denied", the file that is missing): it belongs in the box's text.
    std::string message = BuildText(error.message());
    if (!error.detail().empty()) message.append(1, '\n').append(BuildText(error.detail()));
    platform_.ShowMessage(message);
}

}  // namespace zemra
