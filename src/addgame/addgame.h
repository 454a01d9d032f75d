// TFormAddGame: the dialog that describes one game folder before it joins
// the main window's list: a known game's presets, the name, the game ID of
// a version 3 game and the interpreter version, which Auto Detect reads
// from the game's agidata.ovl. Written once over form.h; each toolkit
// builds it from Layout().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "agiread/gamespec.h"
#include "platform/form.h"
#include "platform/platform.h"

namespace zemra {

class TFormAddGame {
public:
    // `owner` is the window the dialog is centred over; null for none.
    TFormAddGame(Platform& platform, Window* owner);

    static FormSpec Layout();

    Window& window() { return *window_; }

    // The controls the rules act on, as the form names them.
    Control* dropGames;
    Control* tbPath;
    Control* tbName;
    Control* txNameNote;  // why the name box refused what was typed
    Control* tbId;
    Control* dropVersion;
    Control* btnAutodetect;
    Control* btnCancel;
    Control* btnOK;

    // 1 once OK has closed the dialog; Spec is meaningful only then. Its
    // name is in Windows-1252, as the image holds it.
    std::int32_t Accepted = 0;
    GameSpec Spec;

    // Fills the dialog for a game folder, given without a trailing separator.
    void SetFolder(const std::string& folder);
    // Fills the dialog with a game of the list, to change it.
    void SetGame(const GameSpec& game);

    void dropGamesChange();
    void dropVersionChange();
    void tbNameChange();
    void btnAutodetectClick();
    void btnOKClick();
    void btnCancelClick();

private:
    void UpdateIdBox();
    // The ID a version 3 game's directory file gives, and a line that says
    // which file it came from when the folder holds several; empty without.
    std::string FillIdFromDirectory(const VersionProfile* profile);
    // What OK refuses, with its message: an empty name, a name the image
    // cannot hold, and a version 3 profile without its directory file.
    bool CheckEntries();
    std::string FolderPath() const;
    std::function<void()> Handler(void (TFormAddGame::*handler)());

    Platform& platform_;
    std::unique_ptr<Window> window_;
    // The name box's last text that the image can hold, put back when the
    // user types a character it cannot.
    std::string acceptedName_;
    bool restoringName_ = false;
};

}  // namespace zemra
