// The main window: its layout, the enabling rule, Add Game and Remove Game
// with the linked list and the list box in step, the browse buttons, and
// Build ROM on fixture games.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOption>
#include <QTest>

#include "addgame/addgame.h"
#include "agiread/error.h"
#include "gamewriter/gamewriter.h"
#include "main/formmain.h"
#include "rombuild/romtestsupport.h"
#include "support/smallgame.h"
#include "support/tempdir.h"
#include "ui/scriptedplatform.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using gamewriter::LogicBuilder;
using uitest::Boxes;
using uitest::Message;
using uitest::ScriptedPlatform;
using Bytes = std::vector<std::uint8_t>;

const std::string kApp = ScriptedPlatform::kAppTitle;

void Choose(QComboBox* list, int row) {
    list->setCurrentIndex(row);
    emit list->activated(row);
}

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// The window with a hook where the driver sets the status line, so that a
// test can do there what a stage of the build would do: warn, give a
// message with detail, fail.
class HookedWindow : public TFormMain {
public:
    using TFormMain::TFormMain;
    std::function<void(const std::string&)> onStatus;
    void SetStatus(const std::string& text) override {
        TFormMain::SetStatus(text);
        if (onStatus) onStatus(text);
    }
};

// What the style sees when it draws `widget`: whether it has the focus and
// whether the focus mark is to be drawn.
bool DrawsFocusMark(QWidget* widget) {
    QStyleOption option;
    option.initFrom(widget);
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto hooked = std::make_unique<HookedWindow>(platform);
        hook = hooked.get();
        window = std::move(hooked);
        window->show();
        QApplication::processEvents();
    }

    // Add Game as the user does it: the picker confirms `folder`, the dialog
    // gets the name (and version row and ID) and OK.
    void AddGame(const std::string& folder, const std::string& name, int versionRow = 1, const std::string& id = "") {
        platform.browseScripts.push_back(uitest::ChooseFolder(folder));
        platform.modalScripts.push_back([=](QDialog& dialog) {
            auto& form = dynamic_cast<TFormAddGame&>(dialog);
            EXPECT_EQ(form.tbPath->text().toStdString(), folder);
            Choose(form.dropVersion, versionRow);
            form.tbName->setText(QString::fromStdString(name));
            form.tbId->setText(QString::fromStdString(id));
            Click(form.btnOK);
        });
        Click(window->btnAdd);
    }

    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < window->listbox->count(); ++i) rows.push_back(window->listbox->item(i)->text().toStdString());
        return rows;
    }

    // The names along the list, checking both directions of every link.
    std::vector<std::string> Linked() const {
        std::vector<std::string> names;
        const GameListEntry* previous = nullptr;
        for (const GameListEntry* entry = window->firstGame; entry; entry = entry->next) {
            EXPECT_EQ(entry->prev, previous) << entry->spec.name;
            names.push_back(entry->spec.name);
            previous = entry;
        }
        EXPECT_EQ(window->lastGame, previous);
        return names;
    }

    int SelectedRow() const {
        QList<QListWidgetItem*> selected = window->listbox->selectedItems();
        return selected.isEmpty() ? -1 : window->listbox->row(selected.first());
    }

    bool BuildEnabled() const { return window->btnBuild->isEnabled(); }
    bool RemoveEnabled() const { return window->btnRemove->isEnabled(); }

    ScriptedPlatform platform;
    std::unique_ptr<TFormMain> window;
    HookedWindow* hook = nullptr;
};

TEST_F(MainWindowTest, StartUp) {
    EXPECT_EQ(window->windowTitle().toStdString(), "ZEMRA Injection Utility");
    EXPECT_EQ(window->Label1->text().toStdString(), "ZEMRA Injection Utility 1.2");
    EXPECT_EQ(window->programDir, "/opt/zemra");
    EXPECT_EQ(window->tbInput->text().toStdString(), "/opt/zemra/zemra.bin");
    EXPECT_EQ(window->tbVocab->text().toStdString(), "/opt/zemra/vocab.bin");
    EXPECT_EQ(window->tbOutput->text().toStdString(), "");
    EXPECT_FALSE(BuildEnabled());
    EXPECT_FALSE(RemoveEnabled());
    EXPECT_EQ(window->txStatus->text().toStdString(), "");
    EXPECT_EQ(window->firstGame, nullptr);
    EXPECT_EQ(window->lastGame, nullptr);
    EXPECT_EQ(window->focusWidget(), window->tbOutput) << "showing the window focuses the output name";
    EXPECT_EQ(window->dirDialog->InitialDir, "");
}

