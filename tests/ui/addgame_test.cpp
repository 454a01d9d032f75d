// The Add Game dialog: what SetFolder shows, the known-game presets, the ID
// box rule, Auto Detect and the GameSpec that OK builds.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyleOption>
#include <QTest>

#include "addgame/addgame.h"
#include "addgame/core/knowngames.h"
#include "gamewriter/gamewriter.h"
#include "platform/controls.h"
#include "support/smallgame.h"
#include "support/tempdir.h"
#include "ui/scriptedplatform.h"

namespace zemra {
namespace {

using uitest::Boxes;
using uitest::Message;
using uitest::ScriptedPlatform;

// Picks a row the way the user does: the list moves, then reports the choice.
void Choose(QComboBox* list, int row) {
    list->setCurrentIndex(row);
    emit list->activated(row);
}

// Types `text` key by key, letters beyond ASCII included.
void Type(QWidget* widget, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

int RowOf(QComboBox* list, const char* text) { return list->findText(QString::fromUtf8(text)); }

std::vector<std::string> Rows(const QComboBox* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i) rows.push_back(list->itemText(i).toStdString());
    return rows;
}

class AddGameTest : public ::testing::Test {
protected:
    void Open(const std::string& folder) { dialog.SetFolder(folder); }

    std::string Version() const { return dialog.dropVersion->currentText().toStdString(); }
    std::string Name() const { return dialog.tbName->text().toStdString(); }
    std::string Id() const { return dialog.tbId->text().toStdString(); }
    bool IdBoxLooksEnabled() const {
        QColor base = dialog.tbId->palette().color(QPalette::Base);
        bool enabled = dialog.tbId->isEnabled();
        EXPECT_EQ(base, enabled ? WindowColour() : ButtonFaceColour()) << "the ID box's colour follows its state";
        return enabled;
    }

