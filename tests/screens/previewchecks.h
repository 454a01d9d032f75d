// The checks of the preview program's pages against a game folder: each
// walks its pages with the keys a user would press and compares what the
// screen shows with what the core's readers and the host renderer make of
// the folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "agiread/error.h"
#include "rombuild/builddriver.h"
#include "screens/foldergame.h"
#include "console/screenrule.h"
#include "screens/navigator.h"
#include "screens/picturecheck.h"
#include "screens/screenssupport.h"
#include "screens/screentext.h"
#include "screens/session.h"
#include "screens/viewcheck.h"
#include "screens/soundplay.h"
#include "agisound/agisound.h"
#include "support/tempdir.h"
#include "console/viewrule.h"
#include "viewdraw/viewdraw.h"

namespace zemra::screenstest {

using screens::AsRead;
using screens::ReadScreenText;
using screens::ReadTextAt;
using screens::ReadTextLine;
using screens::Session;

inline const char* PreviewProgram() { return ZEMRA_PREVIEW_BIN; }
inline std::string BundledVocabulary() { return std::string(ZEMRA_BINARY_DIR) + "/vocab.bin"; }

class QuietProgress : public ProgressDisplay {
public:
    void SelectRow(int) override {}
    void Repaint() override {}
    void SetStatus(const std::string&) override {}
};

// An image of the preview program and `games`, built as `zemra build` builds it.
inline std::vector<std::uint8_t> BuildPreviewImage(const std::vector<GameSpec>& games) {
    testsupport::TempDir dir;
    std::string out = (dir.path() / "preview.gba").string();
    QuietProgress progress;
    const BuildResult result = BuildRom(PreviewProgram(), out, BundledVocabulary(), games, progress);
    if (result.error) throw std::runtime_error("the image did not build: " + result.error->message());
    return testsupport::ReadFileBytes(out);
}

inline std::string PadTo(std::string text, std::size_t column) {
    if (text.size() < column) text.resize(column, ' ');
    return text;
}

inline std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

// The line, among those of the screen, equal to `expected` as the reader
// gives it back; the screen's text when there is none.
inline testing::AssertionResult ScreenHasLine(const screens::Screen& screen, const std::string& expected,
                                              int firstColumn = 0, int columns = screens::kTextColumns) {
    std::string wanted = AsRead(expected);
    while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
    for (int line = 0; line < screens::kTextLines; ++line)
        if (ReadTextAt(screen, firstColumn * 6, line * 10, columns) == wanted) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no line reads \"" << wanted << "\" on\n" << ReadScreenText(screen);
}

// A fault's text on the error pages, whole and in whole words: the lines
// from the one it starts on, joined by spaces, give it back, each line but
// the last broken where a space was.
inline testing::AssertionResult ScreenHasWholeWords(const screens::Screen& screen, const std::string& text) {
    const std::string wanted = AsRead(text);
    for (int first = 0; first < screens::kTextLines; ++first) {
        std::string joined = screens::ReadTextLine(screen, first);
        if (joined.empty() || wanted.compare(0, joined.size(), joined) != 0) continue;
        for (int line = first + 1; joined.size() < wanted.size() && line < screens::kTextLines; ++line) {
            if (wanted[joined.size()] != ' ') break;  // the line broke inside a word
            // Appended in two steps: GCC 12 at -O3 takes " " + text for
            // overlapping copies.
            joined += ' ';
            joined += screens::ReadTextLine(screen, line);
        }
        if (joined == wanted) return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "\"" << wanted << "\" is not shown in whole words on\n"
                                       << ReadScreenText(screen);
}

// The columns of a list's lines left of its scroll marks, which stand in
// the last column.
constexpr int kListColumns = screens::kTextColumns - 1;

// The scroll marks of a list of `count` entries shown on `lines` lines from
// `firstLine`, the selected one `selected`: the list's first line is marked
// when entries are above, its last when entries are below.
inline void ExpectScrollMarks(const screens::Screen& screen, int firstLine, int lines, int selected, int count) {
    const int top = selected < lines ? 0 : selected - lines + 1;
    const int x = kListColumns * 6;
    for (int line = firstLine; line < firstLine + lines; ++line) {
        std::string mark;
        if (line == firstLine && top > 0) mark = "\x1E";
        if (line == firstLine + lines - 1 && top + lines < count) mark += "\x1F";
        if (mark.size() == 2) mark = "?";  // a list of one line marked both ways: no list here has one
        EXPECT_EQ(mark, ReadTextAt(screen, x, line * 10, 1))
            << "line " << line << " with entry " << selected << " of " << count << " selected on\n"
            << ReadScreenText(screen);
    }
}

// The menu lists every game by number and name, the damaged ones marked
// (bit G of `damaged` for game index G); Down steps through them, and the
// list's scroll marks show where it goes on.
inline void CheckMenu(Session& session, const std::vector<std::string>& names, std::uint32_t damaged = 0) {
    screens::GoToMenu(session);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) session.press(screens::KEY_DOWN);
        ASSERT_EQ(i, session.probe().item);
        std::string number = std::to_string(i + 1);
        std::string line = std::string(i + 1 >= 10 ? 1 : 2, ' ') + number + " " + names[i];
        if ((damaged >> i) & 1) line = PadTo(line, 31) + "damaged";
        EXPECT_TRUE(ScreenHasLine(session.screen(), line, 0, kListColumns)) << "game " << i + 1;
        ExpectScrollMarks(session.screen(), 2, screens::kTextLines - 3, static_cast<int>(i),
                          static_cast<int>(names.size()));
    }
    EXPECT_FALSE(session.tryPress(screens::KEY_DOWN, 30)) << "Down went past the last game";
}

