#include "pages.h"

#include "canvasview.h"
#include "font.h"
#include "hardware.h"
#include "lastgame.h"
#include "picdraw/picdraw.h"
#include "probeblock.h"
#include "screen.h"
#include "screenrule.h"
#include "textbuilder.h"

namespace preview {
namespace {

constexpr int kListTop = 2;       // first text line of a list
constexpr int kWordLines = 8;     // records shown on the words page
constexpr int kObjectLines = 12;  // objects shown on the objects page
constexpr int kSoundLines = 12;   // sounds shown on the sounds page
// The columns of a word's text (from column 1, its number at 31) and of an
// object's name (from column 6, its room at 33).
constexpr int kWordTextColumns = 29;
constexpr int kObjectNameColumns = 26;
constexpr int kChoiceCount = 5;
constexpr const char* kChoices[kChoiceCount] = {"Pictures", "Words", "Objects", "Sounds", "Views"};

void DrawTitle(const char* title, const char* name) {
    const int column = DrawText(0, 0, title);
    if (name) DrawText(column + 1, 0, name, kDim);
}

void DrawHint(const char* hint) { DrawText(0, kTextLines - 1, hint, kDim); }

// The picture page's keys, in bars over the picture's bottom two text
// lines: shown and hidden with the label (screenrule.h), since the whole
// screen is the picture's.
void DrawPictureKeys(bool rows) {
    FillRectangle(0, ZEMRA_KEY_BARS_TOP, ZEMRA_SCREEN_WIDTH, ZEMRA_SCREEN_HEIGHT - ZEMRA_KEY_BARS_TOP, kPaper);
    DrawText(0, kTextLines - 2, rows ? "L/R: picture  A: squeezed  Up/Down: rows" : "L/R: picture  A: rows one to one",
             kDim);
    DrawText(0, kTextLines - 1, "Select: priority  Start: hide  B: back", kDim);
}

// The first line to show so that `selected` is on the screen.
int ScrollTop(int selected, int lines) { return selected < lines ? 0 : selected - lines + 1; }

// In the last column: a mark on the list's first line when entries are
// above it, and on its last when entries are below.
void DrawScrollMarks(int firstLine, int lines, int top, int count) {
    const char above[2] = {static_cast<char>(kMarkMoreAbove), 0};
    const char below[2] = {static_cast<char>(kMarkMoreBelow), 0};
    if (top > 0) DrawText(kTextColumns - 1, firstLine, above, kDim);
    if (top + lines < count) DrawText(kTextColumns - 1, firstLine + lines - 1, below, kDim);
}

// Moves a list's cursor by the keys: Up and Down a line, L and R a screen of
// `pageLines`, never past either end. False when the keys move nothing.
bool ScrollList(uint16_t keys, int& cursor, int count, int pageLines) {
    if (keys & kKeyUp && cursor > 0)
        --cursor;
    else if (keys & kKeyDown && cursor + 1 < count)
        ++cursor;
    else if (keys & kKeyL && cursor > 0)
        cursor = cursor > pageLines ? cursor - pageLines : 0;
    else if (keys & kKeyR && cursor + 1 < count)
        cursor = cursor + pageLines < count ? cursor + pageLines : count - 1;
    else
        return false;
    return true;
}

// The logics whose usage maps give word `number` the mark `mark` (1 or 2),
// as a text of at most two screen lines after its label. A logic is listed
// only while the text with it leaves room for "+NNN more", which counts the
// logics that did not fit: checking the length before the logic let a
// three-digit number take that room, and the count lost its last letters.
void DescribeMarks(const Game& game, uint16_t number, int mark, TextBuilder& text) {
    constexpr int kListRoom = 2 * kTextColumns - 9;
    const uint32_t word = number & 0x7FFF;
    const uint32_t table = game.section[kWordBitmapPtrs];
    int shown = 0;
    int hidden = 0;
    for (uint32_t logic = 0; logic < 256; ++logic) {
        const uint32_t map = ReadAlignedWord(table + 4 * logic);
        if (map == 0 || word / 4 >= game.mapSize) continue;
        const uint8_t bits = (ReadByte(map + word / 4) >> (2 * (word % 4))) & 3;
        if (!(bits & mark)) continue;
        const int width = logic < 10 ? 2 : logic < 100 ? 3 : 4;  // the number and its space
        if (hidden == 0 && text.length() + width <= kListRoom) {
            text.AddDecimal(logic).AddChar(' ');
            ++shown;
        } else {
            ++hidden;
        }
    }
    if (shown == 0) text.Add("none");
    if (hidden) text.Add("+").AddDecimal(hidden).Add(" more");
}

// Draws a text of up to two lines; returns the number of lines drawn.
int DrawTwoLines(int line, const char* text, uint16_t ink) {
    int length = 0;
    while (text[length]) ++length;
    DrawText(0, line, text, ink);
    if (length <= kTextColumns) return 1;
    DrawText(0, line + 1, text + kTextColumns, ink);
    return 2;
}

// Draws a text in up to `lines` lines from text line `line`, each line
// that the text goes on after ending at a space, so that no word is broken
// in two (a word longer than a line is).
void DrawWrapped(int line, int lines, const char* text, uint16_t ink) {
    for (int drawn = 0; drawn < lines && *text; ++drawn) {
        int length = 0;
        while (text[length]) ++length;
        int end = length;
        if (length > kTextColumns) {
            end = kTextColumns;
            while (end > 0 && text[end] != ' ') --end;
            if (end == 0) end = kTextColumns;
        }
        Text<kTextColumns + 1> part;
        for (int i = 0; i < end; ++i) part.AddChar(text[i]);
        DrawText(0, line + drawn, part.text(), ink);
        text += end;
        while (*text == ' ') ++text;
    }
}

// The error fields of the probe tell of the fault on the screen.
void ShowFaultInProbe(const Fault& fault) {
    gProbe.errorCode = fault.code;
    gProbe.errorAddress = fault.address;
    gProbe.errorGame = fault.game;
    for (unsigned i = 0; i < sizeof gProbe.errorText; ++i) gProbe.errorText[i] = fault.text[i];
}

// The fault's text (in three lines at most: 63 characters always fit),
// its address and its code, from text line `line` on.
void DrawFaultDetails(int line, const Fault& fault) {
    DrawWrapped(line, 3, fault.text, kInk);
    Text<32> address;
    address.Add("At ").AddHex(fault.address);
    DrawText(0, line + 3, address.text());
    Text<16> code;
    code.Add("Fault ").AddDecimal(fault.code);
    DrawText(0, line + 4, code.text(), kDim);
}

// The sounds page's lengths and faults, read once for a game: a long sound
// takes frames to read, and the list is drawn again at every key.
struct SoundListing {
    uint32_t ticks;
    uint16_t faultOffset;
    int8_t faultVoice;
    uint8_t state;  // a kListing value
};
enum : uint8_t { kListingUnread, kListingWhole, kListingFaulted, kListingHeaderCut };
SoundListing gSoundListings[256] __attribute__((section(".ewram")));

const SoundListing& ListSound(int number, const Record& record) {
    SoundListing& listing = gSoundListings[number];
    if (listing.state != kListingUnread) return listing;
    const zemra::SoundSummary summary = zemra::SummarizeSound(record.data, record.length);
    listing.ticks = summary.ticks;
    listing.faultOffset = static_cast<uint16_t>(summary.faultOffset);
    listing.faultVoice = static_cast<int8_t>(summary.faultVoice);
    listing.state = summary.headerCut ? kListingHeaderCut : summary.faulted() ? kListingFaulted : kListingWhole;
    return listing;
}

}  // namespace

Pages::Pages(const Image& image, ImageState state, const Fault& fault) : image_(image), state_(state), fault_(fault) {
    page_ = state == ImageState::kNoData ? kPageNoData : state == ImageState::kDamaged ? kPageError : kPageMenu;
}

void Pages::Start() {
    if (page_ == kPageMenu) item_ = ReadLastGame(image_);
    Show();
}

void Pages::Tick() {
    scroller_.Tick();
    if (player_.Advance(gProbe.frame)) Show();  // the sound came to its end
    TickViews();
}

void Pages::Show() {
    BeginPage();
    scroller_.Stop();
    if (page_ != kPageSounds && player_.playing()) player_.Stop();
    // A picture covers the whole screen, and the views page is composed off
    // it: the page before stays until they are drawn.
    if ((page_ != kPagePicture || item_ < 0) && page_ != kPageViews) ClearScreen();
    switch (page_) {
        case kPageNoData:
            DrawNoData();
            break;
        case kPageError:
            DrawError();
            break;
        case kPageGameError:
            DrawGameError();
            break;
        case kPageMenu:
            DrawMenu();
            break;
        case kPageGame:
            DrawGame();
            break;
        case kPagePicture:
            DrawPicturePage();
            break;
        case kPageWords:
            DrawWords();
            break;
        case kPageObjects:
            DrawObjects();
            break;
        case kPageSounds:
            DrawSounds();
            break;
        case kPageViews:
            DrawViews();
            break;
    }
    FinishPage(page_, game_, item_, sub_);
}

void Pages::Press(uint16_t keys) {
    switch (page_) {
        case kPageMenu:
            PressMenu(keys);
            break;
        case kPageGame:
            PressGame(keys);
            break;
        case kPagePicture:
            PressPicture(keys);
            break;
        case kPageWords:
            PressWords(keys);
            break;
        case kPageObjects:
            PressObjects(keys);
            break;
        case kPageSounds:
            PressSounds(keys);
            break;
        case kPageViews:
            PressViews(keys);
            break;
        case kPageGameError:
            PressGameError(keys);
            break;
        default:
            break;  // the no-data and error pages are the end of the road
    }
}

void Pages::DrawNoData() {
    DrawText(0, 0, "ZEMRA preview");
    DrawText(0, 2, "This image holds no game data.");
    DrawText(0, 4, "No header at 0x08020000: the image is", kDim);
    DrawText(0, 5, "the program alone, or not one that the", kDim);
    DrawText(0, 6, "ZEMRA Injection Utility built.", kDim);
}

void Pages::DrawError() {
    DrawText(0, 0, "ZEMRA preview");
    DrawText(0, 2, "The image is damaged.", kWarn);
    Text<48> where;
    if (fault_.game == zemra::imagecheck::kNoGame) {
        where.Add("In the header or game table");
    } else {
        where.Add("In game ").AddDecimal(fault_.game + 1).Add(" of the table");
    }
    DrawText(0, 4, where.text());
    // Its name on a line of its own: after "In game 16 of the table" a long
    // name would run off the screen.
    if (fault_.game != zemra::imagecheck::kNoGame && fault_.code > kFaultName) {  // its entry and name were read whole
        DrawText(0, 5, NameOf(image_.games[fault_.game]), kDim);
    }
    DrawFaultDetails(6, fault_);
    DrawText(0, 12, "Build the image again with zemra;", kDim);
    DrawText(0, 13, "zemra inspect tells more.", kDim);
    ShowFaultInProbe(fault_);
}

void Pages::DrawGameError() {
    const Fault& fault = image_.gameFaults[game_];
    DrawTitle("ZEMRA preview", nullptr);
    Text<40> what;
    what.Add("Game ").AddDecimal(game_ + 1).Add(" is damaged.");
    DrawText(0, 2, what.text(), kWarn);
    DrawText(0, 4, NameOf(game()), kDim);
    DrawFaultDetails(5, fault);
    DrawText(0, 11, "The other games can still be opened.", kDim);
    DrawText(0, 12, "Build the image again with zemra;", kDim);
    DrawText(0, 13, "zemra inspect tells more.", kDim);
    DrawHint("B: back");
    ShowFaultInProbe(fault);
}

void Pages::DrawMenu() {
    Text<40> title;
    title.Add("ZEMRA preview: ").AddDecimal(image_.gameCount).Add(image_.gameCount == 1 ? " game" : " games");
    DrawTitle(title.text(), nullptr);
    for (int i = 0; i < image_.gameCount; ++i) {
        const int line = kListTop + i - ScrollTop(item_, kTextLines - 3);
        if (line < kListTop || line >= kTextLines - 1) continue;
        if (i == item_) HighlightLine(line);
        Text<8> number;
        number.AddDecimal(i + 1);
        DrawText(2 - (i + 1 >= 10), line, number.text(), kDim);
        DrawText(4, line, NameOf(image_.games[i]));
        if (IsDamaged(image_, i)) DrawText(kTextColumns - 9, line, "damaged", kWarn);
    }
    DrawScrollMarks(kListTop, kTextLines - 3, ScrollTop(item_, kTextLines - 3), image_.gameCount);
    DrawHint("Up/Down: choose  A: open");
}

void Pages::DrawGame() {
    const Game& g = game();
    DrawTitle(NameOf(g), nullptr);
    Text<40> line;
    line.Add("Version ").AddDecimal(g.major).Add(", code ").AddHex(g.versionCode, 4);
    DrawText(0, 2, line.text());
    Text<40> counts;
    counts.Add("Logics ").AddDecimal(g.present[0]).PadTo(14).Add("Pictures ").AddDecimal(g.present[1]);
    DrawText(0, 3, counts.text());
    Text<40> counts2;
    counts2.Add("Views ").AddDecimal(g.present[2]).PadTo(14).Add("Sounds ").AddDecimal(g.present[3]);
    DrawText(0, 4, counts2.text());
    Text<40> counts3;
    counts3.Add("Objects ").AddDecimal(g.objects).PadTo(14).Add("Words ").AddDecimal(g.wordRecords);
    DrawText(0, 5, counts3.text());
    Text<40> maps;
    maps.Add("Logics with a word usage map ").AddDecimal(g.mappedLogics);
    DrawText(0, 6, maps.text());
    Text<40> block;
    block.Add("Block ")
        .AddHex(g.section[kBlockBase])
        .Add(", ")
        .AddDecimal(g.blockEnd - g.section[kBlockBase])
        .Add(" bytes");
    DrawText(0, 7, block.text());
    for (int i = 0; i < kChoiceCount; ++i) {
        if (i == item_) HighlightLine(9 + i);
        DrawText(2, 9 + i, kChoices[i]);
    }
    DrawHint("Up/Down: choose  A: open  B: back");
}

int Pages::StepPicture(int from, int step) const {
    const uint32_t table = game().section[kPictureDir];
    int number = from;
    for (int tries = 0; tries < 256; ++tries) {
        number = (number + step + 256) & 255;
        if (ReadAlignedWord(table + 4 * number) != 0) return number;
    }
    return -1;
}

void Pages::DrawPicturePage() {
    if (item_ < 0) {
        DrawTitle("Pictures", NameOf(game()));
        DrawText(0, 2, "This game has no pictures.");
        DrawHint("B: back");
        return;
    }
    if (canvasGame_ != game_ || canvasPicture_ != item_) {
        const Record record = ResourceRecord(ReadAlignedWord(game().section[kPictureDir] + 4 * item_));
        canvasNoEnd_ = !DrawPictureOffScreen(record.data, record.length, game().major);
        canvasGame_ = game_;
        canvasPicture_ = item_;
    }
    sub_ = canvasNoEnd_ ? sub_ | kPictureNoEnd : sub_ & ~kPictureNoEnd;
    const bool priority = sub_ & kPicturePriority;
    const bool rows = sub_ & kPictureRows;
    ShowCanvas(priority, rows ? sub_ >> kPictureTopShift : -1);
    if (sub_ & kPictureNoLabel) return;
    Text<40> label;
    label.AddChar(' ').AddDecimal(item_);
    if (canvasNoEnd_) label.Add(" no end");  // the renderer stopped at the end of the record
    if (priority) label.Add(" priority");
    if (rows) label.Add(" rows");
    label.AddChar(' ');
    DrawTextAt(0, 0, label.text(), canvasNoEnd_ ? kWarn : kInk, kPaper);
    DrawPictureKeys(rows);
}

bool Pages::StepLetter(int step) {
    for (int letter = item_ + step; letter >= 0 && letter < 26; letter += step) {
        if (game().letters[letter] == 0) continue;  // no words begin with it
        item_ = letter;
        return true;
    }
    return false;
}

int Pages::RecordsOfLetter(int letter) const {
    int count = 0;
    for (WordRecordView record = WordRecordAt(game().letters[letter]); game().letters[letter] && record.address;
         record = NextInRun(record)) {
        ++count;
    }
    return count;
}

void Pages::DrawWords() {
    const Game& g = game();
    DrawTitle("Words", NameOf(g));
    for (int letter = 0; letter < 26; ++letter) {
        const char text[2] = {static_cast<char>('a' + letter), 0};
        if (letter == item_) FillRectangle(letter * 9, kCellHeight, 9, kCellHeight, kHighlight);
        DrawTextAt(letter * 9 + 1, kCellHeight, text, g.letters[letter] ? kInk : kDim,
                   letter == item_ ? kHighlight : kPaper);
    }
    if (g.letters[item_] == 0) {
        DrawText(0, 3, "No words begin with this letter.", kDim);
        DrawHint("Left/Right: letter  B: back");
        return;
    }
    // The lines below the list are the selected word's: its keys go above,
    // in short words, since all of them take a whole line.
    DrawText(0, kListTop, "Lt/Rt: letter  Up/Dn, L/R: word  B: back", kDim);
    const int top = ScrollTop(sub_, kWordLines);
    int index = 0;
    WordRecordView selected{0, 0, nullptr};
    for (WordRecordView record = WordRecordAt(g.letters[item_]); record.address; record = NextInRun(record), ++index) {
        if (index == sub_) selected = record;
        const int line = kListTop + 1 + index - top;
        if (line < kListTop + 1 || line >= kListTop + 1 + kWordLines) continue;
        if (index == sub_) HighlightLine(line);
        if (DrawTextIn(1, line, record.text, 0, kWordTextColumns, kInk) && index == sub_)
            scroller_.Start(1, line, kWordTextColumns, record.text, kInk, kHighlight);
        Text<16> number;
        number.AddDecimal(record.number & 0x7FFF);
        DrawText(31, line, number.text());
        if (record.number & 0x8000) DrawText(37, line, "V");
    }
    DrawScrollMarks(kListTop + 1, kWordLines, top, index);
    Text<48> detail;
    detail.Add("Word ")
        .AddDecimal(selected.number & 0x7FFF)
        .Add(selected.number & 0x8000 ? ", vocabulary flag set" : ", no vocabulary flag");
    DrawText(0, 11, detail.text());
    Text<2 * kTextColumns + 1> mark1;
    mark1.Add("Mark 1: ");
    DescribeMarks(g, selected.number, 1, mark1);
    const int mark1Lines = DrawTwoLines(12, mark1.text(), kInk);
    Text<2 * kTextColumns + 1> mark2;
    mark2.Add("Mark 2: ");
    DescribeMarks(g, selected.number, 2, mark2);
    DrawTwoLines(12 + mark1Lines, mark2.text(), kInk);
}

void Pages::DrawObjects() {
    const Game& g = game();
    DrawTitle("Objects", NameOf(g));
    if (g.objectSlots == 0) {
        DrawText(0, 2, "This game has no objects.", kDim);
        DrawHint("B: back");
        return;
    }
    DrawText(0, 1, "  No. Name", kDim);
    DrawText(33, 1, "Room", kDim);
    const int top = ScrollTop(item_, kObjectLines);
    const uint32_t names = g.section[kObjectNames];
    const uint32_t namesEnd = g.section[kObjectNamePtrs];
    for (int object = top; object < g.objectSlots && object < top + kObjectLines; ++object) {
        const int line = kListTop + object - top;
        if (object == item_) HighlightLine(line);
        Text<8> number;
        number.AddDecimal(object);
        DrawText(5 - number.length(), line, number.text(), kDim);
        const uint32_t pointer = ReadAlignedWord(namesEnd + 4 * object);
        if (pointer == 0) {
            DrawText(6, line, "(no name)", kDim);
        } else if (pointer < names || pointer >= namesEnd) {
            DrawText(6, line, "(name outside the names)", kWarn);
        } else {
            const char* name = reinterpret_cast<const char*>(pointer);
            if (DrawTextIn(6, line, name, 0, kObjectNameColumns, kInk) && object == item_)
                scroller_.Start(6, line, kObjectNameColumns, name, kInk, kHighlight);
        }
        Text<8> room;
        room.AddDecimal(ReadByte(g.section[kObjectRooms] + object));
        DrawText(33, line, room.text());
    }
    DrawScrollMarks(kListTop, kObjectLines, top, g.objectSlots);
    DrawHint("Up/Down, L/R: scroll  B: back");
}

void Pages::PressMenu(uint16_t keys) {
    if (keys & kKeyUp && item_ > 0)
        --item_;
    else if (keys & kKeyDown && item_ + 1 < image_.gameCount)
        ++item_;
    else if (keys & kKeyA) {
        game_ = item_;
        choice_ = 0;
        KeepLastGame(image_, game_);
        page_ = IsDamaged(image_, game_) ? kPageGameError : kPageGame;
        item_ = 0;
    } else {
        return;
    }
    Show();
}

void Pages::PressGameError(uint16_t keys) {
    if (!(keys & kKeyB)) return;
    page_ = kPageMenu;
    item_ = game_;
    Show();
}

void Pages::OpenChoice() {
    sub_ = 0;
    if (item_ == 0) {
        page_ = kPagePicture;
        item_ = StepPicture(255, 1);
    } else if (item_ == 1) {
        page_ = kPageWords;
        item_ = 0;
        while (item_ < 25 && game().letters[item_] == 0) ++item_;
        if (game().letters[item_] == 0) item_ = 0;  // no words at all: start at a
    } else if (item_ == 2) {
        page_ = kPageObjects;
        item_ = 0;
    } else if (item_ == 3) {
        page_ = kPageSounds;
        item_ = StepSound(-1, 1);
        for (SoundListing& listing : gSoundListings) listing.state = kListingUnread;
    } else {
        page_ = kPageViews;
        item_ = StepView(255, 1);
        animationFrames_ = 0;
    }
}

void Pages::PressGame(uint16_t keys) {
    if (keys & kKeyUp && item_ > 0)
        --item_;
    else if (keys & kKeyDown && item_ + 1 < kChoiceCount)
        ++item_;
    else if (keys & kKeyA) {
        choice_ = item_;
        OpenChoice();
    } else if (keys & kKeyB) {
        page_ = kPageMenu;
        item_ = game_;
    } else {
        return;
    }
    Show();
}

void Pages::BackToGame() {
    page_ = kPageGame;
    item_ = choice_;
    sub_ = 0;
}

void Pages::PressPicture(uint16_t keys) {
    const int top = sub_ >> kPictureTopShift;
    const int view = sub_ & (kPictureRows | kPicturePriority | kPictureNoLabel);
    if (keys & kKeyB) {
        BackToGame();
    } else if (item_ < 0) {
        return;
    } else if (keys & kKeyR) {
        item_ = StepPicture(item_, 1);
    } else if (keys & kKeyL) {
        item_ = StepPicture(item_, -1);
    } else if (keys & kKeyA) {
        sub_ = view ^ kPictureRows;  // at the top again
    } else if (keys & kKeySelect) {
        sub_ ^= kPicturePriority;
    } else if (keys & kKeyStart) {
        sub_ ^= kPictureNoLabel;
    } else if (keys & kKeyUp && view & kPictureRows && top > 0) {
        sub_ = view;
    } else if (keys & kKeyDown && view & kPictureRows && top < ZEMRA_LAST_TOP) {
        sub_ = view | (ZEMRA_LAST_TOP << kPictureTopShift);
    } else {
        return;
    }
    Show();
}

void Pages::PressWords(uint16_t keys) {
    const int records = game().letters[item_] ? RecordsOfLetter(item_) : 0;
    if (keys & kKeyB)
        BackToGame();
    else if (keys & (kKeyLeft | kKeyRight) && StepLetter(keys & kKeyLeft ? -1 : 1))
        sub_ = 0;
    else if (!ScrollList(keys, sub_, records, kWordLines))
        return;
    Show();
}

void Pages::PressObjects(uint16_t keys) {
    const int count = game().objectSlots;
    if (keys & kKeyB)
        BackToGame();
    else if (!ScrollList(keys, item_, count, kObjectLines))
        return;
    Show();
}


Record Pages::SoundRecord(int number) const {
    return ResourceRecord(ReadAlignedWord(game().section[kSoundDir] + 4 * number));
}

// The next present sound from `from` in direction `step`; -1 when there is none.
int Pages::StepSound(int from, int step) const {
    for (int number = from + step; number >= 0 && number < 256; number += step) {
        if (ReadAlignedWord(game().section[kSoundDir] + 4 * number) != 0) return number;
    }
    return -1;
}

void Pages::DrawSounds() {
    DrawTitle("Sounds", NameOf(game()));
    if (item_ < 0) {
        DrawText(0, 2, "This game has no sounds.", kDim);
        DrawHint("B: back");
        return;
    }
    DrawText(0, 1, "  No.  Length", kDim);
    // The present sounds in order, and the selected one's place among them.
    int count = 0;
    int selected = 0;
    for (int number = StepSound(-1, 1); number >= 0; number = StepSound(number, 1), ++count) {
        if (number == item_) selected = count;
    }
    const int top = ScrollTop(selected, kSoundLines);
    int index = 0;
    for (int number = StepSound(-1, 1); number >= 0 && index < top + kSoundLines;
         number = StepSound(number, 1), ++index) {
        if (index < top) continue;
        const int line = kListTop + index - top;
        if (index == selected) HighlightLine(line);
        Text<8> digits;
        digits.AddDecimal(number);
        DrawText(5 - digits.length(), line, digits.text(), kDim);
        const SoundListing& listing = ListSound(number, SoundRecord(number));
        const uint32_t tenths = zemra::SoundTenths(listing.ticks);
        Text<24> length;
        length.AddDecimal(tenths / 10).AddChar('.').AddDecimal(tenths % 10).Add(" s");
        DrawText(15 - length.length(), line, length.text());
        if (listing.state != kListingWhole) DrawText(17, line, "damaged", kWarn);
        if (index == selected && player_.playing()) DrawText(26, line, "playing");
    }
    DrawScrollMarks(kListTop, kSoundLines, top, count);
    const SoundListing& listing = ListSound(item_, SoundRecord(item_));
    sub_ = (player_.playing() ? kSoundPlaying : 0) | (listing.state != kListingWhole ? kSoundDamaged : 0);
    if (listing.state == kListingHeaderCut) {
        DrawText(0, kTextLines - 2, "Shorter than its voices' offsets", kWarn);
    } else if (listing.state == kListingFaulted) {
        Text<48> fault;
        fault.Add("Voice ").AddDecimal(listing.faultVoice + 1).Add(" runs past its record at ").AddDecimal(
            listing.faultOffset);
        DrawText(0, kTextLines - 2, fault.text(), kWarn);
    }
    DrawHint("Up/Dn, L/R: move  A: play/stop  B: back");
}

void Pages::PressSounds(uint16_t keys) {
    if (keys & kKeyB) {
        player_.Stop();
        BackToGame();
        Show();
        return;
    }
    if (item_ < 0) return;
    int moved = item_;
    if (keys & kKeyA) {
        if (player_.playing()) {
            player_.Stop();
        } else {
            const Record record = SoundRecord(item_);
            player_.Start(record.data, record.length, gProbe.frame);
        }
    } else if (keys & kKeyUp) {
        moved = StepSound(item_, -1);
    } else if (keys & kKeyDown) {
        moved = StepSound(item_, 1);
    } else if (keys & (kKeyL | kKeyR)) {
        const int step = keys & kKeyL ? -1 : 1;
        for (int i = 0, next = item_; i < kSoundLines && (next = StepSound(next, step)) >= 0; ++i) moved = next;
    } else {
        return;
    }
    if (moved < 0 || (moved == item_ && !(keys & kKeyA))) return;  // at an end of the list
    if (moved != item_) player_.Stop();
    item_ = moved;
    Show();
}

}  // namespace preview