    ScriptedPlatform platform;
    TFormAddGame dialog{platform, nullptr};
};

TEST_F(AddGameTest, SetFolderFillsTheListsAndSelectsOtherAndCommonVersion2) {
    Open("/games/Space Quest 2 (AGI) Enhanced Version");
    EXPECT_EQ(dialog.tbPath->text().toStdString(), "/games/Space Quest 2 (AGI) Enhanced Version");
    EXPECT_TRUE(dialog.tbPath->isReadOnly());
    EXPECT_EQ(Rows(dialog.dropVersion),
              (std::vector<std::string>{"Early version 2", "Common version 2", "Amiga version 2 equiv",
                                        "Early version 3", "Common version 3", "Amiga version 3 equiv"}));
    std::vector<std::string> games = Rows(dialog.dropGames);
    ASSERT_EQ(games.size(), 17u);
    EXPECT_EQ(games.front(), "King's Quest 1");
    EXPECT_EQ(games[7], "Manhunter 2:San Francisco");
    EXPECT_EQ(games.back(), "<Other>");
    EXPECT_EQ(dialog.dropGames->currentText().toStdString(), "<Other>");
    EXPECT_EQ(Version(), "Common version 2");
    EXPECT_FALSE(IdBoxLooksEnabled());
    EXPECT_EQ(Id(), "") << "selecting rows from code runs no handler";
    EXPECT_EQ(Name(), "Space Quest 2 (AGI) Enhan") << "the folder's last component, cut to 25 characters";
    EXPECT_EQ(dialog.Accepted, 0);
}

TEST_F(AddGameTest, SetFolderAgainStartsOver) {
    Open("/games/kq1");
    Choose(dialog.dropGames, RowOf(dialog.dropGames, "Gold Rush!"));
    Open("/games/sq1");
    EXPECT_EQ(dialog.dropVersion->count(), 6);
    EXPECT_EQ(dialog.dropGames->count(), 17);
    EXPECT_EQ(Version(), "Common version 2");
    EXPECT_EQ(Name(), "sq1");
    EXPECT_FALSE(IdBoxLooksEnabled());
}

TEST_F(AddGameTest, KnownGamesSetNameIdAndVersion) {
    Open("/games/mh2");
    Choose(dialog.dropGames, RowOf(dialog.dropGames, "Manhunter 2:San Francisco"));
    EXPECT_EQ(Name(), "Manhunter 2:San Francisco");
    EXPECT_EQ(Id(), "MH2");
    EXPECT_EQ(Version(), "Common version 3");
    EXPECT_TRUE(IdBoxLooksEnabled());

    Choose(dialog.dropGames, RowOf(dialog.dropGames, "King's Quest 1"));
    EXPECT_EQ(Name(), "King's Quest 1");
    EXPECT_EQ(Id(), "");
    EXPECT_EQ(Version(), "Common version 2");
    EXPECT_FALSE(IdBoxLooksEnabled());

    Choose(dialog.dropGames, RowOf(dialog.dropGames, "King's Quest 4"));
    EXPECT_EQ(Id(), "KQ4");
    EXPECT_EQ(Version(), "Early version 3");
    Choose(dialog.dropGames, RowOf(dialog.dropGames, "Donald Duck's Playground"));
    EXPECT_EQ(Version(), "Early version 2");
}

TEST_F(AddGameTest, OtherAfterAKnownGameKeepsItsValues) {
    Open("/games/gr");
    Choose(dialog.dropGames, RowOf(dialog.dropGames, "Gold Rush!"));
    Choose(dialog.dropGames, RowOf(dialog.dropGames, "<Other>"));
    EXPECT_EQ(Name(), "Gold Rush!");
    EXPECT_EQ(Id(), "GR");
    EXPECT_EQ(Version(), "Common version 3");
    EXPECT_TRUE(IdBoxLooksEnabled());
}

TEST_F(AddGameTest, TheKeyboardChoosesKnownGamesToo) {
    Open("/games/demo");
    dialog.show();
    dialog.dropGames->setFocus();
    QTest::keyClick(dialog.dropGames, Qt::Key_Up);  // from "<Other>" to the row above it
    EXPECT_EQ(Name(), "Demo Pack #4");
    EXPECT_EQ(Id(), "DM");
    QTest::keyClick(dialog.dropVersion, Qt::Key_Up);  // Common version 3 -> Early version 3
    EXPECT_EQ(Version(), "Early version 3");
    EXPECT_TRUE(IdBoxLooksEnabled());
    QTest::keyClick(dialog.dropVersion, Qt::Key_Up);  // -> Amiga version 2 equiv
    EXPECT_FALSE(IdBoxLooksEnabled()) << "the version list's own change applies the ID rule";
    EXPECT_EQ(Id(), "DM") << "the rule does not touch the text";
}

TEST_F(AddGameTest, OkBuildsTheSpecAndDropsTheIdOfVersion2Profiles) {
    struct Case {
        const char* label;
        int versionRow;
        std::string expectedId;
    };
    const std::vector<Case> cases = {
        {"early v2", 0, ""}, {"amiga v2", 2, ""}, {"early v3", 3, "XY"}, {"amiga v3", 5, "XY"},
    };
    testsupport::TempDir games;
    const std::string folder = (games.path() / "My Game").string();
    std::filesystem::create_directories(folder);
    games.write("My Game/XYdir", {0});
    for (const Case& c : cases) {
        ScriptedPlatform local;
        TFormAddGame form(local, nullptr);
        form.SetFolder(folder);
        Choose(form.dropVersion, 4);
        form.tbId->setText("XY");
        form.tbName->setText("Typed");
        Choose(form.dropVersion, c.versionRow);
        QTest::mouseClick(form.btnOK, Qt::LeftButton);
        EXPECT_EQ(form.Accepted, 1) << c.label;
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.label;
        EXPECT_EQ(form.Spec.profile, &versionProfiles[c.versionRow]) << c.label;
        EXPECT_EQ(form.Spec.gameId, c.expectedId) << c.label;
        EXPECT_EQ(form.tbId->text().toStdString(), "XY") << c.label << ": the box keeps showing it";
        EXPECT_EQ(form.Spec.name, "Typed") << c.label;
        EXPECT_EQ(form.Spec.folder, folder + "/") << c.label;
    }
}

TEST_F(AddGameTest, AnEmptyNameIsAcceptedAndTheRootKeepsOneSeparator) {
    Open("/");
    EXPECT_EQ(Name(), "");
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(dialog.Accepted, 1);
    EXPECT_EQ(dialog.Spec.folder, "/");
    EXPECT_EQ(dialog.Spec.name, "") << "an empty name is accepted";
}

// OK refuses a version 3 profile whose directory file the build would not
// find, naming the file, and stays open for the ID or version to be put right.
TEST_F(AddGameTest, OkWantsTheDirectoryFileOfAVersion3Game) {
    testsupport::TempDir games;
    games.write("MH2DIR", {0});
    struct Case {
        const char* label;
        int versionRow;
        std::string id;
        std::string missing;  // the file named by the refusal; empty when OK is taken
    };
    const std::vector<Case> cases = {
        {"wrong ID", 4, "MH", "MHdir"},
        {"empty ID reads dirs", 3, "", "dirs"},
        {"Amiga version 3", 5, "KQ4", "KQ4dir"},
        {"ID in another letter case", 4, "mh2", ""},
        {"version 2 needs none", 1, "MH", ""},
    };
    for (const Case& c : cases) {
        ScriptedPlatform local;
        TFormAddGame form(local, nullptr);
        form.SetFolder(games.path().string());
        form.show();
        Choose(form.dropVersion, c.versionRow);
        form.tbId->setText(QString::fromStdString(c.id));
        QTest::mouseClick(form.btnOK, Qt::LeftButton);
        if (c.missing.empty()) {
            EXPECT_TRUE(local.messages.empty()) << c.label;
            EXPECT_EQ(form.Accepted, 1) << c.label;
            continue;
        }
        std::string text = "Could not find file: " + games.path().string() + "/" + c.missing +
                           "\nA version 3 game is read through the directory file its ID names.";
        EXPECT_EQ(local.messages, Boxes({{ScriptedPlatform::kAppTitle, text}})) << c.label;
        EXPECT_EQ(form.Accepted, 0) << c.label;
        EXPECT_TRUE(form.isVisible()) << c.label << ": the dialog stays open";
        form.tbId->setText("MH2");  // put right
        QTest::mouseClick(form.btnOK, Qt::LeftButton);
        EXPECT_EQ(form.Accepted, 1) << c.label;
        EXPECT_EQ(form.Spec.gameId, "MH2") << c.label;
    }
    games.write("dirs", {0});
    ScriptedPlatform local;
    TFormAddGame form(local, nullptr);
    form.SetFolder(games.path().string());
    Choose(form.dropVersion, 4);
    QTest::mouseClick(form.btnOK, Qt::LeftButton);
    EXPECT_EQ(form.Accepted, 1) << "an empty ID with a dirs file";
    EXPECT_EQ(form.Spec.gameId, "");
}

TEST_F(AddGameTest, TheNameBoxTakesOnlyWhatWindows1252Holds) {
    Open("/games/kq1");
    dialog.show();
    struct Case {
        QString inserted;
        bool taken;
    };
    const std::vector<Case> cases = {
        {QString::fromUtf8("J\u00F5ulumaa"), true},
        {QString::fromUtf8("\u20AC \u0152 \u017D \u2122"), true},  // the letters of 0x80 to 0x9F
        {QString::fromUtf8("\u0100"), false},
        {QString::fromUtf8("\u65E5\u672C"), false},
        {QString::fromUtf8("\U0001F600"), false},
        {"tab\there", false},
        {"new\nline", false},
        {QString::fromUtf8("\u007F"), false},
    };
    for (const Case& c : cases) {
        dialog.tbName->clear();
        dialog.tbName->insert(c.inserted);  // as a paste does
        EXPECT_EQ(dialog.tbName->text(), c.taken ? c.inserted : QString()) << c.inserted.toStdString();
    }
    dialog.tbName->clear();
    Type(dialog.tbName, QString::fromUtf8("\u00C4\u0100\u00D6"));
    EXPECT_EQ(dialog.tbName->text(), QString::fromUtf8("\u00C4\u00D6"))
        << "a typed character it cannot hold is refused";

    dialog.tbName->clear();
    Type(dialog.tbName, QString(30, QChar(0xC4)));
    EXPECT_EQ(dialog.tbName->text().size(), 25) << "the limit counts characters";
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(dialog.Spec.name, std::string(25, '\xC4')) << "the name is held one byte a character";
}

TEST_F(AddGameTest, ANameSetFromOutsideTheBoxIsCheckedAtOk) {
    Open("/games/kq1");
    dialog.show();
    dialog.tbName->setText(QString::fromUtf8("Caf\u00E9 \u0100"));  // setText passes no validator
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(platform.messages,
              Boxes({{ScriptedPlatform::kAppTitle, "The name cannot hold the character \"\u0100\"."}}));
    EXPECT_EQ(dialog.Accepted, 0);
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
}

TEST_F(AddGameTest, DefaultNamesFromFolderNamesReplaceWhatTheImageCannotHold) {
    struct Case {
        std::string folder;
        QString shown;
        std::string held;
    };
    const std::vector<Case> cases = {
        {"/games/\u00C4gypten \u65E5\u672C", QString::fromUtf8("\u00C4gypten ??"), "\xC4gypten ??"},
        {"/games/" + std::string(15, 'x') + "\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9",
         QString::fromUtf8(std::string(15, 'x') + "\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9"),
         std::string(15, 'x') + std::string(10, '\xE9')},  // 25 characters, not 25 bytes of UTF-8
        {"/games/bad\xFF" "byte", "bad?byte", "bad?byte"},
    };
    for (const Case& c : cases) {
        ScriptedPlatform local;
        TFormAddGame form(local, nullptr);
        form.SetFolder(c.folder);
        EXPECT_EQ(form.tbName->text(), c.shown) << c.folder;
        QTest::mouseClick(form.btnOK, Qt::LeftButton);
        EXPECT_EQ(form.Spec.name, c.held) << c.folder;
    }
}

TEST_F(AddGameTest, EnterPressesTheFocusedButton) {
    struct Case {
        QPushButton* TFormAddGame::*button;
        int accepted;
    };
    for (const Case& c : {Case{&TFormAddGame::btnOK, 1}, Case{&TFormAddGame::btnCancel, 0}}) {
        ScriptedPlatform local;
        TFormAddGame form(local, nullptr);
        form.SetFolder("/games/kq1");
        form.show();
        QPushButton* button = form.*c.button;
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(form.Accepted, c.accepted) << button->objectName().toStdString();
        EXPECT_FALSE(form.isVisible()) << button->objectName().toStdString();
    }
}

TEST_F(AddGameTest, TheGamesListShowsItsFocusMarkWhenTheDialogOpens) {
    Open("/games/kq1");
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.dropGames);
    QStyleOption option;
    option.initFrom(dialog.dropGames);
    EXPECT_TRUE(option.state & QStyle::State_HasFocus);
    EXPECT_TRUE(option.state & QStyle::State_KeyboardFocusChange) << "the style is told to draw the mark";
    dialog.close();
}

// The frame is drawn where it can be seen: grey with a white line inside,
// its top through the caption's middle and above the games list, broken by
// the caption a little in from its left end.
TEST_F(AddGameTest, GroupBoxesDrawAnEtchedFrameWithTheCaptionSetIntoIt) {
    Open("/games/kq1");
    dialog.show();
    QApplication::processEvents();
    for (QGroupBox* box : {dialog.GroupBox1, dialog.GroupBox2}) {
        auto* etched = dynamic_cast<EtchedGroupBox*>(box);
        ASSERT_NE(etched, nullptr);
        const std::string name = box->objectName().toStdString();
        QImage image = box->grab().toImage();
        int top = etched->FrameTop();
        QRect caption = etched->CaptionRect();
        EXPECT_LT(top, 16) << name << ": above the first control";
        EXPECT_GT(top, 0) << name;
        EXPECT_EQ(QColor(image.pixel(2, top)), EtchedGroupBox::kShadow) << name;
        EXPECT_EQ(QColor(image.pixel(2, top + 1)), EtchedGroupBox::kHighlight) << name;
        EXPECT_EQ(QColor(image.pixel(box->width() - 3, top)), EtchedGroupBox::kShadow) << name;
        EXPECT_EQ(QColor(image.pixel(0, box->height() - 20)), EtchedGroupBox::kShadow) << name << ": left side";
        EXPECT_EQ(QColor(image.pixel(box->width() - 2, box->height() / 2 + 20)), EtchedGroupBox::kShadow)
            << name << ": right side";
        EXPECT_EQ(QColor(image.pixel(box->width() / 2, box->height() - 2)), EtchedGroupBox::kShadow)
            << name << ": bottom";
        EXPECT_EQ(caption.left(), EtchedGroupBox::kCaptionIndent) << name;
        EXPECT_GT(caption.width(), box->fontMetrics().horizontalAdvance(box->title())) << name;
        int shadowInCaption = 0, darkInCaption = 0;
        for (int x = caption.left(); x <= caption.right(); ++x) {
            if (QColor(image.pixel(x, top)) == EtchedGroupBox::kShadow) ++shadowInCaption;
            for (int y = caption.top(); y <= caption.bottom(); ++y)
                if (QColor(image.pixel(x, y)).lightness() < 100) ++darkInCaption;
        }
        EXPECT_EQ(shadowInCaption, 0) << name << ": the frame is broken where the caption is";
        EXPECT_GT(darkInCaption, 20) << name << ": the caption is drawn there";
        EXPECT_EQ(box->palette().color(QPalette::Window), QColor(240, 248, 255)) << name;
    }
    dialog.close();
}

TEST_F(AddGameTest, CancelAndCloseLeaveAcceptedAtZero) {
    Open("/games/kq1");
    dialog.show();
    QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    EXPECT_EQ(dialog.Accepted, 0);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Spec.folder, "") << "nothing was built";

