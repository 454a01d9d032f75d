// TFormMain: the main window. Three file names (interpreter image,
// vocabulary definition file, output image), the list of games to put into
// the image, which its File menu saves and opens as a game list file, the
// status line and Build ROM, which runs the build on this thread with the
// window disabled and shows its progress here. Written
// once over form.h; each toolkit builds it from Layout().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "agiread/error.h"
#include "agiread/gamespec.h"
#include "dirdialog/dirdialog.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "rombuild/builddriver.h"
#include "rombuild/progress.h"

namespace zemra {

// One game of the list. The entry owns its GameSpec's texts; the profile
// points into the constant table.
struct GameListEntry {
    GameListEntry* prev = nullptr;  // null for the first
    GameListEntry* next = nullptr;  // null for the last
    GameSpec spec;
    std::int32_t row = 0;  // the list box row it was added as; not renumbered
};

// The credit line and the web address of the window's header, settings of
// the build. Without an address of its own the link opens the README
// found from the program's folder, and kWebAddress names the installed one.
extern const char* const kCreditLine;
extern const char* const kWebAddress;

class TFormMain : public ProgressDisplay {
public:
    explicit TFormMain(Platform& platform);
    ~TFormMain() override;
    TFormMain(const TFormMain&) = delete;
    TFormMain& operator=(const TFormMain&) = delete;

    // The window's controls, names, texts, geometry and docking.
    static FormSpec Layout();

    Window& window() { return *window_; }

    // The controls the rules act on, as the form names them.
    Control* Label3;
    Control* tbInput;
    Control* btnBrowseInp;
    Control* tbVocab;
    Control* btnBrowseVoc;
    Control* tbOutput;
    Control* btnBrowseOut;
    Control* btnEdit;
    Control* btnUp;
    Control* btnDown;
    Control* btnRemove;
    Control* btnAdd;
    Control* listbox;
    Control* txStatus;
    Control* btnBuild;
    Control* btnExit;
    // The commands of the game list in the menu bar.
    Control* mnuOpenList;
    Control* mnuSaveList;
    Control* mnuRestoreList;

    static const FileDialogRequest dlgOpenInp;
    static const FileDialogRequest dlgOpenVoc;
    static const FileDialogRequest dlgSaveOut;
    static const FileDialogRequest dlgOpenList;
    static const FileDialogRequest dlgSaveList;

    std::unique_ptr<TDirDialog> dirDialog;
    GameListEntry* firstGame = nullptr;
    GameListEntry* lastGame = nullptr;
    std::string programDir;
    // The games of the last build that succeeded, which cleared the list:
    // "Restore Built List" puts them back.
    std::vector<GameSpec> builtGames;
    // The page the link under the title opens (shown as its text).
    std::string webAddress;

    // Event handlers.
    void FormResize();
    void FormShow();
    void FormDestroy();
    void btnBrowseInpClick();
    void btnBrowseVocClick();
    void btnBrowseOutClick();
    void tbOutputChange();
    void btnAddClick();
    void btnEditClick();
    void btnUpClick();
    void btnDownClick();
    void btnRemoveClick();
    void btnBuildClick();
    void btnExitClick();
    void Label3Click();
    void listboxChange();
    void mnuOpenListClick();
    void mnuSaveListClick();
    void mnuRestoreListClick();

    // The game list.
    GameListEntry* FindGame(int position) const;
    int RemoveGameAt(int position);
    void ClearGames();

    // The build driver's view of the window.
    void SelectRow(int row) override;
    void Repaint() override;
    void SetStatus(const std::string& text) override;

    // What a build came to: its success message or its error, in the box
    // the error's kind calls for, then its warnings in one more box.
    void ShowBuildResult(const BuildResult& result);

private:
    void UpdateButtons();
    void Wire();
    void ShowRow(int row);
    // Appends a game to the list and its row to the list box.
    void AppendGame(GameSpec spec);
    // Puts `games` in the list's place.
    void ReplaceGames(const std::vector<GameSpec>& games);
    std::vector<GameSpec> Games() const;
    void MoveSelected(int by);
    // The warnings of the build that just ended, in one box after its
    // message; nothing when there are none.
    void ShowBuildWarnings(const std::vector<std::string>& warnings, bool built);
    // Why the build stopped, in the box its kind calls for.
    void ShowBuildError(const Error& error);
    std::function<void()> Handler(void (TFormMain::*handler)());

    Platform& platform_;
    std::unique_ptr<Window> window_;
    bool destroyed_ = false;
};

// The text of the success box: the size of the image and how much of the
// cartridge is left, as `zemra build` reports them.
std::string BuildFinishedText(std::uintmax_t imageSize);

}  // namespace zemra
