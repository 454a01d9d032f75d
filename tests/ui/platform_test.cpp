// The platform layer: the program's folder, file dialog filters, docking,
// and the real Qt message boxes, file dialog and folder browser answered
// from inside their own modal loops.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "addgame/addgame.h"
#include "dirdialog/dirdialog.h"
#include "qtfront/docklayout.h"
#include "qtfront/filefilter.h"
#include "qtfront/folderbrowser.h"
#include "platform/programfolder.h"
#include "qtfront/qtplatform.h"
#include "qtfront/qtwindow.h"
#include "support/tempdir.h"
#include "ui/modalanswer.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using uitest::AnswerModal;

// The later message box tests expect the title "test_ui" as well, so renaming the test program
// breaks them along with this one.
TEST(ProgramFolder, RunningProgramIsFoundByItsFile) {
    std::string folder = RunningProgramFolder();
    // Two fs::path values compare by their text, not by the folder they name, so the expected side
    // goes through canonical first. The folder returned must therefore have its symbolic links
    // resolved already.
    EXPECT_EQ(fs::path(folder), fs::canonical(QApplication::applicationDirPath().toStdString()));
    QtPlatform platform;
    EXPECT_EQ(platform.ProgramFolder(), folder);
    EXPECT_EQ(QtPlatform::ApplicationTitle(), "test_ui") << "the program file's name without extension";
}

