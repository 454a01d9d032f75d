// The main window on Qt: its layout, fonts and colours as the widgets show
// them, the keyboard (focus order, Enter, the focus mark), and the user's
// mouse and keys reaching the form's rules through the Qt controls. The
// rules themselves are tested without a toolkit (tests/forms).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOption>
#include <QTest>

#include "gamewriter/gamewriter.h"
#include "mainwindow/formmain.h"
#include "rombuild/romtestsupport.h"
#include "support/smallgame.h"
#include "support/tempdir.h"
#include "ui/qtscripted.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using uitest::Boxes;
using uitest::Message;
using uitest::Named;
using uitest::QtScriptedPlatform;
using Bytes = std::vector<std::uint8_t>;

const std::string kApp = uitest::ScriptedPlatform::kAppTitle;

// With no position given, QTest presses and releases in the middle of the widget.
void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// What the style sees when it draws `widget`: whether it has the focus and
// whether the focus mark is to be drawn.
bool DrawsFocusMark(QWidget* widget) {
    // Both flags are needed: the focus alone is also there after a mouse click, while the second
    // flag, which Qt takes from the widget's window, tells the style that the mark is wanted.
    QStyleOption option;
    option.initFrom(widget);
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

// The fixture runs the whole main window on a scripted platform: a test queues the answers to
// pickers and dialogs, works the real widgets, and then checks the widgets, the form and what the
// platform recorded. Answers must be queued before the click that uses them.
class QtMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TFormMain>(platform);
        window = uitest::WidgetOf(form->window());
        // The window is shown and its events are run before each test, so tests start with a
        // finished layout and the opening focus already set. The widget pointer belongs to the
        // form and is valid only as long as the form.
        form->window().Show();
        QApplication::processEvents();
    }

    template <typename Widget = QWidget>
    Widget* W(const char* name) {
        return Named<Widget>(form->window(), name);
    }
    QListWidget* list() { return W<QListWidget>("listbox"); }

    // Add Game as the user does it: the picker confirms `folder`, the
    // dialog's widgets get the name and OK is clicked.
    void AddGame(const std::string& folder, const std::string& name, int versionRow = 1, const std::string& id = "") {
        // The click at the end opens the picker and the dialog from inside its handler, so both
        // scripts have to be waiting by then. The dialog script keeps copies of the arguments and
        // runs against the dialog it is handed.
        platform.browseScripts.push_back(uitest::ChooseFolder(folder));
        platform.modalScripts.push_back([=](Window& dialog) {
            // The version goes first and its change handler is called by hand, so the form has
            // applied that version's rule before the name and ID are filled in.
            dialog.Find("dropVersion").SelectRow(versionRow);
            dialog.Find("dropVersion").onChange();
            auto* nameBox = Named<QLineEdit>(dialog, "tbName");
            nameBox->setText(QString::fromStdString(name));
            Named<QLineEdit>(dialog, "tbId")->setText(QString::fromStdString(id));
            Click(Named<QPushButton>(dialog, "btnOK"));
        });
        Click(W("btnAdd"));
    }

    // The rows are read from the list widget and not from the form's own data, so a comparison
    // checks what the user sees.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < list()->count(); ++i) rows.push_back(list()->item(i)->text().toStdString());
        return rows;
    }

    // The form is built with the platform and must go before it; members are destroyed in reverse
    // order, so the platform stays first.
    QtScriptedPlatform platform;
    std::unique_ptr<TFormMain> form;
    QWidget* window = nullptr;
};

TEST_F(QtMainWindowTest, StartUp) {
    EXPECT_EQ(window->windowTitle().toStdString(), "ZEMRA Injection Utility");
    EXPECT_EQ(W<QLabel>("Label1")->text().toStdString(), "ZEMRA Injection Utility 1.2");
    EXPECT_EQ(W<QLineEdit>("tbInput")->text().toStdString(), "/opt/zemra/zemra.bin");
    EXPECT_FALSE(W("btnBuild")->isEnabled());
    EXPECT_FALSE(W("btnRemove")->isEnabled());
    // The window's own focusWidget() names the child that has, or would get, the focus, so this
    // holds even if the window has not become active.
    EXPECT_EQ(window->focusWidget(), W("tbOutput")) << "showing the window focuses the output name";
}