    dialog.show();
    dialog.close();
    EXPECT_EQ(dialog.Accepted, 0);
}

TEST_F(AddGameTest, EnterAndEscapeHaveNoSpecialMeaning) {
    Open("/games/kq1");
    dialog.show();
    dialog.tbName->setFocus();
    QTest::keyClick(dialog.tbName, Qt::Key_Escape);
    QTest::keyClick(dialog.tbName, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Accepted, 0);
    EXPECT_FALSE(dialog.btnOK->isDefault());
    EXPECT_FALSE(dialog.btnOK->autoDefault());
    EXPECT_FALSE(dialog.btnCancel->autoDefault());
    dialog.close();
}

TEST_F(AddGameTest, TypedTextIsLimitedToTheFieldLengths) {
    Open("/games/kq1");
    dialog.show();
    dialog.tbName->clear();
    QTest::keyClicks(dialog.tbName, "A name that is far too long for the image");
    EXPECT_EQ(Name(), "A name that is far too lo");
    Choose(dialog.dropVersion, 3);
    QTest::keyClicks(dialog.tbId, "ABCD");
    EXPECT_EQ(Id(), "ABC");
    dialog.close();
}

TEST_F(AddGameTest, FocusOrderPutsTheVersionListBeforeTheName) {
    std::vector<QWidget*> expected = {dialog.dropGames, dialog.tbPath,       dialog.dropVersion, dialog.tbName,
                                      dialog.tbId,      dialog.btnAutodetect, dialog.btnOK,      dialog.btnCancel};
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        QWidget* next = expected[i]->nextInFocusChain();
        while (next && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
        EXPECT_EQ(next, expected[i + 1]) << expected[i]->objectName().toStdString();
    }
}