TEST_F(MainWindowTest, LayoutFollowsTheDocking) {
    EXPECT_EQ(window->size(), QSize(536, 344));
    struct Case {
        QWidget* widget;
        QRect rect;  // in window coordinates
    };
    const std::vector<Case> cases = {
        {window->Label1, {0, 0, 536, 18}},         {window->Label2, {0, 18, 536, 16}},
        {window->Label3, {0, 34, 536, 13}},        {window->Panel1, {0, 47, 536, 4}},
        {window->Panel6, {0, 51, 536, 21}},        {window->Panel7, {0, 72, 536, 21}},
        {window->Panel3, {0, 93, 536, 4}},         {window->Panel4, {0, 97, 536, 21}},
        {window->Panel9, {0, 118, 536, 4}},        {window->Panel8, {0, 122, 536, 22}},
        {window->listbox, {0, 144, 536, 175}},     {window->FormMain, {0, 319, 536, 25}},
        {window->Label6, {0, 51, 153, 21}},        {window->tbInput, {152, 51, 312, 21}},
        {window->btnBrowseInp, {464, 51, 72, 21}}, {window->btnBrowseVoc, {464, 72, 72, 21}},
        {window->btnBrowseOut, {464, 97, 72, 21}}, {window->Label7, {0, 122, 150, 22}},
        {window->btnRemove, {345, 122, 97, 23}},   {window->btnAdd, {442, 122, 94, 23}},
        {window->txStatus, {0, 319, 342, 25}},     {window->btnBuild, {342, 319, 121, 25}},
        {window->btnExit, {464, 319, 72, 25}},
    };
    for (const Case& c : cases) {
        QRect actual(c.widget->mapTo(window.get(), QPoint(0, 0)), c.widget->size());
        EXPECT_EQ(actual, c.rect) << c.widget->objectName().toStdString();
    }
    EXPECT_EQ(window->Panel1->palette().color(QPalette::Window), QColor(240, 248, 255));
    EXPECT_EQ(window->Panel8->palette().color(QPalette::Window), QColor(70, 130, 180));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(window->Label7->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(MainWindowTest, FontsAndTheLink) {
    QString family = window->font().family();
    EXPECT_TRUE(family == "Verdana" || family == "DejaVu Sans") << family.toStdString();
    EXPECT_EQ(window->font().pixelSize(), 11);
    EXPECT_EQ(window->Label1->font().pixelSize(), 16);
    EXPECT_TRUE(window->Label1->font().bold());
    EXPECT_EQ(window->Label2->font().pixelSize(), 13);
    EXPECT_TRUE(window->Label6->font().bold());
    EXPECT_TRUE(window->btnBuild->font().bold());
    EXPECT_EQ(window->btnBuild->font().pixelSize(), 16);
    EXPECT_FALSE(window->btnExit->font().bold());
    EXPECT_TRUE(window->Label3->font().underline());
    EXPECT_EQ(window->Label3->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(window->Label3->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(window->Label3->text().toStdString(), kWebAddress);
    EXPECT_EQ(window->Label2->text().toStdString(), kCreditLine);
}

TEST_F(MainWindowTest, TheLinkOpensTheWebAddress) {
    Click(window->Label3);
    EXPECT_EQ(platform.urls, std::vector<std::string>{kWebAddress});
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MainWindowTest, TheLinkOpensTheReadmeFoundFromTheProgramsFolder) {
    struct Case {
        const char* label;
        std::vector<std::string> readmes;  // relative to the temp folder
        std::string programFolder;         // relative to it
        std::string page;                  // relative to it; empty for the installed address
    };
    const std::vector<Case> cases = {
        {"installed", {"share/doc/zemra/README.md", "bin/README.md"}, "bin", "share/doc/zemra/README.md"},
        {"build tree", {"build/README.md"}, "build", "build/README.md"},
        {"neither", {}, "bin", ""},
    };
    for (const Case& c : cases) {
        testsupport::TempDir tree;
        for (const std::string& readme : c.readmes) {
            fs::create_directories((tree.path() / readme).parent_path());
            tree.write(readme, {'#'});
        }
        fs::create_directories(tree.path() / c.programFolder);
        ScriptedPlatform local;
        local.programFolder = (tree.path() / c.programFolder).string();
        TFormMain form(local);
        std::string page = c.page.empty() ? std::string(kWebAddress) : "file://" + (tree.path() / c.page).string();
        EXPECT_EQ(form.webAddress, page) << c.label;
        EXPECT_EQ(form.Label3->text().toStdString(), page) << c.label;
        form.show();
        Click(form.Label3);
        EXPECT_EQ(local.urls, std::vector<std::string>{page}) << c.label;
    }
}

TEST_F(MainWindowTest, WhenNothingOpensTheLinkAMessageGivesTheAddress) {
    platform.urlOpens = false;
    Click(window->Label3);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "Could not open the page. Its address is:\n" + window->webAddress}}));
}