TEST_F(QtMainWindowTest, LayoutFollowsTheDocking) {
    // The menu bar lies above the form's client area, which keeps its size.
    auto* bar = window->findChild<QMenuBar*>("menuBar");
    ASSERT_NE(bar, nullptr);
    // The menu bar's height depends on the style and font, so it is measured and added to the
    // fixed client height of 344.
    const int top = bar->height();
    EXPECT_GT(top, 0);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 536, top));
    EXPECT_EQ(dynamic_cast<QtWindow&>(form->window()).ClientTop(), top);
    EXPECT_EQ(window->size(), QSize(536, 344 + top));
    struct Case {
        const char* name;
        QRect rect;  // in the client area's coordinates
    };
    // The docked strips fill the client area from top to bottom: 18 + 16 + 13 + 4 + 21 + 21 + 4 +
    // 21 + 4 + 22 + 175 + 25 = 344. The heading's buttons likewise run without gaps from 175 to
    // 536. The entry named FormMain is the bottom strip, not the window.
    const std::vector<Case> cases = {
        {"Label1", {0, 0, 536, 18}},        {"Label2", {0, 18, 536, 16}},       {"Label3", {0, 34, 536, 13}},
        {"Panel1", {0, 47, 536, 4}},        {"Panel6", {0, 51, 536, 21}},       {"Panel7", {0, 72, 536, 21}},
        {"Panel3", {0, 93, 536, 4}},        {"Panel4", {0, 97, 536, 21}},       {"Panel9", {0, 118, 536, 4}},
        {"Panel8", {0, 122, 536, 22}},      {"listbox", {0, 144, 536, 175}},    {"FormMain", {0, 319, 536, 25}},
        {"Label6", {0, 51, 153, 21}},       {"tbInput", {152, 51, 312, 21}},    {"btnBrowseInp", {464, 51, 72, 21}},
        {"btnBrowseVoc", {464, 72, 72, 21}}, {"btnBrowseOut", {464, 97, 72, 21}}, {"Label7", {0, 122, 150, 22}},
        {"btnUp", {175, 122, 40, 23}},      {"btnDown", {215, 122, 48, 23}},    {"btnEdit", {263, 122, 82, 23}},
        {"btnRemove", {345, 122, 97, 23}},  {"btnAdd", {442, 122, 94, 23}},     {"txStatus", {0, 319, 342, 25}},
        {"btnBuild", {342, 319, 121, 25}},  {"btnExit", {464, 319, 72, 25}},
    };
    for (const Case& c : cases) {
        QWidget* widget = W(c.name);
        // Mapping the point (0, -top) takes the menu bar off the result. With a bar 20 pixels
        // high, a control at 71 in the window comes out at 51, its place in the client area.
        QRect actual(widget->mapTo(window, QPoint(0, -top)), widget->size());
        EXPECT_EQ(actual, c.rect) << c.name;
    }
    EXPECT_EQ(W("Panel1")->palette().color(QPalette::Window), QColor(240, 248, 255));
    EXPECT_EQ(W("Panel8")->palette().color(QPalette::Window), QColor(70, 130, 180));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(W("Label7")->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(QtMainWindowTest, FontsAndTheLink) {
    QString family = window->font().family();
    EXPECT_TRUE(family == "Verdana" || family == "DejaVu Sans") << family.toStdString();
    // The size is set in pixels, so it does not change with the screen's resolution; for a font
    // set in points, pixelSize() would return -1.
    EXPECT_EQ(window->font().pixelSize(), 11);
    EXPECT_EQ(W("Label1")->font().pixelSize(), 16);
    EXPECT_TRUE(W("Label1")->font().bold());
    EXPECT_EQ(W("Label2")->font().pixelSize(), 13);
    EXPECT_TRUE(W("Label6")->font().bold());
    EXPECT_TRUE(W("btnBuild")->font().bold());
    EXPECT_EQ(W("btnBuild")->font().pixelSize(), 16);
    EXPECT_FALSE(W("btnExit")->font().bold());
    QLabel* link = W<QLabel>("Label3");
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(link->text().toStdString(), kWebAddress);
    EXPECT_EQ(W<QLabel>("Label2")->text().toStdString(), kCreditLine);
    Click(link);
    // The scripted platform records the address, so the click can be checked without a browser.
    EXPECT_EQ(platform.urls, std::vector<std::string>{kWebAddress}) << "a click on the link reaches the form";
}

TEST_F(QtMainWindowTest, EachGameRowShowsItsTooltip) {
    AddGame("/games/kq1", "Same Name");
    // This has to stop the test, since item(0) of an empty list is null.
    ASSERT_EQ(list()->count(), 1);
    // The folder gains a closing slash, version row 1 reads "Common version 2", and an empty ID is
    // shown as "none".
    EXPECT_EQ(list()->item(0)->toolTip().toStdString(), "Folder: /games/kq1/\nVersion: Common version 2\nID: none");
}

TEST_F(QtMainWindowTest, AtItsMinimumSizeNoControlCoversAnother) {
    // The pairs of controls that overlap, in window coordinates.
    auto overlaps = [this] {
        std::vector<std::string> pairs;
        // Panel4, Panel6, Panel7, Panel8 and the bottom strip are left out because they lie under
        // the controls of their rows and would be reported with each of them.
        const std::vector<const char*> names = {
            "Label1",  "Label2",   "Label3",  "Panel1",   "Label6",  "tbInput",   "btnBrowseInp", "Label5",
            "tbVocab", "btnBrowseVoc", "Panel3", "Label4", "tbOutput", "btnBrowseOut", "Panel9",   "Label7",
            "btnUp",   "btnDown",  "btnEdit", "btnRemove", "btnAdd",  "listbox",   "txStatus",     "btnBuild",
            "btnExit"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            QWidget* wa = W(names[i]);
            QRect a(wa->mapTo(window, QPoint(0, 0)), wa->size());
            // A control squeezed down to nothing counts as inside the window, because an empty
            // rectangle covers nothing.
            EXPECT_TRUE(window->rect().contains(a) || a.isEmpty()) << names[i];
            // Starting at i + 1 takes each pair once, 300 for the 25 names. The pair's text
            // follows the order of the list above, so moving a name there can turn
            // "btnAdd/listbox" round and break the comparison below.
            for (std::size_t j = i + 1; j < names.size(); ++j) {
                QWidget* wb = W(names[j]);
                QRect b(wb->mapTo(window, QPoint(0, 0)), wb->size());
                if (a.intersects(b)) pairs.push_back(std::string(names[i]) + "/" + names[j]);
            }
        }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    };
    // The overlaps at the opening size are the yardstick for the smallest size. In numbers: Label6
    // ends at 153 where tbInput starts at 152, and the heading's buttons end at 145 where the list
    // starts at 144.
    const std::vector<std::string> designed = overlaps();
    // The form's own: the labels reach 1 px under their edit boxes, and the
    // 23 px buttons of the 22 px heading 1 px over the list (their panel
    // cuts them there).
    EXPECT_EQ(designed, (std::vector<std::string>{"Label4/tbOutput", "Label5/tbVocab", "Label6/tbInput",
                                                  "btnAdd/listbox", "btnDown/listbox", "btnEdit/listbox",
                                                  "btnRemove/listbox", "btnUp/listbox"}));
    // Qt holds a window to its minimum size, so asking for far too little brings it exactly there.
    window->resize(100, 100);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), window->minimumSize()) << "the window gets no smaller";
    EXPECT_EQ(overlaps(), designed);
    // A row of the list is 13 pixels high, so four rows need 52.
    EXPECT_GE(list()->height(), 4 * 13) << "four rows of the list still show";
    EXPECT_GT(W("tbOutput")->width(), 0);
}