// The game page's version and counts.
inline void CheckGamePage(Session& session, int index, const FolderGame& game) {
    screens::OpenGame(session, index);
    screens::Screen screen = session.screen();
    EXPECT_EQ(AsRead(game.spec.name), ReadTextAt(screen, 0, 0, static_cast<int>(game.spec.name.size())));
    EXPECT_TRUE(ScreenHasLine(screen, "Version " + std::to_string(game.spec.profile->major) + ", code " +
                                          Hex4(game.spec.profile->versionCode)));
    EXPECT_TRUE(ScreenHasLine(screen, PadTo("Logics " + std::to_string(game.present[LOGIC]), 14) + "Pictures " +
                                          std::to_string(game.present[PICTURE])));
    EXPECT_TRUE(ScreenHasLine(screen, PadTo("Views " + std::to_string(game.present[VIEW]), 14) + "Sounds " +
                                          std::to_string(game.present[SOUND])));
    EXPECT_TRUE(ScreenHasLine(screen, PadTo("Objects " + std::to_string(game.objects.size()), 14) + "Words " +
                                          std::to_string(game.records.size())));
    EXPECT_TRUE(ScreenHasLine(screen, "Logics with a word usage map " + std::to_string(game.mappedLogics())));
}

// Frames each picture took from the key press that asked for it.
struct PictureFrames {
    std::string game;
    int picture = 0;
    int frames = 0;
};

// The picture on the screen is `canvas` in the view the probe gives, and
// the label, unless hidden, gives its number and view.
inline void ExpectPictureShown(Session& session, const PictureCanvas& canvas, const std::string& what) {
    screens::Screen screen = session.screen();
    screens::PictureView view = screens::PictureView::Of(session.probe());
    screens::PictureDifference difference =
        screens::ComparePicture(screen, view.priority ? canvas.priority : canvas.visual, view);
    EXPECT_EQ(0, difference.differing) << what << ": " << difference.describe();
    std::string label = view.label;
    while (!label.empty() && label.back() == ' ') label.pop_back();
    EXPECT_EQ(label, ReadTextAt(screen, 0, 0, static_cast<int>(view.label.size()))) << what;
    if (view.label.empty()) return;  // the keys go with the label
    EXPECT_EQ(view.top >= 0 ? "L/R: picture  A: squeezed  Up/Down: rows" : "L/R: picture  A: rows one to one",
              ReadTextLine(screen, screens::kTextLines - 2))
        << what;
    EXPECT_EQ("Select: priority  Start: hide  B: back", ReadTextLine(screen, screens::kTextLines - 1)) << what;
}

