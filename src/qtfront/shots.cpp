// zemra-inject-shots OUTDIR: renders the windows of the desktop tool to PNG
// files, without a display, so that their layout can be looked at:
//   main-empty.png         the main window as it starts
//   main-three-games.png   after three games were added through Add Game
//   main-tooltip.png       the same with the tooltip of the second game's row
//   main-building.png      the same while a build adds the second game
//   main-minimum.png       the main window at its minimum size
//   addgame.png            the Add Game dialog right after SetFolder, its
//                          group boxes and the focus mark of the games list
//   addgame-frame-zoom.png the dialog's top left corner four times as large
//   addgame-preset.png     the same after choosing a version 3 known game
//   folder-picker.png      the folder picker on a folder that holds an AGI game
//   folder-picker-home.png the folder picker's first use: at the home folder,
//                          with a folder name too long for the tree's width
// The dialogs are answered here the way a user would answer them.
#include <cstdio>
#include <deque>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <string>
#include <system_error>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QWidget>
#include <unistd.h>

#include "addgame/addgame.h"
#include "files/folders.h"
#include "files/outputfile.h"
#include "mainwindow/formmain.h"
#include "qtfront/folderbrowser.h"
#include "qtfront/qtwindow.h"

namespace fs = std::filesystem;

namespace {

bool SavePixmap(const QPixmap& pixmap, const fs::path& file) {
    if (!pixmap.save(QString::fromStdString(file.string()), "PNG")) {
        std::fprintf(stderr, "zemra-inject-shots: cannot write %s\n", file.string().c_str());
        return false;
    }
    std::printf("%s\n", file.string().c_str());
    return true;
}

bool Save(QWidget& widget, const fs::path& file) {
    widget.show();
    QApplication::processEvents();
    return SavePixmap(widget.grab(), file);
}

// The window with the tooltip that is up drawn over it where it shows.
bool SaveWithToolTip(QWidget& window, const fs::path& file) {
    QPixmap shot = window.grab();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->inherits("QTipLabel") || !widget->isVisible()) continue;
        QPainter painter(&shot);
        painter.drawPixmap(window.mapFromGlobal(widget->pos()), widget->grab());
    }
    return SavePixmap(shot, file);
}