TEST_F(QtMainWindowTest, EnterPressesTheFocusedButtonAndNoOther) {
    auto* output = W<QLineEdit>("tbOutput");
    output->setText("out.gba");
    QTest::keyClick(output, Qt::Key_Return);
    EXPECT_TRUE(platform.messages.empty()) << "Enter in an edit box presses no button";
    // A cancelled picker ends Add Game at once, so no dialog script is needed.
    platform.browseScripts.push_back(uitest::CancelBrowser());
    W("btnAdd")->setFocus();
    QTest::keyClick(W("btnAdd"), Qt::Key_Return);
    EXPECT_EQ(platform.browserRequests.size(), 1u) << "Enter on Add Game opens the picker";
    // The button is disabled while there are no games. It is enabled by hand so that the key can
    // reach the handler, whose complaint about the empty list proves that it ran.
    W("btnBuild")->setEnabled(true);
    W("btnBuild")->setFocus();
    // Qt has separate codes for the two keys: Key_Return is the main one, Key_Enter the keypad's.
    QTest::keyClick(W("btnBuild"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "You must add games to embed in the ROM!"}}))
        << "the keypad's Enter too";
    for (QPushButton* button : window->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->objectName().toStdString();
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "Escape does not close the window";
}

TEST_F(QtMainWindowTest, TheFocusedControlShowsItsMarkWhenTheWindowOpens) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), W("tbOutput"));
    EXPECT_TRUE(DrawsFocusMark(W("tbOutput")));
}