// Every view of the picture on the screen, key by key, each compared with
// the host's drawing: A the rows one to one from the top, Down from the
// bottom, Select the priority screen, Start without the label, and back.
inline void CheckPictureViews(Session& session, const PictureCanvas& canvas, const std::string& what) {
    struct Step {
        std::uint32_t key;
        std::uint32_t sub;  // the view bits after it
    };
    const std::uint32_t bottom = kPictureRows | (ZEMRA_LAST_TOP << kPictureTopShift);
    const Step steps[] = {
        {screens::KEY_A, kPictureRows},
        {screens::KEY_DOWN, bottom},
        {screens::KEY_SELECT, bottom | kPicturePriority},
        {screens::KEY_START, bottom | kPicturePriority | kPictureNoLabel},
        {screens::KEY_A, kPicturePriority | kPictureNoLabel},
        {screens::KEY_SELECT, kPictureNoLabel},
        {screens::KEY_START, 0},
    };
    const std::uint32_t noEnd = session.probe().sub & kPictureNoEnd;
    for (const Step& step : steps) {
        session.press(step.key);
        ASSERT_EQ(step.sub | noEnd, session.probe().sub) << what << " after key " << step.key;
        ExpectPictureShown(session, canvas, what + " in view " + std::to_string(step.sub));
    }
}

// Steps R through every picture from the first: the numbers the folder has,
// in order, each one's pixels as the host renderer draws the folder's
// stream, and its number in the label; the first picture also in every view.
inline void CheckPictures(Session& session, int index, const FolderGame& game, std::vector<PictureFrames>* frames,
                          bool comparePixels = true) {
    int openFrames = screens::OpenChoice(session, index, screens::CHOICE_PICTURES);
    if (game.pictures.empty()) {
        EXPECT_EQ(-1, static_cast<std::int32_t>(session.probe().item));
        return;
    }
    for (std::size_t k = 0; k < game.pictures.size(); ++k) {
        int number = game.pictures[k];
        int taken = k == 0 ? openFrames : session.press(screens::KEY_R);
        ASSERT_EQ(static_cast<std::uint32_t>(number), session.probe().item)
            << "after picture " << (k ? game.pictures[k - 1] : -1);
        if (frames) frames->push_back({game.spec.name, number, taken});
        if (!comparePixels) continue;
        auto canvas = DrawOnHost(game.pictureStream(number), game.spec.profile->major);
        const std::string what = game.spec.name + " picture " + std::to_string(number);
        ExpectPictureShown(session, *canvas, what);
        if (k == 0) CheckPictureViews(session, *canvas, what);
    }
    // R after the last picture wraps round to the first.
    session.press(screens::KEY_R);
    EXPECT_EQ(static_cast<std::uint32_t>(game.pictures.front()), session.probe().item);
}

// The columns of a word's text and of an object's name.
constexpr std::size_t kWordTextColumns = 29;
constexpr std::size_t kObjectNameColumns = 26;

// A text in `width` columns as the program shows it: whole when it fits,
// else its first width - 1 characters and the mark of a text that goes on.
inline std::string Fitted(const std::string& text, std::size_t width) {
    return text.size() <= width ? text : text.substr(0, width - 1) + "\x85";
}

// The line of a word record: its text from column 1, its number at 31 and
// the vocabulary flag V at 37.
inline std::string WordLine(const WordRecord& record, bool flagged) {
    std::string line = PadTo(" " + Fitted(record.text, kWordTextColumns), 31) + std::to_string(record.number & 0x7FFF);
    return flagged ? PadTo(line, 37) + "V" : line;
}