TEST(FileFilter, WindowsFiltersBecomeQtNameFilters) {
    struct Case {
        std::string windows;
        std::vector<std::string> qt;
    };
    // A Windows filter is a row of description and pattern pairs split by bars.
    // "Images|*.png;*.bmp|All files|*.*" gives two Qt entries, with the semicolon turned into a
    // space. A description that already ends in its pattern does not get it twice, one without a
    // pattern gets "*", and an empty filter gives an empty list rather than one blank entry.
    const std::vector<Case> cases = {
        {"ZEMRA.BIN|zemra.bin", {"ZEMRA.BIN (zemra.bin)"}},
        {"GBA ROM (*.gba)|*.gba", {"GBA ROM (*.gba)"}},
        {"Images|*.png;*.bmp|All files|*.*", {"Images (*.png *.bmp)", "All files (*.*)"}},
        {"Anything", {"Anything (*)"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(QtNameFilters(c.windows), c.qt) << c.windows;
}

TEST(FileFilter, DialogsAreSetUpAsAsked) {
    QFileDialog open;
    // The request holds the filter, the default suffix and the option flags; the last argument
    // chooses between opening (false) and saving (true).
    ConfigureFileDialog(open, {"ZEMRA.BIN|zemra.bin", "", kHideReadOnly | kPathMustExist | kFileMustExist}, false);
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open.nameFilters(), QStringList{"ZEMRA.BIN (zemra.bin)"});
    EXPECT_EQ(open.defaultSuffix(), "");
    EXPECT_EQ(open.windowTitle(), "Open") << "the toolkit's own title";

    QFileDialog save;
    ConfigureFileDialog(save, {"GBA ROM (*.gba)|*.gba", "gba", kOverwritePrompt | kEnableSizing}, true);
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save.fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(save.defaultSuffix(), "gba");
    EXPECT_FALSE(save.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(save.isSizeGripEnabled());
    EXPECT_EQ(save.windowTitle(), "Save As");

    // The same dialog is set up a second time, now without kOverwritePrompt. Qt asks before
    // overwriting by default, so the check above would pass even if the option were never touched;
    // this one shows that a missing flag switches the question off.
    ConfigureFileDialog(save, {"", "", 0}, true);
    EXPECT_TRUE(save.testOption(QFileDialog::DontConfirmOverwrite));
}

TEST(DockLayout, ChildrenDockInTheToolkitsOrder) {
    // The form is on the stack and owns its layout and children through Qt's parent links, so the
    // plain new calls below need no delete.
    QWidget form;
    form.resize(200, 100);
    auto* layout = new DockLayout(&form);
    // The extent is a height for Top and Bottom and a width for Left and Right. The client passes
    // 0 because it takes whatever the others leave.
    auto add = [&](Dock dock, int extent) {
        auto* child = new QWidget(&form);
        layout->addDocked(child, dock, extent);
        return child;
    };
    // Added in a mixed order: the client first, a bottom before the tops.
    QWidget* client = add(Dock::Client, 0);
    QWidget* bottom = add(Dock::Bottom, 10);
    QWidget* top1 = add(Dock::Top, 20);
    QWidget* right = add(Dock::Right, 30);
    QWidget* top2 = add(Dock::Top, 5);
    QWidget* left = add(Dock::Left, 15);
    // This child belongs to the form but is never handed to addDocked, so the layout must leave
    // its geometry alone.
    QWidget* loose = new QWidget(&form);
    loose->setGeometry(7, 7, 7, 7);
    // A layout places its children once the window is shown and its events are handled; the
    // rectangles read before that would not be the docked ones.
    form.show();
    QApplication::processEvents();
    // Tops are stacked first, 20 and then 5 high, and the bottom takes y 90 to 100, all over the
    // full width of 200. That leaves 65 rows from y 25. Left takes 15 columns and right 30, so the
    // client gets 200 - 15 - 30 = 155. The order goes by the kind of docking: top2 was added after
    // right and still spans the whole width.
    EXPECT_EQ(top1->geometry(), QRect(0, 0, 200, 20));
    EXPECT_EQ(top2->geometry(), QRect(0, 20, 200, 5));
    EXPECT_EQ(bottom->geometry(), QRect(0, 90, 200, 10));
    EXPECT_EQ(left->geometry(), QRect(0, 25, 15, 65));
    EXPECT_EQ(right->geometry(), QRect(170, 25, 30, 65));
    EXPECT_EQ(client->geometry(), QRect(15, 25, 155, 65));
    EXPECT_EQ(loose->geometry(), QRect(7, 7, 7, 7)) << "children not docked keep their place";
    // The docked heights add up to 20 + 5 + 10 = 35 and the widths to 15 + 30 = 45, more than 20 x
    // 30 can hold. The client must end at zero size, not a negative one, and the layout must not
    // force a minimum size on the form.
    form.resize(20, 30);
    QApplication::processEvents();
    EXPECT_EQ(form.size(), QSize(20, 30)) << "the form can be smaller than its children";
    EXPECT_EQ(client->size(), QSize(0, 0));
}

TEST(QtMessageBoxes, PlainBoxIsTitledWithTheApplicationsTitle) {
    QtPlatform platform;
    struct Seen {
        QString title, text;
        int buttons = 0;
    } seen;
    // The answer has to be arranged before the call that shows the box, because that call blocks
    // until the box closes. The timer of AnswerModal fires inside the box's own loop, while the
    // locals captured by reference are still alive.
    AnswerModal<QMessageBox>([&](QMessageBox& box) {
        seen = {box.windowTitle(), box.text(), static_cast<int>(box.buttons().size())};
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    });
    platform.ShowMessage("You must add games to embed in the ROM!");
    EXPECT_EQ(seen.title.toStdString(), "test_ui");
    EXPECT_EQ(seen.text.toStdString(), "You must add games to embed in the ROM!");
    EXPECT_EQ(seen.buttons, 1);

    AnswerModal<QMessageBox>([&](QMessageBox& box) {
        seen = {box.windowTitle(), box.text(), static_cast<int>(box.buttons().size())};
        box.accept();
    });
    // The text comes first and the title second, the reverse of how a box is read from top to
    // bottom.
    platform.ShowMessageTitled("Unable to find version", "Version not found!");
    EXPECT_EQ(seen.title.toStdString(), "Version not found!");
    EXPECT_EQ(seen.text.toStdString(), "Unable to find version");
}

TEST(QtMessageBoxes, DetailGoesIntoTheDetailedTextAndTheProgramGoesOn) {
    QtPlatform platform;
    // Each case wraps its call in a function, so that ShowError, which titles its box "Error", and
    // ShowDetailedMessage, which uses the application's title, run through the same checks.
    struct Case {
        const char* label;
        std::function<void()> show;
        QString title, text, detail;
    };
    const std::vector<Case> cases = {
        {"fatal error", [&] { platform.ShowError("Unable to open file", "vol.0: no such file"); }, "Error",
         "Unable to open file", "vol.0: no such file"},
        {"fatal error without detail", [&] { platform.ShowError("Unable to open file", ""); }, "Error",
         "Unable to open file", ""},
        {"driver message", [&] { platform.ShowDetailedMessage("Error adding game: KQ1", "logdir is 0 bytes"); },
         "test_ui", "Error adding game: KQ1", "logdir is 0 bytes"},
    };
    for (const Case& c : cases) {
        // The mark "<unset>" tells an answer that never ran from a box whose detailed text is
        // really empty, which is what the second case expects.
        QString title, text, detail = "<unset>";
        AnswerModal<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            detail = box.detailedText();
            QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        });
        c.show();  // returns: the process is not ended
        EXPECT_EQ(title, c.title) << c.label;
        EXPECT_EQ(text, c.text) << c.label;
        EXPECT_EQ(detail, c.detail) << c.label;
    }
}

TEST(QtUrls, AMissingLocalPageCannotBeOpened) {
    testsupport::TempDir dir;
    QtPlatform platform;
    // The temporary folder exists but no README.md is written into it, so the address is well
    // formed and names a file that is not there.
    EXPECT_FALSE(platform.OpenUrl("file://" + (dir.path() / "README.md").string()));
}

TEST(QtFileDialog, OpenDialogReturnsTheChosenFile) {
    testsupport::TempDir dir;
    // The file has to exist on disk, because the request below asks for kFileMustExist.
    std::string file = dir.write("zemra.bin", {1, 2, 3}).string();
    QtPlatform platform;
    AnswerModal<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.nameFilters(), QStringList{"ZEMRA.BIN (zemra.bin)"});
        dialog.selectFile(QString::fromStdString(file));
        // QFileDialog makes accept protected while QDialog has it public. The cast gets past the
        // access check, and the virtual call still runs QFileDialog's own version, which checks
        // the selected file.
        static_cast<QDialog&>(dialog).accept();  // what its Open button does
    });
    EXPECT_EQ(platform.OpenFileDialog({"ZEMRA.BIN|zemra.bin", "", kFileMustExist}), file);

    // A dismissed dialog gives std::nullopt, which callers can tell from a chosen path.
    AnswerModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(platform.OpenFileDialog({"ZEMRA.BIN|zemra.bin", "", kFileMustExist}), std::nullopt);
}

