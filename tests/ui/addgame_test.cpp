// The Add Game dialog on Qt: its layout and look, the keyboard (focus
// order, Enter, Escape, typed limits), and the user's keys and clicks
// reaching the form's rules through the Qt controls. The rules themselves
// are tested without a toolkit (tests/forms).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOption>
#include <QTest>

#include "addgame/addgame.h"
#include "qtfront/controls.h"
#include "ui/qtscripted.h"

namespace zemra {
namespace {

using uitest::Named;
using uitest::QtScriptedPlatform;

// Types `text` key by key, letters beyond ASCII included.
void Type(QWidget* widget, const QString& text) {
    // The character travels as the event's text and the key code stays unknown, because a line
    // edit inserts the text of a key press. That way a letter such as ő goes in by the same route
    // as an ASCII one.
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        // sendEvent delivers at once and does not take the event over, so events on the stack are
        // fine and the caller can check the box as soon as this returns.
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// The fixture builds one dialog per test on a scripted platform, and the tests act on its Qt
// widgets, then read the result from either the widgets or the form. The dialog starts hidden, so
// a test that needs settled geometry, focus or painting must show it first.
class QtAddGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.SetFolder("/games/demo");
        dialog = uitest::WidgetOf(form.window());
    }

    // Finds the control by its name anew at each call. The default QWidget is enough for geometry,
    // fonts and focus; text, selection or button properties need the concrete class as the
    // template argument.
    template <typename Widget = QWidget>
    Widget* W(const char* name) {
        return Named<Widget>(form.window(), name);
    }
    std::string Name() { return W<QLineEdit>("tbName")->text().toStdString(); }
    std::string Id() { return W<QLineEdit>("tbId")->text().toStdString(); }
    // Returns whether the ID box is enabled and, on the way, records a failure if its background
    // disagrees with that state, so each call checks the look as well as the rule.
    bool IdBoxLooksEnabled() {
        QLineEdit* id = W<QLineEdit>("tbId");
        EXPECT_EQ(id->palette().color(QPalette::Base), id->isEnabled() ? WindowColour() : ButtonFaceColour())
            << "the ID box's colour follows its state";
        return id->isEnabled();
    }