// The selected line's text that is too long for its `width` columns from
// `column` scrolls through them, a character a step: frame by frame it
// shows the windows from the text's start on, in order, up to the one that
// ends with its end, and then its start again. Returns the windows seen.
inline int CheckScrolling(Session& session, int column, std::size_t width, const std::string& text) {
    if (text.size() <= width) return 0;
    const std::size_t last = text.size() - width;
    auto windowAt = [&](std::size_t offset) { return AsRead(Fitted(text.substr(offset), width)); };
    int line = -1;
    for (int l = 0; l < screens::kTextLines && line < 0; ++l)
        if (ReadTextAt(session.screen(), column * 6, l * 10, static_cast<int>(width)) == windowAt(0)) line = l;
    if (line < 0) {
        ADD_FAILURE() << "no line shows the start of \"" << text << "\" on\n" << ReadScreenText(session.screen());
        return 0;
    }
    std::size_t offset = 0;
    int seen = 1;
    bool wrapped = false;
    const int patience = 60 + static_cast<int>(text.size()) * 10 + 120;
    for (int frame = 0; frame < patience && !wrapped; ++frame) {
        session.runFrame();
        std::string shown = ReadTextAt(session.screen(), column * 6, line * 10, static_cast<int>(width));
        if (shown == windowAt(offset)) continue;
        if (offset < last && shown == windowAt(offset + 1)) {
            ++offset;
            ++seen;
        } else if (offset == last && shown == windowAt(0)) {
            wrapped = true;
        } else {
            ADD_FAILURE() << "after offset " << offset << " of \"" << text << "\" the line shows \"" << shown << "\"";
            return seen;
        }
    }
    EXPECT_TRUE(wrapped) << "\"" << text << "\" stopped scrolling at offset " << offset << " of " << last;
    return seen;
}

// A mark's text: its label and the logics in ascending order, each with a
// space after it, as long as the text with the logic leaves room on the two
// lines for "+NNN more", which counts the rest.
inline std::string MarksText(int mark, const std::vector<int>& logics) {
    std::string text = "Mark " + std::to_string(mark) + ": ";
    std::size_t shown = 0;
    while (shown < logics.size() &&
           text.size() + std::to_string(logics[shown]).size() + 1 <= 2 * screens::kTextColumns - 9)
        text += std::to_string(logics[shown++]) + " ";
    if (logics.empty()) text += "none";
    if (shown < logics.size()) text += "+" + std::to_string(logics.size() - shown) + " more";
    return text;
}

// What the marks of the words page showed, counted over the checks (the
// last record of a letter is checked twice).
struct MarksShown {
    int* scrolled = nullptr;  // when set, the selected long texts' scrolling is checked and its windows counted
    int checks = 0;
    int marked = 0;  // checks of records with a logic under mark 1 or mark 2
    int cut = 0;     // checks of records with a list cut to "+N more"
};

// The lines under the list for the selected record: its number and flag,
// then each mark's logics as the core's analysis of the folder's logics
// gives them, a text longer than a line going on in the next.
inline void CheckMarks(const screens::Screen& screen, const FolderGame& game, const WordRecord& record,
                       MarksShown& shown) {
    bool flagged = game.flaggedNumbers.count(record.number) > 0;
    std::vector<std::string> lines{"Word " + std::to_string(record.number & 0x7FFF) +
                                   (flagged ? ", vocabulary flag set" : ", no vocabulary flag")};
    bool marked = false;
    bool cut = false;
    for (int mark : {1, 2}) {
        std::vector<int> logics = game.logicsMarking(record.number, mark);
        std::string text = MarksText(mark, logics);
        marked = marked || !logics.empty();
        cut = cut || text.find(" more") != std::string::npos;
        for (std::size_t at = 0; at < text.size(); at += screens::kTextColumns)
            lines.push_back(text.substr(at, screens::kTextColumns));
    }
    ++shown.checks;
    shown.marked += marked;
    shown.cut += cut;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string expected = AsRead(lines[k]);
        while (!expected.empty() && expected.back() == ' ') expected.pop_back();
        EXPECT_EQ(expected, ReadTextLine(screen, 11 + static_cast<int>(k)))
            << "word \"" << record.text << "\" line " << k << " on\n"
            << ReadScreenText(screen);
    }
    for (int line = 11 + static_cast<int>(lines.size()); line < screens::kTextLines; ++line)
        EXPECT_EQ("", ReadTextLine(screen, line)) << "word \"" << record.text << "\"";
}