// The real folder browser driven through the picker.
class QtFolderBrowserTest : public ::testing::Test {
protected:
    // WORDS.TOK alone is enough for the status line to say YES for KQ1, and the folder named empty
    // is the NO case. StatusText = 1 shows that line and also ties the OK button to it.
    void SetUp() override {
        fs::create_directories(dir.path() / "KQ1");
        dir.write("KQ1/WORDS.TOK", {1});
        fs::create_directories(dir.path() / "empty");
        picker.Caption = "Add Game";
        picker.Prompt = "Please select the directory which the game you wish to add is located in.";
        picker.StatusText = 1;
    }
    std::string game() const { return (dir.path() / "KQ1").string(); }
    std::string empty() const { return (dir.path() / "empty").string(); }

    testsupport::TempDir dir;
    QtPlatform platform;
    // The picker is built from the platform, so it must stay declared after it: members are
    // constructed in this order and destroyed in reverse.
    TDirDialog picker{platform};
};

TEST_F(QtFolderBrowserTest, StatusLineAndOkFollowTheSelection) {
    picker.InitialDir = game();
    struct Seen {
        QString title, prompt, path;
        std::vector<std::pair<QString, bool>> states;
        bool statusShown = false;
    } seen;
    AnswerModal<FolderBrowserDialog>([&](FolderBrowserDialog& browser) {
        seen.title = browser.windowTitle();
        seen.prompt = browser.prompt->text();
        seen.statusShown = browser.status->isVisible();
        seen.path = QString::fromStdString(browser.SelectedPath().value_or("<none>"));
        seen.states.emplace_back(browser.status->text(), browser.okButton->isEnabled());
        browser.SetSelection(empty());  // as a click on the folder does
        seen.states.emplace_back(browser.status->text(), browser.okButton->isEnabled());
        // The game folder is selected again before the click because a disabled button ignores the
        // mouse. With OK off the dialog would stay open until AnswerModal's time limit closed it
        // and reported a failure.
        browser.SetSelection(game());
        seen.states.emplace_back(browser.status->text(), browser.okButton->isEnabled());
        QTest::mouseClick(browser.okButton, Qt::LeftButton);
    });
    EXPECT_TRUE(picker.Execute());
    EXPECT_EQ(seen.title.toStdString(), "Add Game");
    EXPECT_EQ(seen.prompt.toStdString(), picker.Prompt);
    EXPECT_TRUE(seen.statusShown);
    EXPECT_EQ(seen.path.toStdString(), game()) << "the starting folder is selected";
    using State = std::pair<QString, bool>;
    EXPECT_EQ(seen.states, (std::vector<State>{{"AGI Game exists: YES", true},
                                               {"AGI Game exists: NO", false},
                                               {"AGI Game exists: YES", true}}));
    EXPECT_EQ(picker.Directory, game());
}

