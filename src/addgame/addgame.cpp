#include "addgame/addgame.h"

#include <cstdio>
#include <system_error>
#include <vector>

#include "addgame/core/detectversion.h"
#include "addgame/core/gamedefaults.h"
#include "addgame/core/knowngames.h"
#include "rombuild/imagelayout.h"
#include "agiread/directories.h"
#include "agiread/gamefiles.h"
#include "agiread/windows1252.h"
#include "files/filepath.h"
#include "files/folders.h"
#include "platform/handlerguard.h"

namespace zemra {

namespace {

constexpr Colour kBackground{240, 248, 255};
constexpr int kRowHeight = 13;
constexpr const char* kOtherGame = "<Other>";

ControlSpec FieldLabel(const char* name, const char* text, int x, int y, bool bold = true) {
    return ControlSpec(name, ControlKind::Label, text).At(x, y).WithFont(0, bold);
}

bool IsFile(const std::string& path) { return KindOfFile(path) == FileKind::REGULAR; }

}  // namespace

FormSpec TFormAddGame::Layout() {
    FormSpec form;
    form.name = "FormAddGame";
    form.title = "FormAddGame";
    form.clientWidth = 425;
    form.clientHeight = 185;
    form.dialog = true;
    form.background = kBackground;
    form.fontPixelHeight = 11;
    form.controls = {
        ControlSpec("GroupBox1", ControlKind::GroupBox, "Select Game")
            .Docked(Dock::Top, 66)
            .Holding({ControlSpec("dropGames", ControlKind::DropList).At(8, 16, 409, 21).Rows(kRowHeight),
                      FieldLabel("Label1", "Path:", 16, 44),
                      ControlSpec("tbPath", ControlKind::Edit).At(64, 40, 353, 21).ReadOnly()}),
        ControlSpec("Panel5", ControlKind::Panel)
            .Docked(Dock::Bottom, 25)
            .Holding({ControlSpec("Panel11", ControlKind::Panel)
                          .Docked(Dock::Right, 144)
                          .Holding({ControlSpec("btnCancel", ControlKind::Button, "Cancel").At(0, 0, 72, 25),
                                    ControlSpec("btnOK", ControlKind::Button, "OK").At(72, 0, 72, 25)})}),
        ControlSpec("GroupBox2", ControlKind::GroupBox, "Specify Attributes")
            .Docked(Dock::Client)
            .Holding({FieldLabel("Label2", "Name:", 8, 20),
                      ControlSpec("tbName", ControlKind::Edit).At(64, 16, 353, 21).Limited(static_cast<int>(kMaxDisplayNameLength)),
                      FieldLabel("Label3", "ID:", 8, 44),
                      ControlSpec("tbId", ControlKind::Edit).At(64, 40, 41, 21).Limited(3),
                      FieldLabel("Label5", "(version 3 only)", 112, 43, false),
                      // Why the name box refused a character, on the free
                      // end of the row below it.
                      ControlSpec("txNameNote", ControlKind::Label).At(204, 41, 213, 18),
                      FieldLabel("Label4", "Version:", 8, 68),
                      ControlSpec("dropVersion", ControlKind::DropList).At(64, 64, 249, 21).Rows(kRowHeight),
                      ControlSpec("btnAutodetect", ControlKind::Button, "Auto Detect").At(312, 62, 105, 25)}),
    };
    // The version list comes before the name box.
    form.focusOrder = {"dropGames", "tbPath", "dropVersion", "tbName", "tbId", "btnAutodetect", "btnOK", "btnCancel"};
    return form;
}

TFormAddGame::TFormAddGame(Platform& platform, Window* owner) : platform_(platform) {
    window_ = platform_.NewWindow(Layout(), owner);
    Window& w = *window_;
    dropGames = &w.Find("dropGames");
    tbPath = &w.Find("tbPath");
    tbName = &w.Find("tbName");
    txNameNote = &w.Find("txNameNote");
    tbId = &w.Find("tbId");
    dropVersion = &w.Find("dropVersion");
    btnAutodetect = &w.Find("btnAutodetect");
    btnCancel = &w.Find("btnCancel");
    btnOK = &w.Find("btnOK");
    // A list's change comes only from the user: selecting a row from code
    // runs no handler, which SetFolder relies on.
    dropGames->onChange = Handler(&TFormAddGame::dropGamesChange);
    dropVersion->onChange = Handler(&TFormAddGame::dropVersionChange);
    tbName->onChange = Handler(&TFormAddGame::tbNameChange);
    btnAutodetect->onClick = Handler(&TFormAddGame::btnAutodetectClick);
    btnOK->onClick = Handler(&TFormAddGame::btnOKClick);
    btnCancel->onClick = Handler(&TFormAddGame::btnCancelClick);
}

std::function<void()> TFormAddGame::Handler(void (TFormAddGame::*handler)()) {
    return [this, handler] { RunHandler(platform_, [this, handler] { (this->*handler)(); }); };
}

void TFormAddGame::SetFolder(const std::string& folder) {
    tbPath->SetText(folder);
    dropGames->ClearRows();
    dropVersion->ClearRows();
    for (const VersionProfile* profile = versionProfiles; profile->name; ++profile) dropVersion->AddRow(profile->name);
    for (const KnownGame* game = KnownGames; game->name; ++game) dropGames->AddRow(game->name);
    dropGames->SelectRow(dropGames->RowCount() - 1);
    dropVersion->SelectRow(1);
    tbId->SetEnabled(false);
    // Folder names come from the file system, in any script: what the image
    // cannot hold becomes '?', as on the command line.
    tbName->SetText(ConvertFromWindows1252(ConvertToWindows1252Lossy(DefaultGameName(ComposeForWindows1252(FolderPath())))));
    UpdateIdBox();
}

void TFormAddGame::SetGame(const GameSpec& game) {
    std::string folder = game.folder;
    // The list keeps folders with their separator; the dialog shows them as
    // the picker gives them, a root keeping its only one.
    if (folder.size() > 1 && folder.back() == kPathSeparator) folder.pop_back();
    SetFolder(folder);
    tbName->SetText(ConvertFromWindows1252(game.name));
    tbId->SetText(game.gameId);
    if (game.profile) dropVersion->SelectRow(ProfileRow(game.profile));
    UpdateIdBox();
}

std::string TFormAddGame::FolderPath() const {
    std::string path = tbPath->Text();
    if (!path.empty() && path.back() == kPathSeparator) path.pop_back();
    return path;
}

void TFormAddGame::UpdateIdBox() {
    bool version3 = dropVersion->SelectedRow() >= kFirstVersion3Row;
    tbId->SetEnabled(version3);
    tbId->SetBackground(version3 ? SystemColour::Window : SystemColour::ButtonFace);
}

void TFormAddGame::tbNameChange() {
    if (restoringName_) return;
    std::string text = tbName->Text(), bytes, refused;
    // The image holds a display name one byte a character in Windows-1252:
    // the box takes no character that it cannot hold, and says so beside it.
    // A letter typed or pasted as a base and a combining mark (as macOS
    // gives them) is the one character it composes to.
    if (!ConvertToWindows1252(ComposeForWindows1252(text), bytes, refused)) {
        restoringName_ = true;
        tbName->SetText(acceptedName_);
        restoringName_ = false;
        bool control = refused.size() == 1 && static_cast<unsigned char>(refused[0]) < 0x80;
        txNameNote->SetText(control ? "A name holds no control characters."
                                    : "A name cannot hold \"" + refused + "\".");
        return;
    }
    acceptedName_ = text;
    txNameNote->SetText(text.empty() ? "A game needs a name." : "");
}

void TFormAddGame::dropGamesChange() {
    int row = dropGames->SelectedRow();
    if (row < 0 || dropGames->RowText(row) == kOtherGame) return;
    // The list was filled from the table, so a row number is a table index.
    const KnownGame& game = KnownGames[row];
    if (!game.name) return;
    tbName->SetText(game.name);
    tbId->SetText(game.gameId);
    dropVersion->SelectRow(ProfileRow(game.profile));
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
        dropVersion->SelectRow(ProfileRow(profile));
        std::string idLine = FillIdFromDirectory(profile);
        platform_.ShowMessageTitled(idLine.empty() ? text : text + ("\n" + idLine), "Version found!");
    } else {
        platform_.ShowMessageTitled("Unable to find version", "Version not found!");
    }
    UpdateIdBox();
}