// Every letter's records, each one's text and number as WORDS.TOK gives
// them and its flag as the vocabulary file gives it, and how many; for each
// selected record, its marks.
inline void CheckWords(Session& session, int index, const FolderGame& game, MarksShown* marks = nullptr) {
    MarksShown ignored;
    MarksShown& shown = marks ? *marks : ignored;
    screens::OpenChoice(session, index, screens::CHOICE_WORDS);
    if (game.records.empty()) {
        EXPECT_TRUE(ScreenHasLine(session.screen(), "This game has no words."));
        EXPECT_EQ("B: back", ReadTextLine(session.screen(), screens::kTextLines - 1));
        return;
    }
    for (int letter = 0; letter < 26; ++letter) {
        std::vector<WordRecord> records = game.recordsOfLetter(static_cast<char>('a' + letter));
        if (records.empty()) continue;
        SCOPED_TRACE(std::string("letter ") + static_cast<char>('a' + letter));
        screens::OpenWords(session, index, letter);
        auto expectRecord = [&](const WordRecord& record) {
            screens::Screen screen = session.screen();
            EXPECT_TRUE(ScreenHasLine(screen, WordLine(record, game.flaggedNumbers.count(record.number) > 0), 0,
                                      kListColumns));
            ExpectScrollMarks(screen, 3, 8, static_cast<int>(session.probe().sub), static_cast<int>(records.size()));
            CheckMarks(screen, game, record, shown);
            EXPECT_EQ("Lt/Rt: letter  Up/Dn, L/R: word  B: back", ReadTextLine(screen, 2)) << "the keys' hint";
            if (shown.scrolled) *shown.scrolled += CheckScrolling(session, 1, kWordTextColumns, record.text);
        };
        expectRecord(records.front());
        // Down through every record, L back a screen at a time, R forward.
        int last = static_cast<int>(records.size()) - 1;
        for (int k = 1; k <= last; ++k) {
            session.press(screens::KEY_DOWN);
            ASSERT_EQ(static_cast<std::uint32_t>(k), session.probe().sub);
            expectRecord(records[k]);
        }
        while (session.probe().sub > 0) {
            std::uint32_t sub = session.probe().sub;
            session.press(screens::KEY_L);
            ASSERT_EQ(sub > 8 ? sub - 8 : 0, session.probe().sub);
        }
        while (static_cast<int>(session.probe().sub) < last) {
            std::uint32_t sub = session.probe().sub;
            session.press(screens::KEY_R);
            ASSERT_EQ(std::min<std::uint32_t>(sub + 8, last), session.probe().sub);
        }
        expectRecord(records.back());
        EXPECT_FALSE(session.tryPress(screens::KEY_DOWN, 30)) << "Down went past the letter's last record";
    }
}

// Every object slot up to the last named one: its number, its name as the
// object file holds it, and its starting room.
// A selected name too long for its place scrolls through it; `scrolled`,
// when given, counts the windows seen.
inline void CheckObjects(Session& session, int index, const FolderGame& game, int* scrolled = nullptr) {
    screens::OpenChoice(session, index, screens::CHOICE_OBJECTS);
    if (game.objects.empty()) {
        EXPECT_TRUE(ScreenHasLine(session.screen(), "This game has no objects."));
        return;
    }
    for (const FolderObject& object : game.objects) {
        while (static_cast<int>(session.probe().item) < object.number) session.press(screens::KEY_DOWN);
        std::string number = std::to_string(object.number);
        std::string line = std::string(5 - number.size(), ' ') + number + " " +
                           Fitted(object.nameInside ? object.name : "(name outside the names)", kObjectNameColumns);
        EXPECT_TRUE(ScreenHasLine(session.screen(), PadTo(line, 33) + std::to_string(object.room), 0, kListColumns))
            << "object " << object.number << " in room " << object.room;
        ExpectScrollMarks(session.screen(), 2, 12, object.number, game.objects.back().number + 1);
        if (scrolled && object.nameInside) *scrolled += CheckScrolling(session, 6, kObjectNameColumns, object.name);
    }
    EXPECT_FALSE(session.tryPress(screens::KEY_DOWN, 30)) << "Down went past the last object";
}

// The views page's line of where it is: "View 3  loop 1 of 4  cel 0 of 2".
inline std::string ViewLine(int view, const std::vector<std::uint8_t>& record, int loop, int cel) {
    ViewHeader header;
    ReadViewHeader(record.data(), record.size(), header);
    std::string line = "View " + std::to_string(view);
    if (header.loopCount == 0) return line + "  no loops";
    int cels = 0;
    CountCels(record.data(), record.size(), loop, cels);
    line += "  loop " + std::to_string(loop) + " of " + std::to_string(header.loopCount);
    if (cels == 0) return line + "  no cels";
    return line + "  cel " + std::to_string(cel) + " of " + std::to_string(cels);
}

