// The way through the preview program's pages, by its keys: on the menu
// Up/Down choose a game and A opens it; on a game's page Up/Down choose
// Pictures, Words, Objects, Sounds or Views and A opens one; B goes back a
// page. Pictures and views step with R and L, words choose their letter
// with Left and Right, a view's loops step with Down and its cels with
// Right. Every
// step presses only a key that changes the page, and checks with the probe
// that it arrived where it meant to.
#pragma once

#include <optional>
#include <string>

#include "screens/session.h"

namespace zemra::screens {

// The entries of a game's page, in the order it lists them.
enum GameChoice { CHOICE_PICTURES = 0, CHOICE_WORDS = 1, CHOICE_OBJECTS = 2, CHOICE_SOUNDS = 3, CHOICE_VIEWS = 4 };

// Each returns the frames the last key press took to draw its page.
int GoToMenu(Session& session);
// The game's page, or for a game the probe names damaged its fault's page.
int OpenGame(Session& session, int game);
int OpenChoice(Session& session, int game, GameChoice choice);
// The picture of that number; throws ConsoleFault when R steps round all
// the game's pictures without reaching it.
int OpenPicture(Session& session, int game, int picture);
// The letter's records (0 a .. 25 z).
int OpenWords(Session& session, int game, int letter);
// The sounds page with sound `sound` selected; throws ConsoleFault when the
// keys do not reach it.
int OpenSound(Session& session, int game, int sound);
// The view of that number, at its loop 0 and cel 0; throws ConsoleFault
// when R steps round all the game's views without reaching it.
int OpenView(Session& session, int game, int view);

// A page named on the command line, game numbers counting from 1 as the
// menu shows them: "menu", "game:G", "picture:G:N", "words:G:L" (L a letter),
// "objects:G", "sounds:G", "views:G" (the first view) and "views:G:V".
struct PageRequest {
    int page = kPageMenu;
    int game = 0;      // index, from 0
    int item = 0;      // picture number, letter or view number (-1: the first view)
    std::string text;  // as given

    // A file name for its screenshot: "menu.png", "picture-1-005.png"...
    std::string fileName() const;
};

// nullopt when the text names no page.
std::optional<PageRequest> ParsePageRequest(const std::string& text);

// Brings the session to the page. Returns the frames its last key took.
int ShowPage(Session& session, const PageRequest& request);

}  // namespace zemra::screens