    // The order of these members matters: the form is built with the platform, so the platform has
    // to be declared first, which also makes it the last of the two to be destroyed.
    QtScriptedPlatform platform;
    TFormAddGame form{platform, nullptr};
    QDialog* dialog = nullptr;
};

TEST_F(QtAddGameTest, LayoutFollowsTheForm) {
    EXPECT_EQ(dialog->windowTitle().toStdString(), "FormAddGame");
    EXPECT_EQ(dialog->size(), QSize(425, 185));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "a fixed dialog border";
    // The geometry is read after the dialog is shown and pending events have run, so that any
    // layout work is done by then.
    dialog->show();
    QApplication::processEvents();
    // The three bands fill the dialog's height without a gap: 66 + 94 = 160, where Panel5 begins,
    // and 160 + 25 = 185. Panel11 in turn ends at the right edge, 281 + 144 = 425.
    EXPECT_EQ(W("GroupBox1")->geometry(), QRect(0, 0, 425, 66));
    EXPECT_EQ(W("GroupBox2")->geometry(), QRect(0, 66, 425, 94));
    EXPECT_EQ(W("Panel5")->geometry(), QRect(0, 160, 425, 25));
    EXPECT_EQ(W("Panel11")->geometry(), QRect(281, 0, 144, 25));
    EXPECT_EQ(W("btnOK")->geometry(), QRect(72, 0, 72, 25));
    // Positions are relative to each widget's parent. The list, the name box and the autodetect
    // button share a right edge at 417: 8 + 409, 64 + 353 and 312 + 105.
    EXPECT_EQ(W("dropGames")->geometry(), QRect(8, 16, 409, 21));
    EXPECT_EQ(W("tbName")->geometry(), QRect(64, 16, 353, 21));
    EXPECT_EQ(W("btnAutodetect")->geometry(), QRect(312, 62, 105, 25));
    EXPECT_EQ(W("Label1")->pos(), QPoint(16, 44));
    EXPECT_TRUE(W("Label2")->font().bold());
    EXPECT_FALSE(W("Label5")->font().bold());
    EXPECT_EQ(dialog->font().pixelSize(), 11);
    EXPECT_TRUE(W<QLineEdit>("tbPath")->isReadOnly());
    QRect label5(W("Label5")->geometry()), note(W("txNameNote")->geometry());
    EXPECT_FALSE(label5.intersects(note)) << "the note sits beside the ID row's label";
    EXPECT_LE(note.right(), 417);
    dialog->close();
}

TEST_F(QtAddGameTest, TheKeyboardChoosesKnownGamesToo) {
    dialog->show();
    auto* games = W<QComboBox>("dropGames");
    auto* versions = W<QComboBox>("dropVersion");
    games->setFocus();
    // On a closed combo box the Up key moves the choice by one row and reports the change, which
    // is how the form comes to fill in the name and ID.
    QTest::keyClick(games, Qt::Key_Up);  // from "<Other>" to the row above it
    EXPECT_EQ(Name(), "Demo Pack #4");
    EXPECT_EQ(Id(), "DM");
    // This starts from the version that the chosen game brought with it, so it depends on the step
    // above.
    QTest::keyClick(versions, Qt::Key_Up);  // Common version 3 -> Early version 3
    EXPECT_EQ(versions->currentText().toStdString(), "Early version 3");
    EXPECT_TRUE(IdBoxLooksEnabled());
    QTest::keyClick(versions, Qt::Key_Up);  // -> Amiga version 2 equiv
    EXPECT_FALSE(IdBoxLooksEnabled()) << "the version list's own change applies the ID rule";
    EXPECT_EQ(Id(), "DM") << "the rule does not touch the text";
    dialog->close();
}

TEST_F(QtAddGameTest, ARefusedTypedCharacterIsNamedBesideTheBox) {
    dialog->show();
    auto* name = W<QLineEdit>("tbName");
    name->clear();
    // The two letters arrive as separate key presses, so the first is kept although the second is
    // refused. The refused one comes last so that its note is still there to be read.
    Type(name, QString::fromUtf8("\u00C4\u0151"));
    EXPECT_EQ(name->text(), QString::fromUtf8("\u00C4")) << "a typed character it cannot hold is refused";
    EXPECT_EQ(W<QLabel>("txNameNote")->text(), QString::fromUtf8("A name cannot hold \"\u0151\"."));
    Type(name, QString::fromUtf8("\u00D6"));
    EXPECT_EQ(name->text(), QString::fromUtf8("\u00C4\u00D6"));
    EXPECT_EQ(W<QLabel>("txNameNote")->text(), "") << "the next good key clears the note";
    dialog->close();
}

TEST_F(QtAddGameTest, TypedTextIsLimitedToTheFieldLengths) {
    dialog->show();
    auto* name = W<QLineEdit>("tbName");
    name->clear();
    // The text is 41 characters long and the box stops at 25, which cuts "long" after "lo".
    QTest::keyClicks(name, "A name that is far too long for the image");
    EXPECT_EQ(Name(), "A name that is far too lo");
    name->clear();
    // Ä takes two bytes in UTF-8, so 25 of them are 50 bytes. A limit counted in UTF-8 bytes would
    // stop after 12 letters, and the ASCII text above could not tell the two apart.
    Type(name, QString(30, QChar(0xC4)));
    EXPECT_EQ(name->text().size(), 25) << "the limit counts characters";
    // The row is chosen from code and the change handler is then called by hand, so that the form
    // applies its rule for that version before anything is typed into the ID box.
    form.dropVersion->SelectRow(3);
    form.dropVersion->onChange();
    QTest::keyClicks(W("tbId"), "ABCD");
    EXPECT_EQ(Id(), "ABC");
    dialog->close();
}

TEST_F(QtAddGameTest, EnterPressesTheFocusedButton) {
    struct Case {
        const char* button;
        int accepted;
    };
    for (const Case& c : {Case{"btnOK", 1}, Case{"btnCancel", 0}}) {
        // Each case needs its own platform and form, since pressing either button closes the
        // dialog and Accepted has to start afresh.
        QtScriptedPlatform local;
        TFormAddGame other(local, nullptr);
        other.SetFolder("/games/kq1");
        QDialog* widget = uitest::WidgetOf(other.window());
        // show() returns at once, unlike a modal exec(), so the test keeps control and can send
        // the key itself.
        widget->show();
        QWidget* button = Named<QWidget>(other.window(), c.button);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(other.Accepted, c.accepted) << c.button;
        EXPECT_FALSE(widget->isVisible()) << c.button;
    }
}

TEST_F(QtAddGameTest, EnterAndEscapeHaveNoSpecialMeaning) {
    dialog->show();
    W("tbName")->setFocus();
    // A plain QDialog closes on Escape and lets Enter click its default button, so the dialog
    // stays open here only if both habits are switched off.
    QTest::keyClick(W("tbName"), Qt::Key_Escape);
    QTest::keyClick(W("tbName"), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(form.Accepted, 0);
    // Qt gives push buttons in a dialog autoDefault unless told otherwise, and such a button can
    // answer Enter pressed in another control. Both properties must therefore be off.
    EXPECT_FALSE(W<QPushButton>("btnOK")->isDefault());
    EXPECT_FALSE(W<QPushButton>("btnOK")->autoDefault());
    EXPECT_FALSE(W<QPushButton>("btnCancel")->autoDefault());
    dialog->close();
    EXPECT_EQ(form.Accepted, 0) << "closing is not OK";
}

TEST_F(QtAddGameTest, FocusOrderPutsTheVersionListBeforeTheName) {
    std::vector<QWidget*> expected;
    for (const char* name : TFormAddGame::Layout().focusOrder) expected.push_back(W(name));
    // Only neighbours are compared, so n names give n - 1 checks. Qt's focus chain is a ring, and
    // its step from the last control back to the first is not covered.
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        // The chain also runs through labels and panels that cannot take the focus; these are
        // skipped until a control that can is reached.
        QWidget* next = expected[i]->nextInFocusChain();
        while (next && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
        EXPECT_EQ(next, expected[i + 1]) << expected[i]->objectName().toStdString();
    }
}

TEST_F(QtAddGameTest, TheGamesListShowsItsFocusMarkWhenTheDialogOpens) {
    dialog->show();
    dialog->activateWindow();
    // The application has no focus widget until one of its windows is active, so without this wait
    // the checks below could fail for a reason unrelated to the form.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_EQ(QApplication::focusWidget(), W("dropGames"));
    QStyleOption option;
    // initFrom copies the widget's state as a style would see it. Qt usually sets the keyboard
    // part only after a key such as Tab has moved the focus, so a freshly opened dialog has to ask
    // for it.
    option.initFrom(W("dropGames"));
    EXPECT_TRUE(option.state & QStyle::State_HasFocus);
    EXPECT_TRUE(option.state & QStyle::State_KeyboardFocusChange) << "the style is told to draw the mark";
    dialog->close();
}

// The frame is drawn where it can be seen: grey with a white line inside,
// its top through the caption's middle and above the games list, broken by
// the caption a little in from its left end.
TEST_F(QtAddGameTest, GroupBoxesDrawAnEtchedFrameWithTheCaptionSetIntoIt) {
    dialog->show();
    QApplication::processEvents();
    for (const char* boxName : {"GroupBox1", "GroupBox2"}) {
        auto* etched = dynamic_cast<EtchedGroupBox*>(W<QGroupBox>(boxName));
        ASSERT_NE(etched, nullptr);
        QGroupBox* box = etched;
        const std::string name = boxName;
        // grab() renders the box into an image of its own, so the pixel positions below count from
        // the box's top left corner, whatever lies over the dialog on the screen.
        QImage image = box->grab().toImage();
        int top = etched->FrameTop();
        QRect caption = etched->CaptionRect();
        EXPECT_LT(top, 16) << name << ": above the first control";
        EXPECT_GT(top, 0) << name;
        EXPECT_EQ(QColor(image.pixel(2, top)), EtchedGroupBox::kShadow) << name;
        EXPECT_EQ(QColor(image.pixel(2, top + 1)), EtchedGroupBox::kHighlight) << name;
        EXPECT_EQ(QColor(image.pixel(box->width() - 3, top)), EtchedGroupBox::kShadow) << name;
        // The grey line lies in column 0 on the left, but one pixel short of the edge on the right
        // and at the bottom (width - 2, height - 2).
        EXPECT_EQ(QColor(image.pixel(0, box->height() - 20)), EtchedGroupBox::kShadow) << name << ": left side";
        EXPECT_EQ(QColor(image.pixel(box->width() - 2, box->height() / 2 + 20)), EtchedGroupBox::kShadow)
            << name << ": right side";
        EXPECT_EQ(QColor(image.pixel(box->width() / 2, box->height() - 2)), EtchedGroupBox::kShadow)
            << name << ": bottom";
        EXPECT_EQ(caption.left(), EtchedGroupBox::kCaptionIndent) << name;
        EXPECT_GT(caption.width(), box->fontMetrics().horizontalAdvance(box->title())) << name;
        int shadowInCaption = 0, darkInCaption = 0;
        // QRect's right() and bottom() are the last column and row inside it, hence the <= in both
        // loops. Frame pixels are counted on the top line alone, dark ones over the whole caption.
        for (int x = caption.left(); x <= caption.right(); ++x) {
            if (QColor(image.pixel(x, top)) == EtchedGroupBox::kShadow) ++shadowInCaption;
            for (int y = caption.top(); y <= caption.bottom(); ++y)
                if (QColor(image.pixel(x, y)).lightness() < 100) ++darkInCaption;
        }
        EXPECT_EQ(shadowInCaption, 0) << name << ": the frame is broken where the caption is";
        // The number of dark pixels varies with the font and its smoothing, so a low bound is
        // checked and not an exact count.
        EXPECT_GT(darkInCaption, 20) << name << ": the caption is drawn there";
        EXPECT_EQ(box->palette().color(QPalette::Window), QColor(240, 248, 255)) << name;
    }
    dialog->close();
}

}  // namespace
}  // namespace zemra