TEST_F(MainWindowTest, EachGameRowTellsItsFolderVersionAndIdAsATooltip) {
    testsupport::TempDir games;
    fs::create_directories(games.path() / "gr");
    games.write("gr/GRDIR", {0});
    AddGame("/games/kq1", "Same Name");
    AddGame((games.path() / "gr").string(), "Same Name", 4, "GR");
    ASSERT_EQ(window->listbox->count(), 2);
    EXPECT_EQ(window->listbox->item(0)->toolTip().toStdString(),
              "Folder: /games/kq1/\nVersion: Common version 2\nID: none");
    EXPECT_EQ(window->listbox->item(1)->toolTip().toStdString(),
              "Folder: " + (games.path() / "gr").string() + "/\nVersion: Common version 3\nID: GR");
}

TEST_F(MainWindowTest, AtItsMinimumSizeNoControlCoversAnother) {
    // The pairs of controls that overlap, in window coordinates.
    auto overlaps = [this] {
        std::vector<std::string> pairs;
        const TFormMain& w = *window;
        const std::vector<QWidget*> controls = {
            w.Label1, w.Label2,    w.Label3,  w.Panel1,       w.Label6,    w.tbInput,  w.btnBrowseInp, w.Label5,
            w.tbVocab, w.btnBrowseVoc, w.Panel3, w.Label4,    w.tbOutput,  w.btnBrowseOut, w.Panel9,   w.Label7,
            w.btnRemove, w.btnAdd, w.listbox, w.txStatus,     w.btnBuild,  w.btnExit};
        for (std::size_t i = 0; i < controls.size(); ++i) {
            QRect a(controls[i]->mapTo(window.get(), QPoint(0, 0)), controls[i]->size());
            EXPECT_TRUE(window->rect().contains(a) || a.isEmpty()) << controls[i]->objectName().toStdString();
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                QRect b(controls[j]->mapTo(window.get(), QPoint(0, 0)), controls[j]->size());
                if (a.intersects(b))
                    pairs.push_back(controls[i]->objectName().toStdString() + "/" +
                                    controls[j]->objectName().toStdString());
            }
        }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    };
    const std::vector<std::string> designed = overlaps();
    // The form's own: the labels reach 1 px under their edit boxes, and the
    // 23 px buttons of the 22 px heading 1 px over the list (their panel
    // cuts them there).
    EXPECT_EQ(designed, (std::vector<std::string>{"Label4/tbOutput", "Label5/tbVocab", "Label6/tbInput",
                                                  "btnAdd/listbox", "btnRemove/listbox"}));
    window->resize(100, 100);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), window->minimumSize()) << "the window gets no smaller";
    EXPECT_EQ(overlaps(), designed);
    EXPECT_GE(window->listbox->height(), 4 * 13) << "four rows of the list still show";
    EXPECT_GT(window->tbOutput->width(), 0);
}

TEST_F(MainWindowTest, EnterPressesTheFocusedButtonAndNoOther) {
    window->tbOutput->setText("out.gba");
    QTest::keyClick(window->tbOutput, Qt::Key_Return);
    EXPECT_TRUE(platform.messages.empty()) << "Enter in an edit box presses no button";
    platform.browseScripts.push_back(uitest::CancelBrowser());
    window->btnAdd->setFocus();
    QTest::keyClick(window->btnAdd, Qt::Key_Return);
    EXPECT_EQ(platform.browserRequests.size(), 1u) << "Enter on Add Game opens the picker";
    window->btnBuild->setEnabled(true);
    window->btnBuild->setFocus();
    QTest::keyClick(window->btnBuild, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "You must add games to embed in the ROM!"}}))
        << "the keypad's Enter too";
    for (QPushButton* button : window->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->objectName().toStdString();
}

TEST_F(MainWindowTest, TheFocusedControlShowsItsMarkWhenTheWindowOpens) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), window->tbOutput);
    EXPECT_TRUE(DrawsFocusMark(window->tbOutput));
}