TEST_F(QtMainWindowTest, FocusOrder) {
    std::vector<QWidget*> expected;
    for (const char* name : TFormMain::Layout().focusOrder) expected.push_back(W(name));
    // The loop compares neighbours only, so the two ends are also pinned by name; otherwise a
    // shorter list in the layout would still pass.
    ASSERT_EQ(expected.front(), W("tbInput"));
    ASSERT_EQ(expected.back(), W("btnBuild"));
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        QWidget* next = expected[i]->nextInFocusChain();
        while (next && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
        EXPECT_EQ(next, expected[i + 1]) << expected[i]->objectName().toStdString();
    }
}

TEST_F(QtMainWindowTest, ResizingKeepsEachEditBoxEndingWhereItsButtonBegins) {
    // The widths go up from the opening 536 and then down again to the minimum, so both stretching
    // and shrinking are covered.
    for (int width : {536, 800, 600, window->minimumWidth()}) {
        window->resize(width, 344);
        QApplication::processEvents();
        ASSERT_EQ(window->width(), width);
        const std::pair<const char*, const char*> rows[] = {
            {"tbInput", "btnBrowseInp"}, {"tbVocab", "btnBrowseVoc"}, {"tbOutput", "btnBrowseOut"}};
        for (const auto& [editName, buttonName] : rows) {
            QWidget* edit = W(editName);
            // The point at x = width is the first column after the edit box, so it must equal the
            // button's first column. At the opening width that is 152 + 312 = 464.
            int editEnd = edit->mapTo(window, QPoint(edit->width(), 0)).x();
            int buttonStart = W(buttonName)->mapTo(window, QPoint(0, 0)).x();
            EXPECT_EQ(editEnd, buttonStart) << editName << " at width " << width;
            EXPECT_EQ(edit->x(), 152);
            EXPECT_EQ(edit->height(), 21);
        }
    }
}