TEST_F(AddGameTest, LayoutFollowsTheForm) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "FormAddGame");
    EXPECT_EQ(dialog.size(), QSize(425, 185));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "a fixed dialog border";
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.GroupBox1->geometry(), QRect(0, 0, 425, 66));
    EXPECT_EQ(dialog.GroupBox2->geometry(), QRect(0, 66, 425, 94));
    EXPECT_EQ(dialog.Panel5->geometry(), QRect(0, 160, 425, 25));
    EXPECT_EQ(dialog.Panel11->geometry(), QRect(281, 0, 144, 25));
    EXPECT_EQ(dialog.btnOK->geometry(), QRect(72, 0, 72, 25));
    EXPECT_EQ(dialog.dropGames->geometry(), QRect(8, 16, 409, 21));
    EXPECT_EQ(dialog.btnAutodetect->geometry(), QRect(312, 62, 105, 25));
    EXPECT_TRUE(dialog.Label2->font().bold());
    EXPECT_FALSE(dialog.Label5->font().bold());
    EXPECT_EQ(dialog.font().pixelSize(), 11);
    dialog.close();
}

// Auto Detect reads the folder's agidata.ovl.
class AutoDetectTest : public AddGameTest {
protected:
    void SetUp() override { Open(dir.path().string()); }
    void Detect() { QTest::mouseClick(dialog.btnAutodetect, Qt::LeftButton); }
    testsupport::TempDir dir;
};

