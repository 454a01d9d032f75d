/* The classes of layout fault the image checks report. The preview program
   hands them to a harness in its probe block, so a number once given keeps
   its meaning; new classes are added at the end. Plain C, so that the
   probe block's header can include it. */
#ifndef ZEMRA_IMAGECHECK_FAULTCODES_H
#define ZEMRA_IMAGECHECK_FAULTCODES_H

enum {
    kFaultNone = 0,
    kFaultGameCount = 1,    /* the header's game count is 0 or above 16 */
    kFaultEntryMagic = 2,   /* a table entry does not start with "AGi" (an empty entry neither) */
    kFaultName = 3,         /* a display name has no terminating zero, or other bytes than zero after it */
    kFaultAddressRange = 4, /* an address lies outside the cartridge or past the image's end */
    kFaultAlignment = 5,    /* an address is not a multiple of 4 */
    kFaultSectionOrder = 6, /* a section does not start where the layout puts it */
    kFaultImageEnd = 7,     /* the image ends inside the game table or a game's block (a cut-off file) */
    kFaultResource = 8,     /* a directory entry does not point at a whole resource record of its own */
    kFaultWordList = 9,     /* a word record is malformed or runs out of its section */
    kFaultLetterIndex = 10, /* a letter index entry is not a record of that letter */
    kFaultObjects = 11,     /* an object name runs out of the names text */
    kFaultBitmaps = 12,     /* a word usage map pointer is not where the maps lie */
    kFaultHeader = 13,      /* the header's reserved bytes are not zero */
    kFaultVersion = 14,     /* a table entry's version is that of no interpreter profile */
    kFaultExtraBytes = 15   /* bytes follow the last block (seen only where the image's size is known) */
};

#endif