std::string TFormAddGame::FillIdFromDirectory(const VersionProfile* profile) {
    // A version 3 game's ID names its directory file, so the folder tells
    // it, as it does for `zemra build`. An ID the user gave stays.
    if (!(profile->flags & COMBINED_DIRECTORY) || !tbId->Text().empty()) return {};
    std::vector<std::string> ids = FindCombinedDirectories(FolderPath() + kPathSeparator);
    if (ids.empty()) return {};
    tbId->SetText(ids.front());
    if (ids.size() == 1) return {};
    std::string files;
    for (const std::string& id : ids) files += (files.empty() ? "" : ", ") + CombinedDirectoryName(id);
    return "The folder holds " + std::to_string(ids.size()) + " directory files (" + files + "): the ID is read from " +
           CombinedDirectoryName(ids.front()) + "; type another ID to use another.";
}

bool TFormAddGame::CheckEntries() {
    std::string name, refused;
    if (tbName->Text().empty()) {
        platform_.ShowMessage("The game needs a name: the list and the cartridge's menu show it.");
        tbName->SetFocus();
        return false;
    }
    if (!ConvertToWindows1252(ComposeForWindows1252(tbName->Text()), name, refused)) {
        platform_.ShowMessage("The name cannot hold the character \"" + refused + "\".");
        tbName->SetFocus();
        return false;
    }
    const VersionProfile* profile = ProfileAt(dropVersion->SelectedRow());
    if (profile && (profile->flags & COMBINED_DIRECTORY)) {
        // The build would stop at the first step without it: say so now,
        // while the ID and the version can still be put right.
        std::string id = tbId->Text();
        std::string folder = FolderPath() + kPathSeparator;
        if (IsFile(ResolveGameFile(folder, CombinedDirectoryFileName(id)))) return true;
        if (id.empty())
            platform_.ShowMessage("A version 3 game needs its game ID: the letters before DIR in the name of its "
                                  "directory file (GR for GRDIR).");
        else
            platform_.ShowMessage("Could not find file: " + folder + CombinedDirectoryFileName(id) +
                                  "\nA version 3 game is read through the directory file its ID names.");
        tbId->SetFocus();
        return false;
    }
    return true;
}

void TFormAddGame::btnOKClick() {
    if (!CheckEntries()) return;
    int row = dropVersion->SelectedRow();
    Spec.profile = ProfileAt(row);
    // Version 2 games carry no ID, whatever the box still shows.
    Spec.gameId = row >= kFirstVersion3Row ? tbId->Text() : std::string();
    std::string refused;
    ConvertToWindows1252(ComposeForWindows1252(tbName->Text()), Spec.name, refused);
    // The picker hands on folders without their separator, except the
    // root "/", which keeps its only one.
    Spec.folder = tbPath->Text();
    if (Spec.folder.empty() || Spec.folder.back() != kPathSeparator) Spec.folder += kPathSeparator;
    Accepted = 1;
    window_->EndModal(1);
}

void TFormAddGame::btnCancelClick() { window_->EndModal(0); }

}  // namespace zemra
