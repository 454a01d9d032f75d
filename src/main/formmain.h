// TFormMain: the main window. Three file names (interpreter image,
// vocabulary definition file, output image), the list of games to put into
// the image, the status line and Build ROM, which runs the build on this
// thread with the window disabled and shows its progress here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "agiread/error.h"
#include "agiread/gamespec.h"
#include "dirdialog/dirdialog.h"
#include "platform/controls.h"
#include "platform/platform.h"
#include "rombuild/imagelayout.h"
#include "rombuild/builddriver.h"
#include "rombuild/progress.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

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

class TFormMain : public QWidget, public ProgressDisplay {
public:
    explicit TFormMain(Platform& platform, QWidget* parent = nullptr);
    ~TFormMain() override;
    TFormMain(const TFormMain&) = delete;
    TFormMain& operator=(const TFormMain&) = delete;

    // Controls, as the form names them, in the order they are laid out.
    QLabel* Label1;
    QLabel* Label2;
    ClickLabel* Label3;
    QWidget* Panel1;
    QWidget* Panel2;
    QWidget* Panel6;
    QLabel* Label6;
    QLineEdit* tbInput;
    QWidget* Panel12;
    QPushButton* btnBrowseInp;
    QWidget* Panel7;
    QLabel* Label5;
    QLineEdit* tbVocab;
    QWidget* Panel13;
    QPushButton* btnBrowseVoc;
    QWidget* Panel3;
    QWidget* Panel4;
    QLabel* Label4;
    QLineEdit* tbOutput;
    QWidget* Panel14;
    QPushButton* btnBrowseOut;
    QWidget* Panel9;
    QWidget* Panel8;
    QLabel* Label7;
    QWidget* Panel10;
    QPushButton* btnRemove;
    QPushButton* btnAdd;
    QListWidget* listbox;
    QWidget* FormMain;  // the bottom panel carries the form's name
    QLabel* txStatus;
    QWidget* Panel11;
    QPushButton* btnBuild;
    QPushButton* btnExit;

    static const FileDialogRequest dlgOpenInp;
    static const FileDialogRequest dlgOpenVoc;
    static const FileDialogRequest dlgSaveOut;

    std::unique_ptr<TDirDialog> dirDialog;
    GameListEntry* firstGame = nullptr;
    GameListEntry* lastGame = nullptr;
    std::string programDir;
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
    void btnRemoveClick();
    void btnBuildClick();
    void btnExitClick();
    void Label3Click();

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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateButtons();
    // The warnings of the build that just ended, in one box after its
    // message; nothing when there are none.
    void ShowBuildWarnings(const std::vector<std::string>& warnings, bool built);
    // Why the build stopped, in the box its kind calls for.
    void ShowBuildError(const Error& error);
    void Handle(void (TFormMain::*handler)());

    Platform& platform_;
    bool destroyed_ = false;
};

}  // namespace zemra