TEST_F(MainWindowTest, FocusOrder) {
    std::vector<QWidget*> expected = {window->tbInput,  window->btnBrowseInp, window->tbVocab, window->btnBrowseVoc,
                                      window->tbOutput, window->btnBrowseOut, window->listbox, window->btnAdd,
                                      window->btnRemove, window->btnExit,     window->btnBuild};
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        QWidget* next = expected[i]->nextInFocusChain();
        while (next && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
        EXPECT_EQ(next, expected[i + 1]) << expected[i]->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, ResizingKeepsEachEditBoxEndingWhereItsButtonBegins) {
    for (int width : {536, 800, 400, window->minimumWidth()}) {
        window->resize(width, 344);
        QApplication::processEvents();
        ASSERT_EQ(window->width(), width);
        const std::pair<QLineEdit*, QPushButton*> rows[] = {{window->tbInput, window->btnBrowseInp},
                                                            {window->tbVocab, window->btnBrowseVoc},
                                                            {window->tbOutput, window->btnBrowseOut}};
        for (const auto& [edit, button] : rows) {
            int editEnd = edit->mapTo(window.get(), QPoint(edit->width(), 0)).x();
            int buttonStart = button->mapTo(window.get(), QPoint(0, 0)).x();
            EXPECT_EQ(editEnd, buttonStart) << edit->objectName().toStdString() << " at width " << width;
            EXPECT_EQ(edit->x(), 152);
            EXPECT_EQ(edit->height(), 21);
        }
    }
}

TEST_F(MainWindowTest, OutputNameAloneDoesNotEnableBuild) {
    window->tbOutput->setFocus();
    QTest::keyClicks(window->tbOutput, "out.gba");
    EXPECT_FALSE(BuildEnabled());
    EXPECT_FALSE(RemoveEnabled());
    AddGame("/games/kq1", "King's Quest 1");
    EXPECT_TRUE(BuildEnabled());
    EXPECT_TRUE(RemoveEnabled());
    window->tbOutput->clear();
    EXPECT_FALSE(BuildEnabled());
    EXPECT_TRUE(RemoveEnabled());
    window->tbInput->clear();
    window->tbVocab->clear();
    QTest::keyClicks(window->tbOutput, "o");
    EXPECT_TRUE(BuildEnabled()) << "the input and vocabulary names take no part in the rule";
}

TEST_F(MainWindowTest, AddGameAppendsTheDialogsSpec) {
    testsupport::TempDir games;
    fs::create_directories(games.path() / "mh2");
    games.write("mh2/MH2DIR", {0});
    const std::string mh2 = (games.path() / "mh2").string();
    AddGame(mh2, "Manhunter 2", 4, "MH2");
    ASSERT_NE(window->firstGame, nullptr);
    const GameSpec& spec = window->firstGame->spec;
    EXPECT_EQ(spec.profile, &versionProfiles[4]);
    EXPECT_EQ(spec.gameId, "MH2");
    EXPECT_EQ(spec.name, "Manhunter 2");
    EXPECT_EQ(spec.folder, mh2 + "/");
    EXPECT_EQ(Rows(), std::vector<std::string>{"Manhunter 2"});
    EXPECT_EQ(platform.modalShown, std::vector<std::string>{"FormAddGame"});
    const BrowseRequest& request = platform.browserRequests.at(0);
    EXPECT_EQ(request.title, "Please select the directory which the game you wish to add is located in.");
    EXPECT_EQ(request.flags, BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);
    EXPECT_EQ(platform.lastBrowser->title, "Add Game");
    EXPECT_EQ(window->dirDialog->InitialDir, mh2);

    AddGame(mh2, "Manhunter 2");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Manhunter 2", "Manhunter 2"})) << "the same game can be added twice";
    EXPECT_EQ(Linked(), Rows());
    EXPECT_EQ(window->lastGame->row, 1);
    EXPECT_EQ(platform.lastBrowser->calls.front(), "select " + mh2) << "the picker starts at the last folder";
}

TEST_F(MainWindowTest, CancellingThePickerOrTheDialogLeavesTheList) {
    AddGame("/games/kq1", "King's Quest 1");
    platform.browseScripts.push_back(uitest::CancelBrowser());
    Click(window->btnAdd);
    EXPECT_EQ(Rows(), std::vector<std::string>{"King's Quest 1"});
    EXPECT_EQ(platform.modalShown.size(), 1u) << "no dialog after a cancelled picker";
    EXPECT_EQ(window->dirDialog->InitialDir, "/games/kq1");

    platform.browseScripts.push_back(uitest::ChooseFolder("/games/sq2"));
    platform.modalScripts.push_back([](QDialog& dialog) { Click(dynamic_cast<TFormAddGame&>(dialog).btnCancel); });
    Click(window->btnAdd);
    EXPECT_EQ(Rows(), std::vector<std::string>{"King's Quest 1"});
    EXPECT_EQ(Linked(), Rows());
    EXPECT_EQ(window->dirDialog->InitialDir, "/games/sq2") << "the chosen folder is remembered anyway";
    EXPECT_TRUE(platform.messages.empty());

    platform.browseScripts.push_back(uitest::CancelBrowser());
    Click(window->btnAdd);
    EXPECT_EQ(platform.lastBrowser->calls.front(), "select /games/sq2");
}

TEST_F(MainWindowTest, SixteenGamesAtMost) {
    for (int i = 0; i < kMaxGames; ++i) AddGame("/games/g" + std::to_string(i), "Game " + std::to_string(i));
    EXPECT_EQ(window->listbox->count(), 16);
    Click(window->btnAdd);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "Maximum games added to game list"}}));
    EXPECT_EQ(platform.browserRequests.size(), 16u) << "no picker for the seventeenth";
    EXPECT_EQ(Linked().size(), 16u);
}

