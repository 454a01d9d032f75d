// The probe block: what the preview program tells a test harness about its
// state. It lies at the start of EWRAM (0x02000000), before the picture
// canvas, and is written by the program only; a harness reads it from the
// emulated memory. Plain C, so that the host harness includes it too.
//
// Protocol: `magic` reads kProbeMagic once the program has set the block up.
// Whenever the program starts drawing a page it sets `busy` to 1; when the
// page is on the screen it sets `page`, `game`, `item` and `sub`, stores the
// frame counter in `readyFrame`, adds 1 to `drawCount` and clears `busy`.
// The page is drawn while the screen is being shown, so the whole page is
// on the screen from the frame after `readyFrame` on.
// `frame` counts vertical blanks from power-on (an interrupt counts it, so
// it also advances while a picture is being drawn).
// The error fields tell of the fault of the error page shown last: the
// image's (kPageError, at power-on) or one game's (kPageGameError); before
// either they are zero. `damagedGames` is set at power-on.
#ifndef ZEMRA_CONSOLE_PROBE_H
#define ZEMRA_CONSOLE_PROBE_H

#include <stdint.h>

#define ZEMRA_PROBE_ADDRESS 0x02000000u
#define ZEMRA_PROBE_MAGIC 0x5652505Au /* "ZPRV" in memory order */

/* Pages (`page`). */
enum {
    kPageNoData = 0,  /* the image holds no game data (no signature) */
    kPageError = 1,   /* the header or the game table is damaged: see the error fields */
    kPageMenu = 2,    /* the menu of games; `item` is the highlighted game */
    kPageGame = 3,    /* one game's facts; `item` is the highlighted entry */
    kPagePicture = 4, /* `item` is the picture number on the screen (-1: the game has none); `sub`
                         holds the kPicture bits below */
    kPageWords = 5,   /* `item` is the letter (0 a .. 25 z), `sub` the record within it */
    kPageObjects = 6, /* `item` is the highlighted object number */
    kPageGameError = 7, /* game `game`'s block is damaged: see the error fields; B goes back to the menu */
    kPageViews = 8,     /* `item` is the view number on the screen (-1: the game has none); `sub` holds
                           its loop, its cel and the kView bits below */
    kPageSounds = 9    /* `item` is the selected sound number (-1: the game has none); `sub` holds the
                          kSound bits below */
};

/* The sounds page's `sub`: the selected sound. A sound that comes to its end
   redraws the page without kSoundPlaying. */
enum {
    kSoundPlaying = 1 << 0, /* it is playing */
    kSoundDamaged = 1 << 1  /* a voice runs past its record (it plays up to there) or the record is
                               shorter than the voices' offsets (it does not play) */
};

/* The views page's `sub`: the loop in bits 0-7, the cel in bits 8-15, and
   these bits (console/viewrule.h tells how the cel is shown). */
enum {
    kViewCelShift = 8,
    kViewAnimating = 1 << 16,  /* the loop's cels follow each other, one every kViewAnimationFrames */
    kViewWholeText = 1 << 17,  /* the whole description is shown in place of the cel */
    kViewDamaged = 1 << 18     /* the view's record is damaged: the page tells where, and shows what
                                  of the cel lies inside the record */
};
#define ZEMRA_VIEW_ANIMATION_FRAMES 6

/* The picture page's `sub`: how the picture is shown (console/screenrule.h). */
enum {
    kPictureNoEnd = 1 << 0,    /* its stream ran out before the end code 0xFF */
    kPicturePriority = 1 << 1, /* the priority screen is shown, not the visual one */
    kPictureRows = 1 << 2,     /* the rows one to one, from the top in bits 8-15; else squeezed */
    kPictureNoLabel = 1 << 3,  /* the label is hidden */
    kPictureTopShift = 8
};

/* Faults (`errorCode`) of a damaged image: the kFault values of the image
   checks the program shares with the host tools. */
#include "imagecheck/faultcodes.h"

struct ZemraProbe {
    uint32_t magic;        /* ZEMRA_PROBE_MAGIC once initialised */
    uint32_t page;         /* one of the kPage values */
    uint32_t game;         /* game index in the table, from 0 */
    uint32_t item;         /* page dependent, see the kPage values */
    uint32_t sub;          /* page dependent, see the kPage values */
    uint32_t frame;        /* vertical blanks since power-on */
    uint32_t readyFrame;   /* `frame` when the current page finished drawing */
    uint32_t busy;         /* 1 while a page is being drawn */
    uint32_t drawCount;    /* pages finished since power-on */
    uint32_t errorCode;    /* one of the kFault values, on the error page */
    uint32_t errorAddress; /* console address of the faulty field or data */
    uint32_t errorGame;    /* game index of the fault, 0xFFFFFFFF for the header */
    char errorText[64];    /* zero-terminated ASCII: the field at fault */
    uint32_t damagedGames; /* bit G set: the block of game index G is damaged (its entry is sound) */
};

#endif
