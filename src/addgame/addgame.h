// TFormAddGame: the dialog that describes one game folder before it joins
// the main window's list: a known game's presets, the name, the game ID of
// a version 3 game and the interpreter version, which Auto Detect reads
// from the game's agidata.ovl.
#pragma once

#include <cstdint>
#include <string>

#include <QDialog>

#include "agiread/gamespec.h"
#include "platform/platform.h"

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zemra {

class TFormAddGame : public QDialog {
public:
    TFormAddGame(Platform& platform, QWidget* owner);

    // Controls, as the form names them.
    QGroupBox* GroupBox1;
    QComboBox* dropGames;
    QLabel* Label1;
    QLineEdit* tbPath;
    QGroupBox* GroupBox2;
    QLabel* Label2;
    QLineEdit* tbName;
    QLabel* Label3;
    QLineEdit* tbId;
    QLabel* Label5;
    QLabel* Label4;
    QComboBox* dropVersion;
    QPushButton* btnAutodetect;
    QWidget* Panel5;
    QWidget* Panel11;
    QPushButton* btnCancel;
    QPushButton* btnOK;

    // 1 once OK has closed the dialog; Spec is meaningful only then. Its
    // name is in Windows-1252, as the image holds it.
    std::int32_t Accepted = 0;
    GameSpec Spec;

    // Fills the dialog for a game folder, given without a trailing separator.
    void SetFolder(const std::string& folder);

    void dropGamesChange();
    void dropVersionChange();
    void btnAutodetectClick();
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateIdBox();
    void FillIdFromDirectory(const VersionProfile* profile);
    // What OK refuses, with its message: a name the image cannot hold, and
    // a version 3 profile whose directory file is not in the folder.
    bool CheckEntries();
    std::string FolderPath() const;

    Platform& platform_;
};

}  // namespace zemra