TEST_F(MainWindowTest, RemovingTheMiddleGameKeepsTheOthersInOrder) {
    AddGame("/games/a", "A");
    AddGame("/games/b", "B");
    AddGame("/games/c", "C");
    window->listbox->setFocus();
    QRect rowB = window->listbox->visualItemRect(window->listbox->item(1));
    EXPECT_EQ(rowB.height(), 13);
    QTest::mouseClick(window->listbox->viewport(), Qt::LeftButton, {}, rowB.center());
    ASSERT_EQ(SelectedRow(), 1);
    Click(window->btnRemove);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Linked(), Rows());
    EXPECT_EQ(SelectedRow(), -1) << "no row is selected after a removal";
    EXPECT_EQ(window->lastGame->row, 2) << "rows are not renumbered";

    Click(window->btnRemove);  // nothing selected: nothing happens
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "C"}));

    for (int row : {0, 0}) {
        window->listbox->setCurrentRow(row);
        Click(window->btnRemove);
    }
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(window->firstGame, nullptr);
    EXPECT_EQ(window->lastGame, nullptr);
    EXPECT_FALSE(RemoveEnabled());
    EXPECT_FALSE(BuildEnabled());
}

TEST_F(MainWindowTest, ListOperations) {
    AddGame("/games/a", "A");
    AddGame("/games/b", "B");
    AddGame("/games/c", "C");
    EXPECT_EQ(window->FindGame(0)->spec.name, "A");
    EXPECT_EQ(window->FindGame(2)->spec.name, "C");
    EXPECT_EQ(window->FindGame(3), nullptr);
    EXPECT_EQ(window->FindGame(-1), nullptr);
    EXPECT_EQ(window->RemoveGameAt(3), -1);
    EXPECT_EQ(window->RemoveGameAt(2), 0);
    EXPECT_EQ(window->lastGame->spec.name, "B");
    EXPECT_EQ(window->RemoveGameAt(0), 0);
    EXPECT_EQ(window->firstGame->spec.name, "B");
    EXPECT_EQ(window->firstGame, window->lastGame);
    EXPECT_EQ(window->firstGame->prev, nullptr);
    EXPECT_EQ(window->firstGame->next, nullptr);
    window->ClearGames();
    EXPECT_EQ(window->firstGame, nullptr);
    EXPECT_EQ(window->listbox->count(), 2) << "ClearGames deletes one row for each entry it removes";
}

TEST_F(MainWindowTest, BrowseButtons) {
    struct Case {
        QPushButton* button;
        QLineEdit* edit;
        std::string filter;
        std::string extension;
        unsigned options;
        bool save;
    };
    const unsigned openOptions = kHideReadOnly | kPathMustExist | kFileMustExist | kEnableSizing;
    const std::vector<Case> cases = {
        {window->btnBrowseInp, window->tbInput, "ZEMRA.BIN|zemra.bin", "", openOptions, false},
        {window->btnBrowseVoc, window->tbVocab, "VOCAB.BIN|vocab.bin", "", openOptions, false},
        {window->btnBrowseOut, window->tbOutput, "GBA ROM (*.gba)|*.gba", "gba",
         kOverwritePrompt | kHideReadOnly | kPathMustExist | kEnableSizing, true},
    };
    for (const Case& c : cases) {
        std::string name = c.button->objectName().toStdString();
        c.edit->setText("before");
        platform.fileRequests.clear();
        platform.fileAnswers.push_back(std::nullopt);
        Click(c.button);
        EXPECT_EQ(c.edit->text().toStdString(), "before") << name << ": a cancelled dialog keeps the text";
        platform.fileAnswers.push_back("/chosen/file");
        Click(c.button);
        EXPECT_EQ(c.edit->text().toStdString(), "/chosen/file") << name;
        ASSERT_EQ(platform.fileRequests.size(), 2u) << name;
        const auto& request = platform.fileRequests.back();
        EXPECT_EQ(request.request.filter, c.filter) << name;
        EXPECT_EQ(request.request.defaultExtension, c.extension) << name;
        EXPECT_EQ(request.request.options, c.options) << name;
        EXPECT_EQ(request.save, c.save) << name;
    }
    AddGame("/games/a", "A");
    window->tbOutput->clear();
    platform.fileAnswers.push_back("/roms/new.gba");
    Click(window->btnBrowseOut);
    EXPECT_TRUE(BuildEnabled()) << "the chosen output name runs the change handler";
}