TEST_F(AutoDetectTest, MissingFileIsNamedInThePlainBox) {
    Detect();
    EXPECT_EQ(platform.messages,
              Boxes({{ScriptedPlatform::kAppTitle, "Could not find file: " + dir.path().string() +
                                                                      "/agidata.ovl"}}));
    EXPECT_EQ(Version(), "Common version 2");
}

TEST_F(AutoDetectTest, FoundVersionsSelectTheirProfile) {
    struct Case {
        std::vector<std::uint8_t> file;
        std::string version;
        std::string text;
    };
    auto text = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    const std::vector<Case> cases = {
        {gamewriter::EncodeAgidata("2.272"), "Early version 2", "Found Version: Early version 2, 2.0272"},
        {gamewriter::EncodeAgidata("3.002.086"), "Early version 3", "Found Version: Early version 3, 3.2086"},
        {gamewriter::EncodeAgidata("3.002.098"), "Common version 3", "Found Version: Common version 3, 3.2149"},
        {text("2.440"), "Common version 2", "Found Version: Common version 2, 2.0917"},
        {text("v12.345"), "Early version 2", "Found Version: Early version 2, 2.0272"},
    };
    for (const Case& c : cases) {
        platform.messages.clear();
        Choose(dialog.dropVersion, 5);
        dir.write("agidata.ovl", c.file);
        Detect();
        EXPECT_EQ(platform.messages, Boxes({{"Version found!", c.text}})) << c.version;
        EXPECT_EQ(Version(), c.version);
        EXPECT_EQ(IdBoxLooksEnabled(), c.version.find("version 3") != std::string::npos) << c.version;
    }
}

