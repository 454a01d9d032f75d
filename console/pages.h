// The preview program's pages and how the keys move between them.
//
// Keys: on the menu, which starts on the game opened last (lastgame.h),
// Up/Down choose a game and A opens its page, or the
// page of its fault when its block is damaged (B goes back); on a game's
// page Up/Down choose Pictures, Words, Objects, Sounds or Views, A opens
// it and B goes back to the menu. Pictures: R shows the next present
// picture, L the previous one (both wrap around), A switches between the
// whole picture squeezed and its rows one to one (Up/Down then show its top
// or its bottom), Select between the visual and the priority screen, Start
// hides or shows the label, B goes back. Words: Left/Right choose the
// letter (of those with words), Up/Down the record, L/R move a screen of
// records, B goes back. Objects: Up/Down choose, L/R move a screen, B goes
// back. Sounds: Up/Down choose, L/R move a screen, A plays the chosen sound
// or stops it, B goes back; a sound stops at its end and when the page
// changes. Views: R shows the next present view, L the one before (both
// wrap around), Down/Up the next or previous loop, Right/Left the next or
// previous cel, A starts or stops the loop's animation, Select shows the
// whole description in place of the cel, B goes back. Up, Down, Left,
// Right, L and R repeat while held.
#pragma once

#include <stdint.h>

#include "image.h"
#include "scroller.h"
#include "soundplayer.h"

namespace preview {

class Pages {
public:
    Pages(const Image& image, ImageState state, const Fault& fault);
    // Draws the first page.
    void Start();
    // Acts on newly pressed keys (kKey bits of hardware.h).
    void Press(uint16_t keys);
    // Once a frame: moves what moves on the page.
    void Tick();

private:
    void Show();
    void DrawNoData();
    void DrawError();
    void DrawGameError();
    void DrawMenu();
    void DrawGame();
    void DrawPicturePage();
    void DrawWords();
    void DrawObjects();
    void DrawSounds();
    void DrawViews();  // in viewspage.cpp, with the other views functions
    void DrawView();
    void PressMenu(uint16_t keys);
    void PressGame(uint16_t keys);
    void PressPicture(uint16_t keys);
    void PressWords(uint16_t keys);
    void PressObjects(uint16_t keys);
    void PressSounds(uint16_t keys);
    int StepSound(int from, int step) const;
    Record SoundRecord(int number) const;
    void PressViews(uint16_t keys);
    void TickViews();
    int StepView(int from, int step) const;
    Record ViewRecord(int number) const;
    void PressGameError(uint16_t keys);
    const Game& game() const { return image_.games[game_]; }
    int StepPicture(int from, int step) const;
    int RecordsOfLetter(int letter) const;
    // Moves the words page to the next letter with words in direction `step`; false when there is none.
    bool StepLetter(int step);
    void OpenChoice();
    void BackToGame();

    const Image& image_;
    ImageState state_;
    const Fault& fault_;
    uint32_t page_ = 0;
    int game_ = 0;
    int item_ = 0;  // page dependent, as in the probe
    int sub_ = 0;
    int choice_ = 0;  // on the game page
    // The picture the canvas holds, so that a change of view needs no new drawing.
    int canvasGame_ = -1;
    int canvasPicture_ = -1;
    bool canvasNoEnd_ = false;
    int animationFrames_ = 0;  // frames since the views page's last cel step
    LineScroller scroller_;
    SoundPlayer player_;
};

}  // namespace preview
