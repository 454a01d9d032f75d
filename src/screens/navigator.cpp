/*
 * Brings the preview program to a wanted page by pressing keys and reading the probe to see where
 * each press led. The openers build on each other: OpenPicture, OpenWords, OpenSound and OpenView
 * start from OpenChoice, which goes through OpenGame, which goes through GoToMenu, and each skips
 * the way already covered when the probe shows the right page and game. No position is kept here,
 * so the session's probe is the one record of where the program stands. A page that is not reached
 * ends in a ConsoleFault from Expect. For the command line, ParsePageRequest makes the request
 * that ShowPage and fileName then act on.
 */
#include "screens/navigator.h"

#include <cstdio>
#include <optional>

namespace zemra::screens {

namespace {

// More than any page has entries to step through: 256 pictures, 16 games.
constexpr int kMaxSteps = 260;

std::uint32_t Page(const Session& session) { return session.probe().page; }

// The probe is read again for the message, so the fault names the page that stands there at the
// failure, not the one the caller started from.
void Expect(bool arrived, const Session& session, const std::string& wanted) {
    if (!arrived)
        throw ConsoleFault("wanted " + wanted + ", but the program shows: " + DescribeProbe(session.probe()));
}

// Frames a list page takes at most to move its selection; a list that does
// not redraw by then is at its end (a menu of 2 games asked for game 5).
constexpr int kListPatience = 120;

// Presses `down` or `up` until the probe's item is `target`; throws when
// the keys cannot reach it.
int MoveItemTo(Session& session, int target, std::uint32_t up, std::uint32_t down, const std::string& wanted) {
    // Holds the frames of the last press alone, not a sum, and stays 0 when the target was
    // selected from the start.
    int frames = 0;
    for (int step = 0; step < kMaxSteps; ++step) {
        int item = static_cast<int>(session.probe().item);
        if (item == target) return frames;
        // With item 1 and target 4 this presses `down`; `up` and `down` are whatever keys the page
        // uses for lower and higher items, so words pass Left and Right.
        const std::optional<int> taken = session.tryPress(item < target ? down : up, kListPatience);
        if (!taken) break;  // at an end of the list
        frames = *taken;
        const int now = static_cast<int>(session.probe().item);
        if (now == item) break;                                        // at an end of the list
        // Going from item 3 to target 4 and landing on 5 changes the side of the target. Without
        // this stop the next press would go back to 3, and the loop would swing between the two
        // until its steps ran out.
        if (now != target && (now < target) != (item < target)) break;  // stepped over it (a letter without words)
    }
    // The breaks and a loop that runs out of steps all end here, so this one check decides between
    // success and the fault.
    Expect(static_cast<int>(session.probe().item) == target, session, wanted);
    return frames;
}

}  // namespace

// Returns 0 without a press when the menu is already shown. A picture is two presses of B away, by
// way of its game's page; if three do not reach the menu, the check after the loop throws.
int GoToMenu(Session& session) {
    int frames = 0;
    for (int step = 0; step < 3 && Page(session) != kPageMenu; ++step) {
        std::uint32_t page = Page(session);
        // Checked before the press: on the no-data page or the error page of the whole image B is
        // not tried, and the fault tells what is shown instead.
        Expect(page == kPageGame || page == kPagePicture || page == kPageWords || page == kPageObjects ||
                   page == kPageSounds || page == kPageViews || page == kPageGameError,
               session, "a page that leads back to the menu");
        frames = session.press(KEY_B);
    }
    Expect(Page(session) == kPageMenu, session, "the menu");
    return frames;
}

// `game` counts from 0, as the probe does, while the messages add 1 to match the menu. The fault
// page of a damaged game counts as arrival, so a caller that needs the entries must check for
// kPageGame itself.
int OpenGame(Session& session, int game) {
    ZemraProbe now = session.probe();
    // A damaged game's page is the page of its fault.
    const std::uint32_t page = (now.damagedGames >> game) & 1 ? kPageGameError : kPageGame;
    std::string wanted =
        std::string(page == kPageGame ? "the page" : "the fault page") + " of game " + std::to_string(game + 1);
    if (now.page == page && static_cast<int>(now.game) == game) return 0;
    GoToMenu(session);
    // On the menu the probe's item is the index of the highlighted game, so `game` serves as the
    // target unchanged.
    MoveItemTo(session, game, KEY_UP, KEY_DOWN, "game " + std::to_string(game + 1) + " highlighted on the menu");
    int frames = session.press(KEY_A);
    // `now` is a copy taken before the keys were pressed and has to be read again before the
    // check.
    now = session.probe();
    Expect(now.page == page && static_cast<int>(now.game) == game, session, wanted);
    return frames;
}

int OpenChoice(Session& session, int game, GameChoice choice) {
    ZemraProbe now = session.probe();
    // Back from a page of the same game to its page, else through the menu.
    if (now.page != kPageGame && now.page != kPageMenu && now.page != kPageGameError &&
        static_cast<int>(now.game) == game)
        session.press(KEY_B);
    // When B has led back to this game's page, OpenGame sees it and returns without a press; from
    // elsewhere it takes the way through the menu.
    OpenGame(session, game);
    // OpenGame is content with a damaged game's fault page, which has no entries to choose from,
    // so that case has to stop here.
    Expect(Page(session) == kPageGame, session, "the page of game " + std::to_string(game + 1));
    MoveItemTo(session, choice, KEY_UP, KEY_DOWN, "entry " + std::to_string(choice) + " of the game page");
    int frames = session.press(KEY_A);
    // Indexed by GameChoice, so the order must follow that enum: CHOICE_OBJECTS is 2 and finds
    // kPageObjects.
    static constexpr std::uint32_t kPageOf[] = {kPagePicture, kPageWords, kPageObjects, kPageSounds, kPageViews};
    Expect(Page(session) == kPageOf[choice], session, "the page of entry " + std::to_string(choice));
    return frames;
}

int OpenPicture(Session& session, int game, int picture) {
    ZemraProbe now = session.probe();
    int frames = 0;
    if (now.page != kPagePicture || static_cast<int>(now.game) != game)
        frames = OpenChoice(session, game, CHOICE_PICTURES);
    // Only R is pressed, so a lower number is reached by going on past the last picture and round.
    // kMaxSteps exceeds the 256 possible pictures, which lets a full round finish before the check
    // below gives up.
    for (int step = 0; step < kMaxSteps && static_cast<int>(session.probe().item) != picture; ++step) {
        if (static_cast<std::int32_t>(session.probe().item) < 0) break;  // the game has no picture
        frames = session.press(KEY_R);
    }
    Expect(static_cast<int>(session.probe().item) == picture, session, "picture " + std::to_string(picture));
    return frames;
}

int OpenWords(Session& session, int game, int letter) {
    int frames = 0;
    ZemraProbe now = session.probe();
    if (now.page != kPageWords || static_cast<int>(now.game) != game) frames = OpenChoice(session, game, CHOICE_WORDS);
    // MoveItemTo would return 0 here, so the early return keeps the frames OpenChoice took to draw
    // the page.
    if (static_cast<int>(session.probe().item) == letter) return frames;
    // Letters grow to the right. A letter without words is stepped over by the program, which
    // MoveItemTo notices and reports as a fault.
    return MoveItemTo(session, letter, KEY_LEFT, KEY_RIGHT,
                      std::string("the words of letter ") + static_cast<char>('a' + letter));
}

int OpenSound(Session& session, int game, int sound) {
    int frames = 0;
    ZemraProbe now = session.probe();
    if (now.page != kPageSounds || static_cast<int>(now.game) != game) frames = OpenChoice(session, game, CHOICE_SOUNDS);
    if (static_cast<int>(session.probe().item) == sound) return frames;
    return MoveItemTo(session, sound, KEY_UP, KEY_DOWN, "sound " + std::to_string(sound));
}

// The view is found with R as a picture is. Then the low byte of the probe's sub, the loop, is
// brought to 0 with Up, and after it the next byte, the cel, with Left; the frames returned are
// those of the last key pressed in any of these steps.
int OpenView(Session& session, int game, int view) {
    ZemraProbe now = session.probe();
    int frames = 0;
    if (now.page != kPageViews || static_cast<int>(now.game) != game) frames = OpenChoice(session, game, CHOICE_VIEWS);
    for (int step = 0; step < kMaxSteps && static_cast<int>(session.probe().item) != view; ++step) {
        if (static_cast<std::int32_t>(session.probe().item) < 0) break;  // the game has no view
        frames = session.press(KEY_R);
    }
    Expect(static_cast<int>(session.probe().item) == view, session, "view " + std::to_string(view));
    // Back to the first loop and cel: Up and Left stop there.
    while (session.probe().sub & 0xFF) frames = session.press(KEY_UP);
    while (session.probe().sub & 0xFF00) frames = session.press(KEY_LEFT);
    return frames;
}

std::string PageRequest::fileName() const {
    char name[64];
    switch (page) {
        case kPageGame:
            std::snprintf(name, sizeof name, "game-%d.png", game + 1);
            break;
        case kPagePicture:
            std::snprintf(name, sizeof name, "picture-%d-%03d.png", game + 1, item);
            break;
        case kPageWords:
            // The colon of "words:" is at index 5, so a search from 6 finds only a second one:
            // "words:3" becomes words-3.png and "words:3:e" words-3-e.png. The choice rests on
            // `text`, not on `item`, which is 0 both for no letter and for a.
            if (text.find(':', 6) == std::string::npos)
                std::snprintf(name, sizeof name, "words-%d.png", game + 1);
            else
                std::snprintf(name, sizeof name, "words-%d-%c.png", game + 1, 'a' + item);
            break;
        case kPageObjects:
            std::snprintf(name, sizeof name, "objects-%d.png", game + 1);
            break;
        case kPageSounds:
            std::snprintf(name, sizeof name, "sounds-%d.png", game + 1);
            break;
        case kPageViews:
            if (item < 0)
                std::snprintf(name, sizeof name, "views-%d.png", game + 1);
            else
                std::snprintf(name, sizeof name, "views-%d-%03d.png", game + 1, item);
            break;
        default:
            std::snprintf(name, sizeof name, "menu.png");
            break;
    }
    return name;
}

// Each pattern ends in an extra %c that must stay unread: "picture:1:5" converts two values,
// "picture:1:5x" three, and is refused. A form that fails its range falls through to the later
// patterns and is refused there too.
std::optional<PageRequest> ParsePageRequest(const std::string& text) {
    PageRequest request;
    request.text = text;
    char kind[16] = {};
    int game = 0, number = 0;
    char letter = 0, extra = 0;
    if (text == "menu") return request;
    if (std::sscanf(text.c_str(), "picture:%d:%d%c", &game, &number, &extra) == 2 && number >= 0 && number <= 255) {
        request.page = kPagePicture;
        request.item = number;
    } else if (std::sscanf(text.c_str(), "views:%d:%d%c", &game, &number, &extra) == 2 && number >= 0 &&
               number <= 255) {
        request.page = kPageViews;
        request.item = number;
    } else if (std::sscanf(text.c_str(), "words:%d:%c%c", &game, &letter, &extra) == 2 && letter >= 'a' &&
               letter <= 'z') {
        request.page = kPageWords;
        request.item = letter - 'a';
    } else if (std::sscanf(text.c_str(), "%15[a-z]:%d%c", kind, &game, &extra) == 2 &&
               (std::string(kind) == "game" || std::string(kind) == "objects" || std::string(kind) == "words" ||
                std::string(kind) == "sounds" || std::string(kind) == "views")) {
        request.page = std::string(kind) == "game"      ? kPageGame
                    : std::string(kind) == "objects" ? kPageObjects
                    : std::string(kind) == "sounds"  ? kPageSounds
                    : std::string(kind) == "views"   ? kPageViews
                                                     : kPageWords;
        // 0 is a view number of its own, so -1 marks that none was given.
        if (request.page == kPageViews) request.item = -1;
    } else {
        return std::nullopt;
    }
    // One check for all the forms with a game: 1 to 16 pass and become the indexes 0 to 15.
    if (game < 1 || game > 16) return std::nullopt;
    request.game = game - 1;
    return request;
}

// "game:G" succeeds on a damaged game by showing its fault page, while the pages below a game's
// page throw for it.
int ShowPage(Session& session, const PageRequest& request) {
    switch (request.page) {
        case kPageGame:
            return OpenGame(session, request.game);
        case kPagePicture:
            return OpenPicture(session, request.game, request.item);
        case kPageWords:
            // "words:G" alone shows the first letter the game has words for.
            if (request.text.find(':', 6) == std::string::npos) return OpenChoice(session, request.game, CHOICE_WORDS);
            return OpenWords(session, request.game, request.item);
        case kPageObjects:
            return OpenChoice(session, request.game, CHOICE_OBJECTS);
        case kPageSounds:
            return OpenChoice(session, request.game, CHOICE_SOUNDS);
        case kPageViews:
            // -1 is no number OpenView could step to; the view the page opens with is taken as it
            // is.
            if (request.item < 0) return OpenChoice(session, request.game, CHOICE_VIEWS);
            return OpenView(session, request.game, request.item);
        default:
            return GoToMenu(session);
    }
}

}  // namespace zemra::screens