// The description's lines by the rule of console/viewrule.h, in at most
// `lines` lines, without the spaces that end them (which read back as nothing).
inline std::vector<std::string> DescriptionLines(const std::vector<std::uint8_t>& record, int lines) {
    const char* text = nullptr;
    std::size_t length = 0;
    std::vector<std::string> shown;
    if (ReadDescription(record.data(), record.size(), text, length) != ViewFault::kNone || !text) return shown;
    const int size = static_cast<int>(length);
    for (int start = 0, line = 0; line < lines && start < size; ++line) {
        const bool last = line + 1 == lines;
        const int end = last ? size : DescriptionLineEnd(text, size, start);
        std::string piece(text + start, text + end);
        for (char& c : piece)
            if (static_cast<unsigned char>(c) < ' ') c = ' ';
        piece = last ? Fitted(piece, screens::kTextColumns) : piece;
        while (!piece.empty() && piece.back() == ' ') piece.pop_back();  // as the screen reads back
        shown.push_back(piece);
        start = DescriptionNextStart(text, size, end);
    }
    return shown;
}

// The views page shows cel `cel` of loop `loop` of view `number`: its place
// and size in the lines above the cel, its pixels as the host's decoder
// draws the folder's record, and the description under it.
inline void ExpectCelShown(Session& session, int number, const std::vector<std::uint8_t>& record, int loop, int cel,
                           const std::string& what) {
    const screens::Screen screen = session.screen();
    const ZemraProbe probe = session.probe();
    ASSERT_EQ(static_cast<std::uint32_t>(number), probe.item) << what;
    ASSERT_EQ(static_cast<std::uint32_t>(loop | cel << kViewCelShift), probe.sub & 0xFFFF) << what;
    EXPECT_EQ(AsRead(ViewLine(number, record, loop, cel)), ReadTextLine(screen, 1)) << what;
    // As the page reads it: the header, the description, the loop's cels,
    // then the cel when there is one.
    ViewHeader header;
    ViewFault fault = ReadViewHeader(record.data(), record.size(), header);
    const char* text = nullptr;
    std::size_t length = 0;
    const ViewFault textFault = ReadDescription(record.data(), record.size(), text, length);
    int cels = 0;
    if (fault == ViewFault::kNone && header.loopCount > 0) fault = CountCels(record.data(), record.size(), loop, cels);
    ViewCel info;
    if (fault == ViewFault::kNone && cels > 0) fault = ReadCel(record.data(), record.size(), loop, cel, info);
    const bool drawable = fault == ViewFault::kNone && cels > 0;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(info.width) * info.height);
    if (drawable) fault = DrawCel(record.data(), record.size(), info, pixels.data(), info.width, info.height);
    if (fault == ViewFault::kNone) fault = textFault;
    EXPECT_EQ(fault != ViewFault::kNone, (probe.sub & kViewDamaged) != 0) << what;
    if (fault == ViewFault::kNone && !drawable) {
        EXPECT_EQ("", ReadTextLine(screen, 2)) << what;
    } else if (fault == ViewFault::kNone) {
        std::string size = std::to_string(info.width) + " x " + std::to_string(info.height);
        if (info.mirrored) size += "  mirrored";
        if (probe.sub & kViewAnimating) size += "  animating";
        EXPECT_EQ(size, ReadTextLine(screen, 2)) << what;
    } else {
        EXPECT_EQ(AsRead(DescribeViewFault(fault)), ReadTextLine(screen, 2)) << what;
    }
    // Every key the page takes is named on its last two lines.
    EXPECT_EQ("L/R: view  Up/Dn: loop  Lt/Rt: cel", ReadTextLine(screen, screens::kTextLines - 2)) << what;
    const bool hasText = text && length > 0;
    const char* keys = hasText && (probe.sub & kViewWholeText) ? "A: animate  Select: cel  B: back"
                       : hasText                                ? "A: animate  Select: text  B: back"
                                                                : "A: animate  B: back";
    EXPECT_EQ(keys, ReadTextLine(screen, screens::kTextLines - 1)) << what;
    if (probe.sub & kViewWholeText) return;
    const screens::ViewDifference difference = screens::CompareCel(screen, record, loop, cel);
    EXPECT_EQ(0, difference.differing) << what << ": " << difference.describe();
    const std::vector<std::string> lines = DescriptionLines(record, ZEMRA_DESCRIPTION_LINES);
    for (std::size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(AsRead(lines[k]), ReadTextLine(screen, ZEMRA_DESCRIPTION_LINE + static_cast<int>(k))) << what;
}