TEST_F(QtFolderBrowserTest, ClickingAFolderInTheTreeReportsOnIt) {
    picker.InitialDir = dir.path().string();
    QString status;
    bool ok = true;
    AnswerModal<FolderBrowserDialog>([&](FolderBrowserDialog& browser) {
        QTreeWidgetItem* current = browser.folders->currentItem();
        // A row has a rectangle in the view only while its parent is expanded, so this must come
        // before visualItemRect.
        current->setExpanded(true);
        QTreeWidgetItem* kq1 = nullptr;
        for (int i = 0; i < current->childCount(); ++i)
            if (current->child(i)->text(0) == "KQ1") kq1 = current->child(i);
        // Without the row there is nothing to click. The dialog is closed at once, and status
        // stays empty, so the check after Execute fails instead of the test waiting.
        if (!kq1) return browser.reject();
        QRect row = browser.folders->visualItemRect(kq1);
        // The click goes to the viewport, since item views take their mouse events there and
        // visualItemRect gives its coordinates.
        QTest::mouseClick(browser.folders->viewport(), Qt::LeftButton, {}, row.center());
        status = browser.status->text();
        ok = browser.okButton->isEnabled();
        browser.reject();
    });
    EXPECT_FALSE(picker.Execute());
    EXPECT_EQ(status.toStdString(), "AGI Game exists: YES");
    EXPECT_TRUE(ok);
    EXPECT_EQ(picker.Directory, picker.InitialDir) << "a cancelled browse leaves the starting folder";
}

// HOME pointed at a folder of the test's own while it runs.
class HomeFolder {
public:
    // The old value is saved before the body overwrites it, and the destructor puts it back even
    // when a test leaves early. The variable belongs to the whole process, so the change is seen
    // by everything that runs in the meantime.
    explicit HomeFolder(const fs::path& home) : saved_(qgetenv("HOME")) {
        qputenv("HOME", QByteArray::fromStdString(home.string()));
    }
    ~HomeFolder() { qputenv("HOME", saved_); }

private:
    QByteArray saved_;
};

TEST_F(QtFolderBrowserTest, FirstUseStartsAtHomeWithTheRootBesideItAndOkOff) {
    fs::create_directories(dir.path() / "home" / "games");
    // HOME must be changed before Execute, as the browser looks for its starting folder then. The
    // fixture leaves InitialDir empty, which makes this a first use.
    HomeFolder home(dir.path() / "home");
    bool ok = true, focusMark = false;
    QString path, status;
    std::vector<std::string> starts;
    AnswerModal<FolderBrowserDialog>([&](FolderBrowserDialog& browser) {
        ok = browser.okButton->isEnabled();
        // Qt sets WA_KeyboardFocusChange on a window when the focus moves by keyboard, and styles
        // use it to decide whether to draw the focus mark. Having the focus alone would not show
        // it.
        focusMark = browser.focusWidget() == browser.folders && browser.testAttribute(Qt::WA_KeyboardFocusChange);
        path = QString::fromStdString(browser.SelectedPath().value_or(""));
        status = browser.status->text();
        // The top-level rows keep their full path as bytes under Qt::UserRole. The order matters
        // in the comparison: home first, then the root.
        for (int i = 0; i < browser.folders->topLevelItemCount(); ++i)
            starts.push_back(browser.folders->topLevelItem(i)->data(0, Qt::UserRole).toByteArray().toStdString());
        browser.reject();
    });
    EXPECT_FALSE(picker.Execute());
    EXPECT_EQ(path.toStdString(), (dir.path() / "home").string());
    EXPECT_EQ(starts, (std::vector<std::string>{(dir.path() / "home").string(), "/"}));
    EXPECT_EQ(status.toStdString(), "AGI Game exists: NO") << "the status line reports on the empty InitialDir";
    EXPECT_FALSE(ok);
    EXPECT_TRUE(focusMark) << "the tree has the focus and its mark is drawn from the start";
}