void WriteFile(const fs::path& file, const char* text) {
    const std::string bytes = text;
    zemra::WriteFileReplacing(file.string(), reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool MakeFolder(const fs::path& folder) {
    std::string reason;
    return zemra::MakeFolders(folder.string(), reason);
}

// Opens the folder `name` below the browser's selection, leaving the
// selection where it is.
void OpenChild(zemra::FolderBrowserDialog& dialog, const std::string& name) {
    QTreeWidgetItem* current = dialog.folders->currentItem();
    for (int i = 0; current && i < current->childCount(); ++i)
        if (current->child(i)->text(0) == QString::fromStdString(name)) current->child(i)->setExpanded(true);
}

// Answers the folder browser with the next scripted folder, or shows the
// real browser for its picture, and the Add Game dialog with a known game.
class ShotsPlatform : public zemra::Platform {
public:
    std::deque<std::string> folders;
    std::deque<int> knownGames;
    fs::path pickerShot;       // when set, the next browse is rendered to this file
    std::string expandAtHome;  // a folder of the starting one to open for the picture
    bool saved = true;

    void ShowMessage(const std::string& text) override { Unexpected(text); }
    void ShowMessageTitled(const std::string& text, const std::string&) override { Unexpected(text); }
    void ShowDetailedMessage(const std::string& text, const std::string&) override { Unexpected(text); }
    void ShowError(const std::string& text, const std::string&) override { Unexpected(text); }
    std::optional<std::string> OpenFileDialog(const zemra::FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> SaveFileDialog(const zemra::FileDialogRequest&) override { return std::nullopt; }
    zemra::BrowseResult BrowseForFolder(const zemra::BrowseRequest& request) override {
        zemra::BrowseResult result;
        if (!pickerShot.empty()) {
            zemra::FolderBrowserDialog dialog(request);
            if (!expandAtHome.empty()) {
                dialog.show();
                OpenChild(dialog, expandAtHome);
                expandAtHome.clear();
            }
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
    bool OpenUrl(const std::string&) override { return false; }
    std::string ProgramFolder() override { return "/usr/local/bin"; }
    std::unique_ptr<zemra::Window> NewWindow(const zemra::FormSpec& spec, zemra::Window* owner) override {
        return zemra::NewQtWindow(spec, owner);
    }
    int ShowModal(zemra::Window& dialog) override {
        if (knownGames.empty()) return 0;
        zemra::Control& games = dialog.Find("dropGames");
        games.SelectRow(knownGames.front());
        games.onChange();
        knownGames.pop_front();
        return Press(dialog.Find("btnOK"));
    }
    static int Press(zemra::Control& button) {
        button.onClick();
        return 1;
    }

private:
    // A box here means a picture would not show what its name says.
    void Unexpected(const std::string& text) {
        std::fprintf(stderr, "zemra-inject-shots: unexpected message: %s\n", text.c_str());
        saved = false;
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
    if (!MakeFolder(out)) {
        std::fprintf(stderr, "zemra-inject-shots: cannot create %s\n", out.string().c_str());
        return 1;
    }

    // A small folder tree: a home folder with games in it (the version 3
    // one with its directory file, which the Add Game dialog looks for).
    fs::path scratch = fs::temp_directory_path() / ("zemra-shots-" + std::to_string(::getpid()));
    fs::path home = scratch / "home" / "player";
    fs::path games = home / "games";
    for (const char* name : {"kq1", "mh2", "sq2", "King's Quest 1", "Space Quest 2",
                             "Space Quest 2 (AGI) Enhanced Version - the fan remake with new pictures"})
        MakeFolder(games / name);
    MakeFolder(home / "Documents");
    WriteFile(games / "mh2" / "MH2DIR", "dir");
    WriteFile(games / "King's Quest 1" / "WORDS.TOK", "words");
    qputenv("HOME", QByteArray::fromStdString(home.string()));

    ShotsPlatform platform;
    bool ok = true;
    auto widget = [](zemra::Window& window) -> QWidget& { return *dynamic_cast<zemra::QtWindow&>(window).widget(); };
    {
        zemra::TFormMain form(platform);
        ok = Save(widget(form.window()), out / "main-empty.png") && ok;
    }

    zemra::TFormMain form(platform);
    QWidget& window = widget(form.window());
    auto* list = dynamic_cast<zemra::QtWindow&>(form.window()).widget()->findChild<QListWidget*>("listbox");
    platform.folders = {(games / "kq1").string(), (games / "mh2").string(), (games / "sq2").string()};
    platform.knownGames = {0, 7, 10};  // King's Quest 1, Manhunter 2, Space Quest 2
    for (int i = 0; i < 3; ++i) form.btnAdd->onClick();
    form.tbOutput->SetText("/home/player/sierra.gba");
    form.listbox->SelectRow(1);
    form.listboxChange();
    ok = Save(window, out / "main-three-games.png") && ok;
    QListWidgetItem* second = list ? list->item(1) : nullptr;
    if (second) {
        QRect row = list->visualItemRect(second);
        QPoint at = list->viewport()->mapToGlobal(row.center());
        QToolTip::showText(at, second->toolTip(), list->viewport(), row);
        QApplication::processEvents();
        ok = SaveWithToolTip(window, out / "main-tooltip.png") && ok;
        QToolTip::hideText();
    } else {
        ok = false;
    }
    form.window().SetEnabled(false);
    form.SelectRow(1);
    form.SetStatus("Adding Game: Manhunter 2:San Francisco");
    ok = Save(window, out / "main-building.png") && ok;
    form.SetStatus("");
    form.window().SetEnabled(true);
    {
        zemra::TFormMain small(platform);
        QWidget& smallWindow = widget(small.window());
        smallWindow.resize(smallWindow.minimumSize());
        ok = Save(smallWindow, out / "main-minimum.png") && ok;
    }

    {
        zemra::TFormAddGame dialog(platform, &form.window());
        QWidget& dialogWidget = widget(dialog.window());
        dialog.SetFolder("/home/player/games/Space Quest 2 (AGI) Enhanced Version");
        ok = Save(dialogWidget, out / "addgame.png") && ok;
        // The group boxes' frames and captions, four times as large.
        QPixmap corner = dialogWidget.grab(QRect(0, 0, 160, 100));
        ok = SavePixmap(corner.scaled(corner.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                        out / "addgame-frame-zoom.png") &&
             ok;
        dialog.dropGames->SelectRow(7);
        dialog.dropGamesChange();
        ok = Save(dialogWidget, out / "addgame-preset.png") && ok;
    }

    // The picker on an AGI game folder, then as it first opens: at home.
    zemra::TDirDialog& picker = *form.dirDialog;
    picker.Caption = "Add Game";
    picker.Prompt = "Please select the directory which the game you wish to add is located in.";
    picker.StatusText = 1;
    picker.InitialDir = (games / "King's Quest 1").string();
    platform.pickerShot = out / "folder-picker.png";
    picker.Execute();
    picker.InitialDir.clear();
    platform.pickerShot = out / "folder-picker-home.png";
    platform.expandAtHome = "games";
    picker.Execute();
    ok = platform.saved && ok;
    std::error_code error;
    fs::remove_all(scratch, error);
    return ok ? 0 : 1;
}