TEST_F(MainWindowTest, ExitClosesTheWindow) {
    Click(window->btnExit);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, BuildChecksTheNamesAndTheListFirst) {
    window->btnBuildClick();
    EXPECT_EQ(platform.messages, Boxes({{kApp, "You must specify an input and output file name!"}}));
    window->tbOutput->setText("out.gba");
    platform.messages.clear();
    window->btnBuildClick();
    EXPECT_EQ(platform.messages, Boxes({{kApp, "You must add games to embed in the ROM!"}}));

    AddGame("/games/a", "A");
    window->tbInput->clear();
    platform.messages.clear();
    ASSERT_TRUE(BuildEnabled());
    Click(window->btnBuild);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "You must specify an input and output file name!"}}));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(Rows(), std::vector<std::string>{"A"});
}

// Building from the window on games written by the game writer.
class WindowBuildTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window->tbInput->setText(QString::fromStdString(dir.write("zemra.bin", Bytes(1000, 0x5A)).string()));
        window->tbVocab->setText(
            QString::fromStdString(dir.write("vocab.bin", romtest::VocabularyFile({{"look", 0x0080}})).string()));
        output = (dir.path() / "out.gba").string();
        window->tbOutput->setText(QString::fromStdString(output));
        platform.onMessage = [this](const Message&) {
            enabledAtMessage.push_back(window->isEnabled());
            statusAtMessage.push_back(window->txStatus->text().toStdString());
            selectionAtMessage.push_back(SelectedRow());
        };
    }

    static gamewriter::Game SmallGame(int major) { return testsupport::SmallGame(major); }

    std::string WriteGame(const std::string& folderName, const gamewriter::Game& game) {
        fs::path folder = dir.path() / folderName;
        gamewriter::WriteGameFolder(game, folder);
        return folder.string();
    }

    void AddFixture(const std::string& name, const gamewriter::Game& game) {
        AddGame(WriteGame(name, game), name, game.major == 3 ? 4 : 1, game.gameId);
    }

    // The display names in the output's game table.
    std::vector<std::string> TableNames() const {
        Bytes file = romtest::ReadBytes(output);
        std::vector<std::string> names;
        if (file.size() < 0x20019) return names;
        for (int i = 0; i < file[0x20018]; ++i)
            names.emplace_back(reinterpret_cast<const char*>(&file[0x20020 + 80 * i + 6]));
        return names;
    }

    testsupport::TempDir dir;
    std::string output;
    std::vector<bool> enabledAtMessage;
    std::vector<std::string> statusAtMessage;
    std::vector<int> selectionAtMessage;
};

TEST_F(WindowBuildTest, SuccessClearsTheOutputNameAndTheList) {
    AddFixture("One", SmallGame(2));
    AddFixture("Two", SmallGame(3));
    AddFixture("Three", SmallGame(2));
    std::string input = window->tbInput->text().toStdString(), vocab = window->tbVocab->text().toStdString();
    Click(window->btnBuild);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "ROM Build finished. Enjoy!"}}));
    EXPECT_EQ(enabledAtMessage, std::vector<bool>{false}) << "the window is disabled while the build runs";
    EXPECT_EQ(statusAtMessage, std::vector<std::string>{"Adding Game: Three"});
    EXPECT_EQ(selectionAtMessage, std::vector<int>{2}) << "the driver moved the selection to the last game";
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"One", "Two", "Three"}));

    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->tbOutput->text().toStdString(), "");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(window->firstGame, nullptr);
    EXPECT_EQ(window->lastGame, nullptr);
    EXPECT_FALSE(BuildEnabled());
    EXPECT_FALSE(RemoveEnabled());
    EXPECT_EQ(window->txStatus->text().toStdString(), "");
    EXPECT_EQ(window->tbInput->text().toStdString(), input);
    EXPECT_EQ(window->tbVocab->text().toStdString(), vocab);
}

TEST_F(WindowBuildTest, AfterARemovalTheBuildTakesTheRestFirstToLast) {
    AddFixture("First", SmallGame(2));
    AddFixture("Middle", SmallGame(3));
    AddFixture("Last", SmallGame(3));
    window->listbox->setCurrentRow(1);
    Click(window->btnRemove);
    Click(window->btnBuild);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "ROM Build finished. Enjoy!"}}));
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"First", "Last"}));
}