// While the box names no folder nothing is selected and OK is off: OK
// confirms the folder the box names, never the last one typed on the way.
TEST_F(QtFolderBrowserTest, ATypedPathIsSelectedWhenItNamesAFolder) {
    // With HOME at the temporary folder, "~/KQ1" in the steps below means the same folder as
    // game().
    HomeFolder home(dir.path());
    picker.InitialDir = empty();
    struct Step {
        QString typed;
        std::string selected;  // afterwards
        QString status;
        bool ok;
    };
    // The second step types the game's path and one x more, so the box names a real folder just
    // before the last key, and that key must clear the selection. A closing slash is dropped from
    // the selected path, and a relative path selects nothing. The last step must end on the game,
    // or the click on OK would find the button off.
    const std::vector<Step> steps = {
        {QString::fromStdString(game()), game(), "AGI Game exists: YES", true},
        {QString::fromStdString(game() + "x"), "<none>", "AGI Game exists: NO", false},
        {QString::fromStdString(empty() + "/"), empty(), "AGI Game exists: NO", false},
        {"~/KQ1", game(), "AGI Game exists: YES", true},
        {"relative/KQ1", "<none>", "AGI Game exists: NO", false},
        {QString::fromStdString(game() + "/"), game(), "AGI Game exists: YES", true},
    };
    std::vector<std::string> selected;
    std::vector<QString> statuses, texts;
    std::vector<bool> oks;
    AnswerModal<FolderBrowserDialog>([&](FolderBrowserDialog& browser) {
        for (const Step& step : steps) {
            // With the old text selected, the first key replaces it. The keys then arrive one by
            // one, so the browser reacts to every unfinished path on the way.
            browser.pathEdit->selectAll();
            QTest::keyClicks(browser.pathEdit, step.typed);
            selected.push_back(browser.SelectedPath().value_or("<none>"));
            statuses.push_back(browser.status->text());
            texts.push_back(browser.pathEdit->text());
            oks.push_back(browser.okButton->isEnabled());
        }
        QTest::mouseClick(browser.okButton, Qt::LeftButton);
    });
    EXPECT_TRUE(picker.Execute());
    // The loop below indexes all four lists by step. If the dialog never came they are empty, so
    // the test has to stop here.
    ASSERT_EQ(selected.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(selected[i], steps[i].selected) << steps[i].typed.toStdString();
        EXPECT_EQ(statuses[i], steps[i].status) << steps[i].typed.toStdString();
        EXPECT_EQ(oks[i], steps[i].ok) << steps[i].typed.toStdString();
        // Selecting a folder must not rewrite the box: the closing slash of a typed path stays
        // although the selected path has none.
        EXPECT_EQ(texts[i], steps[i].typed) << "the box keeps what was typed";
    }
    EXPECT_EQ(picker.Directory, game());
}

