// zemra-inject-shots OUTDIR: renders the windows of the desktop tool to PNG
// files, without a display, so that their layout can be looked at:
//   main-empty.png         the main window as it starts
//   main-three-games.png   after three games were added through Add Game
//   main-building.png      the same while a build adds the second game
//   addgame.png            the Add Game dialog right after SetFolder
//   addgame-preset.png     the same after choosing a version 3 known game
//   folder-picker.png      the folder picker on a folder that holds an AGI game
// The dialogs are answered here the way a user would answer them.
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <unistd.h>

#include "addgame/addgame.h"
#include "main/formmain.h"
#include "platform/folderbrowser.h"

namespace fs = std::filesystem;

namespace {

bool Save(QWidget& widget, const fs::path& file) {
    widget.show();
    QApplication::processEvents();
    if (!widget.grab().save(QString::fromStdString(file.string()), "PNG")) {
        std::fprintf(stderr, "zemra-inject-shots: cannot write %s\n", file.string().c_str());
        return false;
    }
    std::printf("%s\n", file.string().c_str());
    return true;
}

// Answers the folder browser with the next scripted folder, or shows the
// real browser for its picture, and the Add Game dialog with a known game.
class ShotsPlatform : public zemra::Platform {
public:
    std::deque<std::string> folders;
    std::deque<int> knownGames;
    fs::path pickerShot;  // when set, the next browse is rendered to this file
    bool saved = true;

    void ShowMessage(const std::string&) override {}
    void ShowMessageTitled(const std::string&, const std::string&) override {}
    void EndWithFatalError(const std::string& text) override {
        std::fprintf(stderr, "zemra-inject-shots: %s\n", text.c_str());
        std::exit(1);
    }
    std::optional<std::string> OpenFileDialog(const zemra::FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> SaveFileDialog(const zemra::FileDialogRequest&) override { return std::nullopt; }
    zemra::BrowseResult BrowseForFolder(const zemra::BrowseRequest& request) override {
        zemra::BrowseResult result;
        if (!pickerShot.empty()) {
            zemra::FolderBrowserDialog dialog(request);
            saved = Save(dialog, pickerShot) && saved;
            pickerShot.clear();
            return result;
        }
        if (folders.empty()) return result;
        result.confirmed = true;
        result.path = folders.front();
        folders.pop_front();
        return result;
    }
    void OpenUrl(const std::string&) override {}
    std::string ProgramFolder() override { return "/usr/local/bin"; }
    int ShowModal(QDialog& dialog) override {
        auto* addGame = dynamic_cast<zemra::TFormAddGame*>(&dialog);
        if (!addGame || knownGames.empty()) return QDialog::Rejected;
        addGame->dropGames->setCurrentIndex(knownGames.front());
        emit addGame->dropGames->activated(knownGames.front());
        knownGames.pop_front();
        addGame->btnOK->click();
        return QDialog::Accepted;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zemra-inject-shots OUTDIR\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    fs::path out = argv[1];
    std::error_code error;
    fs::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "zemra-inject-shots: cannot create %s\n", out.string().c_str());
        return 1;
    }

    ShotsPlatform platform;
    bool ok = true;
    {
        zemra::TFormMain window(platform);
        ok = Save(window, out / "main-empty.png") && ok;
    }

    zemra::TFormMain window(platform);
    platform.folders = {"/home/player/games/kq1", "/home/player/games/mh2", "/home/player/games/sq2"};
    platform.knownGames = {0, 7, 10};  // King's Quest 1, Manhunter 2, Space Quest 2
    for (int i = 0; i < 3; ++i) window.btnAdd->click();
    window.tbOutput->setText(QStringLiteral("/home/player/sierra.gba"));
    window.listbox->setCurrentRow(1);
    ok = Save(window, out / "main-three-games.png") && ok;
    window.setEnabled(false);
    window.SelectRow(1);
    window.SetStatus("Adding Game: Manhunter 2:San Francisco");
    ok = Save(window, out / "main-building.png") && ok;
    window.SetStatus("");
    window.setEnabled(true);

    {
        zemra::TFormAddGame dialog(platform, &window);
        dialog.SetFolder("/home/player/games/Space Quest 2 (AGI) Enhanced Version");
        ok = Save(dialog, out / "addgame.png") && ok;
        dialog.dropGames->setCurrentIndex(7);
        emit dialog.dropGames->activated(7);
        ok = Save(dialog, out / "addgame-preset.png") && ok;
    }

    // A small folder tree with one AGI game in it, selected as the picker's
    // starting folder.
    fs::path scratch = fs::temp_directory_path() / ("zemra-shots-" + std::to_string(::getpid()));
    fs::path game = scratch / "games" / "King's Quest 1";
    fs::create_directories(game, error);
    fs::create_directories(scratch / "games" / "Space Quest 2", error);
    std::ofstream(game / "WORDS.TOK") << "words";
    zemra::TDirDialog& picker = *window.dirDialog;
    picker.Caption = "Add Game";
    picker.Prompt = "Please select the directory which the game you wish to add is located in.";
    picker.StatusText = 1;
    picker.InitialDir = game.string();
    platform.pickerShot = out / "folder-picker.png";
    picker.Execute();
    ok = platform.saved && ok;
    fs::remove_all(scratch, error);
    return ok ? 0 : 1;
}