// Steps R through every view from the first: the numbers the folder has,
// in order; in each, Down through its loops and Right through each loop's
// cels, every cel compared with the host's decoding of the folder's record.
// `frames` collects the frames each view took to show from the key press
// that asked for it; without `compareCels` only the views are stepped.
inline void CheckViews(Session& session, int index, const FolderGame& game, std::vector<PictureFrames>* frames,
                       bool compareCels = true) {
    int openFrames = screens::OpenChoice(session, index, screens::CHOICE_VIEWS);
    if (game.views.empty()) {
        EXPECT_EQ(-1, static_cast<std::int32_t>(session.probe().item));
        EXPECT_TRUE(ScreenHasLine(session.screen(), "This game has no views."));
        return;
    }
    for (std::size_t k = 0; k < game.views.size(); ++k) {
        const int number = game.views[k];
        const int taken = k == 0 ? openFrames : session.press(screens::KEY_R);
        ASSERT_EQ(static_cast<std::uint32_t>(number), session.probe().item)
            << "after view " << (k ? game.views[k - 1] : -1);
        if (frames) frames->push_back({game.spec.name, number, taken});
        if (!compareCels) continue;
        const std::vector<std::uint8_t> record = game.viewRecord(number);
        const std::string what = game.spec.name + " view " + std::to_string(number);
        ViewHeader header;
        ReadViewHeader(record.data(), record.size(), header);
        for (int loop = 0; loop < std::max<int>(header.loopCount, 1); ++loop) {
            if (loop > 0) session.press(screens::KEY_DOWN);
            int cels = 0;
            CountCels(record.data(), record.size(), loop, cels);
            for (int cel = 0; cel < std::max(cels, 1); ++cel) {
                if (cel > 0) session.press(screens::KEY_RIGHT);
                ExpectCelShown(session, number, record, loop, cel,
                               what + " loop " + std::to_string(loop) + " cel " + std::to_string(cel));
                if (testing::Test::HasFatalFailure()) return;
            }
        }
    }
    // R after the last view wraps round to the first.
    session.press(screens::KEY_R);
    EXPECT_EQ(static_cast<std::uint32_t>(game.views.front()), session.probe().item);
}

// A sound's line on the sounds page: its number, its length in tenths of
// a second as the host reader makes it from the folder's record, and the
// mark of a sound that runs past its record.
inline std::string SoundLine(int number, const SoundSummary& summary) {
    const std::uint32_t tenths = SoundTenths(summary.ticks);
    std::string digits = std::to_string(number);
    std::string length = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
    std::string line = PadTo(std::string(5 - digits.size(), ' ') + digits, 15 - length.size()) + length;
    return summary.faulted() ? PadTo(line, 17) + "damaged" : line;
}

// Whether any note of the sound can be heard: of some duration, not fully
// attenuated, and a tone's divisor not 0.
inline bool HasAudibleNote(const std::vector<std::uint8_t>& data) {
    for (int voice = 0; voice < kSoundVoices; ++voice) {
        SoundVoice reader(data.data(), data.size(), voice);
        SoundNote note;
        while (reader.Next(note))
            if (note.duration && note.attenuation < 15 && (note.divisor || voice == kNoiseVoice)) return true;
    }
    return false;
}

// A: the sound plays, its channels on, until the page tells it ended, the
// sound circuit on for as many frames as the sound's longest voice has
// ticks and off after. A damaged sound plays up to its fault; one shorter
// than its voices' offsets, or with no notes, does not start.
inline void ExpectSoundPlaysToItsEnd(Session& session, const std::vector<std::uint8_t>& data,
                                     const std::string& what) {
    const SoundSummary summary = SummarizeSound(data.data(), data.size());
    screens::SoundPlay play = screens::PlaySelectedSound(session, static_cast<int>(summary.ticks) + 120);
    ASSERT_TRUE(play.endShown) << what << ": no page told of its end (" << screens::DescribeProbe(session.probe())
                               << ")";
    EXPECT_TRUE(play.offAfter) << what;
    if (summary.headerCut || summary.ticks == 0) {
        EXPECT_FALSE(play.started) << what;
        return;
    }
    EXPECT_TRUE(play.started) << what;
    EXPECT_NEAR(static_cast<int>(summary.ticks), play.frames, 1) << what;
    EXPECT_EQ(HasAudibleNote(data), play.channelsSeen != 0) << what << ": channels " << play.channelsSeen;
}