// What the driver says of a game whose directory files are empty.
const char* const kEmptyGameDetail =
    "the directory files hold no resources (logdir is 0 bytes, picdir is 0 bytes, viewdir is 0 bytes, snddir is 0 bytes)";

TEST_F(WindowBuildTest, FailureKeepsTheListTheNamesAndTheDriversSelection) {
    gamewriter::Game empty = SmallGame(2);
    empty.resources.clear();  // nothing to pack: the game fails as a game
    AddFixture("Good", SmallGame(2));
    AddFixture("Empty", empty);
    AddFixture("Never", SmallGame(2));
    window->listbox->setCurrentRow(2);
    Click(window->btnBuild);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "Error adding game: Empty", kEmptyGameDetail}}));
    EXPECT_EQ(enabledAtMessage, std::vector<bool>{false});
    EXPECT_EQ(statusAtMessage, std::vector<std::string>{"Adding Game: Empty"});

    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Good", "Empty", "Never"}));
    EXPECT_EQ(Linked(), Rows());
    EXPECT_EQ(window->tbOutput->text().toStdString(), output);
    EXPECT_EQ(SelectedRow(), 1) << "the selection stays where the driver left it";
    EXPECT_EQ(window->txStatus->text().toStdString(), "");
    EXPECT_TRUE(BuildEnabled());
    EXPECT_TRUE(RemoveEnabled());
    EXPECT_FALSE(fs::exists(output)) << "a failed build leaves no partial output";

    Click(window->btnBuild);
    EXPECT_EQ(platform.messages.size(), 2u) << "Build ROM works again";
}

TEST_F(WindowBuildTest, DriverMessagesKeepTheList) {
    AddFixture("Good", SmallGame(2));
    window->tbVocab->setText(QString::fromStdString((dir.path() / "missing.bin").string()));
    Click(window->btnBuild);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text.rfind("Error opening vocab definition file!", 0), 0u)
        << platform.messages[0].text;
    EXPECT_EQ(Rows(), std::vector<std::string>{"Good"});
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(WindowBuildTest, AFatalReadErrorShowsItsBoxAndKeepsTheWindowAsAfterAFailedBuild) {
    AddFixture("Good", SmallGame(2));
    AddFixture("Broken", SmallGame(2));
    AddFixture("Never", SmallGame(3));
    fs::remove(dir.path() / "Broken" / "logdir");
    const Message box("Error", "Unable to open file: " + (dir.path() / "Broken").string() + "/logdir, for reading!",
                      "No such file or directory");
    Click(window->btnBuild);
    EXPECT_EQ(platform.messages, std::vector<Message>{box});
    EXPECT_EQ(enabledAtMessage, std::vector<bool>{false});

    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Good", "Broken", "Never"}));
    EXPECT_EQ(Linked(), Rows());
    EXPECT_EQ(window->tbOutput->text().toStdString(), output);
    EXPECT_EQ(SelectedRow(), 1) << "the selection stays on the game that failed";
    EXPECT_EQ(window->txStatus->text().toStdString(), "");
    EXPECT_TRUE(BuildEnabled());
    EXPECT_TRUE(RemoveEnabled());

    // Put right, the same list builds.
    gamewriter::WriteGameFolder(SmallGame(2), dir.path() / "Broken");
    Click(window->btnBuild);
    EXPECT_EQ(platform.messages, (std::vector<Message>{box, {kApp, "ROM Build finished. Enjoy!"}}));
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"Good", "Broken", "Never"}));
}

TEST_F(WindowBuildTest, TheDetailOfAFatalErrorIsTheBoxsDetailedText) {
    AddFixture("Good", SmallGame(2));
    hook->onStatus = [](const std::string&) { throw Error(ErrorKind::DamagedGame, "lzw: error in code expansion.", "view 3 in vol.1"); };
    Click(window->btnBuild);
    EXPECT_EQ(platform.messages, Boxes({{"Error", "lzw: error in code expansion.", "view 3 in vol.1"}}));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(Rows(), std::vector<std::string>{"Good"});
}

TEST_F(WindowBuildTest, DriverMessagesWithDetailKeepTheirTextAndUnfoldTheDetail) {
    AddFixture("Good", SmallGame(2));
    BuildResult result;
    result.error = Error(ErrorKind::GameNotAdded, "Error adding game: J\xF5ulumaa", "vol.0 is missing");
    window->ShowBuildResult(result);
    ASSERT_FALSE(platform.messages.empty());
    EXPECT_EQ(platform.messages[0], Message(kApp, "Error adding game: J\u00F5ulumaa", "vol.0 is missing"))
        << "the name, held in Windows-1252, is shown readable";
}