TEST_F(AutoDetectTest, AVersion3GameGetsItsIdFromItsDirectoryFile) {
    struct Case {
        const char* label;
        std::string agidata;
        std::string directoryFile;  // empty for none
        QString typedId;
        QString id;                 // afterwards
    };
    const std::vector<Case> cases = {
        {"the game's file", "3.002.149", "", "", "TG"},
        {"dirs gives the empty ID", "3.002.149", "dirs", "", ""},
        {"no directory file", "3.002.086", "none", "", ""},
        {"a typed ID stays", "3.002.149", "", "XX", "XX"},
        {"version 2 takes none", "2.917", "", "", ""},
    };
    for (const Case& c : cases) {
        testsupport::TempDir folder;
        gamewriter::WriteGameFolder(testsupport::SmallGame(3), folder.path());  // TGdir
        if (!c.directoryFile.empty()) std::filesystem::remove(folder.path() / "TGdir");
        if (c.directoryFile == "dirs") folder.write("dirs", {0});
        folder.write("agidata.ovl", gamewriter::EncodeAgidata(c.agidata));
        ScriptedPlatform local;
        TFormAddGame form(local, nullptr);
        form.SetFolder(folder.path().string());
        Choose(form.dropVersion, 4);
        form.tbId->setText(c.typedId);
        QTest::mouseClick(form.btnAutodetect, Qt::LeftButton);
        EXPECT_EQ(form.tbId->text(), c.id) << c.label;
        ASSERT_EQ(local.messages.size(), 1u) << c.label;
        EXPECT_EQ(local.messages[0].title, "Version found!") << c.label;
    }
}

TEST_F(AutoDetectTest, UpperCaseFileNameIsFound) {
    dir.write("AGIDATA.OVL", gamewriter::EncodeAgidata("3.002.149"));
    Detect();
    EXPECT_EQ(platform.messages, Boxes({{"Version found!", "Found Version: Common version 3, 3.2149"}}));
}

TEST_F(AutoDetectTest, NoVersionKeepsTheSelection) {
    auto text = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    for (const auto& file : {text(""), text("no digits here"), text("3.1 then 2.9"), text("Version 2.91")}) {
        platform.messages.clear();
        Choose(dialog.dropVersion, 4);
        dir.write("agidata.ovl", file);
        Detect();
        EXPECT_EQ(platform.messages, Boxes({{"Version not found!", "Unable to find version"}}));
        EXPECT_EQ(Version(), "Common version 3");
        EXPECT_TRUE(IdBoxLooksEnabled());
    }
}

}  // namespace
}  // namespace zemra