// A again while it plays: the sound stops there, the page telling so.
inline void ExpectSoundStopsOnA(Session& session, const std::string& what) {
    screens::SoundPlay play = screens::PlaySelectedSound(session, 120, 10);
    ASSERT_TRUE(play.started) << what;
    ASSERT_TRUE(play.endShown) << what;
    EXPECT_TRUE(play.offAfter) << what;
    EXPECT_GE(play.stopDelay, 0) << what;
    EXPECT_LE(play.stopDelay, 2) << what;
}

// Which sounds CheckSounds plays.
enum class SoundPlays {
    kEvery,         // each to its end, and the longest stopped by A
    kShortestAndLongest,  // the shortest of some length to its end, the longest stopped by A
};

// Down through every sound of the folder, in order: its number, length and
// damage as the host reader gives them, the list's scroll marks, the hint
// of the keys; then sounds played to their end and stopped.
inline void CheckSounds(Session& session, int index, const FolderGame& game, SoundPlays plays) {
    screens::OpenChoice(session, index, screens::CHOICE_SOUNDS);
    if (game.sounds.empty()) {
        EXPECT_EQ(-1, static_cast<std::int32_t>(session.probe().item));
        EXPECT_TRUE(ScreenHasLine(session.screen(), "This game has no sounds."));
        return;
    }
    const int count = static_cast<int>(game.sounds.size());
    int shortest = -1, longest = -1;
    std::uint32_t shortestTicks = ~0u, longestTicks = 0;
    for (int k = 0; k < count; ++k) {
        const int number = game.sounds[k];
        if (k > 0) session.press(screens::KEY_DOWN);
        ASSERT_EQ(static_cast<std::uint32_t>(number), session.probe().item);
        const std::vector<std::uint8_t> data = game.soundData(number);
        const SoundSummary summary = SummarizeSound(data.data(), data.size());
        const screens::Screen screen = session.screen();
        EXPECT_TRUE(ScreenHasLine(screen, SoundLine(number, summary), 0, kListColumns)) << "sound " << number;
        EXPECT_EQ(summary.faulted(), (session.probe().sub & kSoundDamaged) != 0) << "sound " << number;
        ExpectScrollMarks(screen, 2, 12, k, count);
        EXPECT_EQ("Up/Dn, L/R: move  A: play/stop  B: back", ReadTextLine(screen, screens::kTextLines - 1));
        if (plays == SoundPlays::kEvery) ExpectSoundPlaysToItsEnd(session, data, "sound " + std::to_string(number));
        if (summary.ticks > 0 && !summary.headerCut && summary.ticks < shortestTicks) {
            shortest = k;
            shortestTicks = summary.ticks;
        }
        if (!summary.headerCut && summary.ticks > longestTicks) {
            longest = k;
            longestTicks = summary.ticks;
        }
    }
    EXPECT_FALSE(session.tryPress(screens::KEY_DOWN, 30)) << "Down went past the last sound";
    if (plays == SoundPlays::kShortestAndLongest && shortest >= 0) {
        screens::OpenSound(session, index, game.sounds[shortest]);
        ExpectSoundPlaysToItsEnd(session, game.soundData(game.sounds[shortest]),
                                 "sound " + std::to_string(game.sounds[shortest]));
    }
    if (longest >= 0 && longestTicks > 20) {
        screens::OpenSound(session, index, game.sounds[longest]);
        ExpectSoundStopsOnA(session, "sound " + std::to_string(game.sounds[longest]));
        // A sound playing stops when the page is left.
        session.press(screens::KEY_A);
        ASSERT_NE(0u, session.probe().sub & kSoundPlaying);
        session.press(screens::KEY_B);
        EXPECT_FALSE(screens::ReadSoundRegisters(session.emulator()).masterOn) << "the sound went on after B";
    }
}

}  // namespace zemra::screenstest