TEST_F(WindowBuildTest, WarningsFollowTheSuccessMessageInOneMoreBox) {
    struct Case {
        const char* label;
        std::vector<std::string> warnings;
        std::vector<Message> boxes;
    };
    std::vector<std::string> many;
    std::string manyText = "The ROM was built with these warnings:", manyDetail;
    for (int i = 1; i <= 12; ++i) {
        many.push_back("warning " + std::to_string(i));
        if (i <= 10) manyText += "\nwarning " + std::to_string(i);
        manyDetail += (i > 1 ? "\n" : "") + many.back();
    }
    manyText += "\n(2 more: all of them are in the details)";
    const Message finished(kApp, "ROM Build finished. Enjoy!");
    const std::vector<Case> cases = {
        {"none", {}, {finished}},
        {"two", {"vol.1 is missing: 3 views dropped", "logic 0 is absent"},
         {finished,
          {kApp, "The ROM was built with these warnings:\nvol.1 is missing: 3 views dropped\nlogic 0 is absent"}}},
        {"twelve", many, {finished, {kApp, manyText, manyDetail}}},
    };
    for (const Case& c : cases) {
        platform.messages.clear();
        BuildResult result;
        result.warnings = c.warnings;
        window->ShowBuildResult(result);
        EXPECT_EQ(platform.messages, c.boxes) << c.label;
    }
}

TEST_F(WindowBuildTest, WarningsOfAFailedBuildFollowItsErrorAndGoWithIt) {
    gamewriter::Game empty = SmallGame(2);
    empty.resources.clear();
    gamewriter::Game withoutLogic0 = SmallGame(2);
    withoutLogic0.resources.erase(withoutLogic0.resources.begin());
    AddFixture("Good", withoutLogic0);
    AddFixture("Empty", empty);
    Click(window->btnBuild);
    EXPECT_EQ(platform.messages,
              Boxes({{kApp, "Error adding game: Empty", kEmptyGameDetail},
                     {kApp, "Before it stopped, the build warned:\nGood: the game has no logic 0, so it cannot start"}}));
    WriteGame("Good", SmallGame(2));
    platform.messages.clear();
    Click(window->btnBuild);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "Error adding game: Empty", kEmptyGameDetail}})) << "each build starts without warnings";
}

TEST_F(WindowBuildTest, NamesAreHeldInWindows1252AndShownReadable) {
    std::string folder = WriteGame("estonian", SmallGame(2));
    std::vector<std::string> shownStatus;
    hook->onStatus = [&](const std::string&) { shownStatus.push_back(window->txStatus->text().toStdString()); };
    AddGame(folder, "J\u00F5ulumaa \u00C4\u20AC");
    ASSERT_NE(window->firstGame, nullptr);
    EXPECT_EQ(window->firstGame->spec.name, "J\xF5ulumaa \xC4\x80") << "one byte a character";
    EXPECT_EQ(Rows(), std::vector<std::string>{"J\u00F5ulumaa \u00C4\u20AC"});
    Click(window->btnBuild);
    EXPECT_EQ(shownStatus, std::vector<std::string>{"Adding Game: J\u00F5ulumaa \u00C4\u20AC"});
    EXPECT_EQ(TableNames(), std::vector<std::string>{"J\xF5ulumaa \xC4\x80"});
}

TEST_F(WindowBuildTest, ErrorsEscapingAHandlerAreShownAndTheWindowGoesOn) {
    // Whatever escapes a handler is shown in a box, as the toolkit's own
    // exception box would, and the window stays usable.
    AddFixture("Good", SmallGame(2));
    platform.browseScripts.push_back([](uitest::FakeBrowser&) -> BrowseResult {
        throw std::runtime_error("the shell failed");
    });
    Click(window->btnAdd);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "the shell failed"}}));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(Rows(), std::vector<std::string>{"Good"});

    // A fatal read error outside a build gets the Error box; the window goes on.
    platform.messages.clear();
    platform.browseScripts.push_back([](uitest::FakeBrowser&) -> BrowseResult {
        throw Error(ErrorKind::GameFile, "Unable to open file: words.tok, for reading!", "permission denied");
    });
    Click(window->btnAdd);
    EXPECT_EQ(platform.messages,
              Boxes({{"Error", "Unable to open file: words.tok, for reading!", "permission denied"}}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Rows(), std::vector<std::string>{"Good"});
}

}  // namespace
}  // namespace zemra