TEST_F(QtFolderBrowserTest, LongNamesScrollSidewaysAndShowTheirPath) {
    // A name of 160 letters is within the usual limit of 255 for one file name, yet wider than the
    // tree's view. Its length also serves to find its row below.
    std::string longName(160, 'L');
    fs::create_directories(dir.path() / longName);
    picker.InitialDir = dir.path().string();
    int columnWidth = 0, viewportWidth = 0, scrollRange = 0;
    QString toolTip;
    AnswerModal<FolderBrowserDialog>([&](FolderBrowserDialog& browser) {
        QTreeWidgetItem* current = browser.folders->currentItem();
        current->setExpanded(true);
        for (int i = 0; i < current->childCount(); ++i)
            if (current->child(i)->text(0).size() == 160) toolTip = current->child(i)->toolTip(0);
        // The tree measures its rows again when its events are handled; without this the widths
        // could be those from before the expansion.
        QApplication::processEvents();
        columnWidth = browser.folders->columnWidth(0);
        viewportWidth = browser.folders->viewport()->width();
        scrollRange = browser.folders->horizontalScrollBar()->maximum();
        browser.reject();
    });
    picker.Execute();
    EXPECT_GT(columnWidth, viewportWidth) << "the column is as wide as the longest name";
    EXPECT_GT(scrollRange, 0);
    EXPECT_EQ(toolTip.toStdString(), (dir.path() / longName).string());
}

TEST_F(QtFolderBrowserTest, EnterPressesTheFocusedButtonAndNoOther) {
    picker.InitialDir = game();
    // Both flags start as the opposite of what is expected, so an answer that never ran cannot
    // pass the checks.
    bool openAfterEnterInTree = false, okIsDefault = true;
    AnswerModal<FolderBrowserDialog>([&](FolderBrowserDialog& browser) {
        // In a dialog Enter can press the default button or one with autoDefault, which Qt turns
        // on for push buttons there. Both have to be off for OK.
        okIsDefault = browser.okButton->isDefault() || browser.okButton->autoDefault();
        QTest::keyClick(browser.folders, Qt::Key_Return);
        QTest::keyClick(browser.pathEdit, Qt::Key_Return);
        openAfterEnterInTree = browser.isVisible();
        browser.cancelButton->setFocus();
        QTest::keyClick(browser.cancelButton, Qt::Key_Return);
    });
    EXPECT_FALSE(picker.Execute()) << "Enter on the focused Cancel cancels";
    EXPECT_TRUE(openAfterEnterInTree) << "Enter in the tree or the path box confirms nothing";
    EXPECT_FALSE(okIsDefault);
}

TEST_F(QtFolderBrowserTest, WithoutStatusTextAnyFolderCanBeConfirmed) {
    // With the status line off, the game check no longer holds OK back: the empty folder, refused
    // in the tests above, can be confirmed.
    picker.StatusText = 0;
    picker.InitialDir = empty();
    bool statusShown = true, ok = false;
    AnswerModal<FolderBrowserDialog>([&](FolderBrowserDialog& browser) {
        statusShown = browser.status->isVisible();
        ok = browser.okButton->isEnabled();
        browser.accept();
    });
    EXPECT_TRUE(picker.Execute());
    EXPECT_FALSE(statusShown);
    EXPECT_TRUE(ok);
    EXPECT_EQ(picker.Directory, empty());
}

TEST(QtModal, AddGameDialogAnsweredInItsOwnLoop) {
    testsupport::TempDir gr;
    gr.write("GRDIR", {0});  // OK looks for the directory file of a version 3 game
    QtPlatform platform;
    TFormAddGame dialog(platform, nullptr);
    dialog.SetFolder(gr.path().string());
    AnswerModal<FormWidget>([](FormWidget& form) {
        auto* games = form.findChild<QComboBox*>("dropGames");
        games->setCurrentIndex(11);
        // Qt emits activated when a user picks a row, not when code sets the index, so the signal
        // is sent by hand for the dialog to fill in the game.
        emit games->activated(11);
        QTest::mouseClick(form.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    EXPECT_EQ(platform.ShowModal(dialog.window()), 1);
    EXPECT_EQ(dialog.Accepted, 1);
    EXPECT_EQ(dialog.Spec.name, "Gold Rush!");
    EXPECT_EQ(dialog.Spec.gameId, "GR");
    // SetFolder was given the path without a closing slash; the finished entry carries one.
    EXPECT_EQ(dialog.Spec.folder, gr.path().string() + "/");
}

}  // namespace
}  // namespace zemra