TEST_F(QtMainWindowTest, TheMouseAndKeysReachTheRules) {
    auto* output = W<QLineEdit>("tbOutput");
    output->setFocus();
    // Typing goes through the widget's own key handling, so it also sets off the change handler
    // that the check on the Build button relies on; setting the text on the form would not prove
    // that.
    QTest::keyClicks(output, "out.gba");
    EXPECT_EQ(form->tbOutput->Text(), "out.gba");
    AddGame("/games/a", "A");
    AddGame("/games/b", "B");
    AddGame("/games/c", "C");
    EXPECT_TRUE(W("btnBuild")->isEnabled()) << "typing ran the change handler";
    EXPECT_FALSE(W("btnUp")->isEnabled());

    // A click on a row chooses it: the row buttons follow.
    QRect rowB = list()->visualItemRect(list()->item(1));
    EXPECT_EQ(rowB.height(), 13);
    // The item's rectangle is in the coordinates of the list's viewport, so the click has to go to
    // the viewport and not to the list itself.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowB.center());
    EXPECT_EQ(form->listbox->SelectedRow(), 1);
    EXPECT_TRUE(W("btnUp")->isEnabled());
    EXPECT_TRUE(W("btnDown")->isEnabled());
    Click(W("btnUp"));
    // B changes places with A and stays selected, so the current row moves from 1 to 0.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(list()->currentRow(), 0);

    // A double-click opens the dialog on the row.
    platform.modalScripts.push_back([](Window& dialog) {
        EXPECT_EQ(Named<QLineEdit>(dialog, "tbName")->text().toStdString(), "B");
        Click(Named<QPushButton>(dialog, "btnCancel"));
    });
    QPoint rowA = list()->visualItemRect(list()->item(0)).center();
    // A plain click comes before the double-click, as it does by hand, and chooses the row first.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowA);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rowA);
    // Three dialogs came from adding A, B and C; the fourth is the one the double-click opened.
    EXPECT_EQ(platform.modalShown.size(), 4u);

    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->item(2)).center());
    Click(W("btnRemove"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(list()->selectedItems().isEmpty()) << "no row is selected after a removal";
    EXPECT_FALSE(W("btnEdit")->isEnabled());
    Click(W("btnExit"));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(QtMainWindowTest, ABuildDisablesTheWindowAndKeepsTheStatusLineReadable) {
    testsupport::TempDir dir;
    // The input files and the game's folder are written before the build starts, and the output
    // goes into the same temporary folder, so everything is removed when the test ends.
    form->tbInput->SetText(dir.write("zemra.bin", Bytes(1000, 0x5A)).string());
    form->tbVocab->SetText(dir.write("vocab.bin", romtest::VocabularyFile({{"look", 0x0080}})).string());
    std::string output = (dir.path() / "out.gba").string();
    form->tbOutput->SetText(output);
    gamewriter::WriteGameFolder(testsupport::SmallGame(2), dir.path() / "game");
    AddGame((dir.path() / "game").string(), "Game");
    std::vector<bool> enabled;
    QColor statusColour;
    // The window is disabled only while the build runs, so its state is caught when the message
    // box comes up; after the click returns it is enabled again. The callback writes to local
    // variables and must therefore run within this test.
    platform.onMessage = [&](const Message&) {
        enabled.push_back(window->isEnabled());
        statusColour = W("txStatus")->palette().color(QPalette::Disabled, QPalette::WindowText);
    };
    Click(W("btnBuild"));
    EXPECT_EQ(platform.messages.size(), 1u);
    // rfind with position 0 finds the text only at the very start, which makes this a test for a
    // prefix: the message must open with the finished line for the real file size, and what
    // follows is left open.
    EXPECT_EQ(platform.messages.at(0).text.rfind(BuildFinishedText(fs::file_size(output)) + "\n", 0), 0u);
    EXPECT_EQ(enabled, std::vector<bool>{false});
    // Qt normally greys the text of a disabled widget. The status line's disabled colour must
    // equal its active one, or its text would fade during the build.
    EXPECT_EQ(statusColour, W("txStatus")->palette().color(QPalette::Active, QPalette::WindowText));
    EXPECT_TRUE(window->isEnabled());
    // If the window is not active the application reports no focus widget, so the window's own
    // record is used instead.
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget() : window->focusWidget(), W("btnAdd"));
}

TEST_F(QtMainWindowTest, TheFileMenuHoldsTheGameListsCommandsAndFollowsTheirRule) {
    auto* bar = window->findChild<QMenuBar*>("menuBar");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    // The ampersand marks the letter that opens the menu from the keyboard; it is part of the text
    // Qt returns.
    EXPECT_EQ(bar->actions()[0]->text().toStdString(), "&File");
    QMenu* menu = bar->actions()[0]->menu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> items;
    for (QAction* action : menu->actions()) items.push_back(action->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"&Open Game List...", "&Save Game List...", "&Restore Built List"}));
    // ActionOf belongs to the Qt window class and not to the general Window, hence the cast, which
    // throws if the form runs on another kind of window.
    auto* qt = &dynamic_cast<QtWindow&>(form->window());
    EXPECT_TRUE(qt->ActionOf("mnuOpenList")->isEnabled());
    EXPECT_FALSE(qt->ActionOf("mnuSaveList")->isEnabled()) << "nothing to save";
    EXPECT_FALSE(qt->ActionOf("mnuRestoreList")->isEnabled());
    AddGame("/games/a", "A");
    EXPECT_TRUE(qt->ActionOf("mnuSaveList")->isEnabled());

    // Choosing a command reaches the form, which asks for the file.
    platform.fileAnswers.push_back(std::nullopt);
    // trigger() runs the handler before it returns, so the answer is queued first. An answer
    // without a file stops the command after the request, which is recorded all the same, and the
    // list keeps its row.
    qt->ActionOf("mnuSaveList")->trigger();
    ASSERT_EQ(platform.fileRequests.size(), 1u);
    EXPECT_TRUE(platform.fileRequests[0].save);
    EXPECT_EQ(platform.fileRequests[0].request.filter, TFormMain::dlgSaveList.filter);
    EXPECT_EQ(Rows(), std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace zemra
