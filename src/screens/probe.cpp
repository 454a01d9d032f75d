/*
 * Copies the probe block out of the console's memory and puts it into words for messages and
 * faults. ReadProbe takes the bytes as they are, and DescribeProbe judges them, first by the magic
 * and then by the page, which decides what item and sub mean.
 */
#include "screens/probe.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace zemra::screens {

// The magic is not checked here: until the program has filled the block, the fields hold whatever
// lies in that memory.
ZemraProbe ReadProbe(const Emulator& emulator) {
    static_assert(sizeof(ZemraProbe) % 4 == 0, "the probe block is read a word at a time");
    std::uint32_t words[sizeof(ZemraProbe) / 4];
    for (std::size_t i = 0; i < sizeof(ZemraProbe) / 4; ++i)
        words[i] = emulator.read32(ZEMRA_PROBE_ADDRESS + static_cast<std::uint32_t>(i * 4));
    // The console and this host are both little-endian: the words' bytes are
    // the block's bytes.
    ZemraProbe probe;
    // The bytes are copied rather than the array read through a ZemraProbe pointer, which the
    // language's aliasing rules forbid.
    std::memcpy(&probe, words, sizeof probe);
    return probe;
}

// The length is bounded by the field, so a text that fills it without a closing zero is still read
// no further than its end.
std::string ErrorText(const ZemraProbe& probe) {
    return std::string(probe.errorText, strnlen(probe.errorText, sizeof probe.errorText));
}

namespace {

// The page of a kind of resource the game has none of, whose item is -1:
// "views page of game 2, which has no views".
std::string EmptyPage(const char* kind, const ZemraProbe& probe) {
    return std::string(kind) + " page of game " + std::to_string(probe.game + 1) + ", which has no " + kind;
}

}  // namespace

std::string DescribeProbe(const ZemraProbe& probe) {
    // Comes before the switch because the page number means nothing without the magic.
    if (probe.magic != ZEMRA_PROBE_MAGIC) return "not started";
    char text[160];
    switch (probe.page) {
        case kPageNoData:
            return "no-data page";
        // An errorGame of all ones stands for a fault outside any game; adding 1 to it would wrap
        // round and print game 0.
        case kPageError:
            if (probe.errorGame == 0xFFFFFFFF)
                std::snprintf(text, sizeof text, "error page: fault %u at 0x%08X in the header or game table: ",
                              probe.errorCode, probe.errorAddress);
            else
                std::snprintf(text, sizeof text, "error page: fault %u at 0x%08X in game %u of the table: ",
                              probe.errorCode, probe.errorAddress, probe.errorGame + 1);
            // The text is appended to a string outside the buffer, so its length cannot cut the
            // message short.
            return text + ErrorText(probe);
        case kPageGameError:
            std::snprintf(text, sizeof text, "error page of game %u: fault %u at 0x%08X: ", probe.game + 1,
                          probe.errorCode, probe.errorAddress);
            return text + ErrorText(probe);
        case kPageMenu:
            // On the menu the game is in item, not in the game field: item 1 reads "menu, game 2
            // highlighted".
            std::snprintf(text, sizeof text, "menu, game %u highlighted", probe.item + 1);
            break;
        case kPageGame:
            std::snprintf(text, sizeof text, "game page of game %u", probe.game + 1);
            break;
        case kPagePicture:
            // Item is unsigned in the block; 0xFFFFFFFF turns into -1 here, the mark of a game
            // without pictures.
            if (static_cast<std::int32_t>(probe.item) < 0) return EmptyPage("pictures", probe);
            std::snprintf(text, sizeof text, "picture %d of game %u", static_cast<int>(probe.item), probe.game + 1);
            break;
        // An item of 26 or more has no letter and prints as '?' instead of a character past z.
        case kPageWords:
            std::snprintf(text, sizeof text, "words of letter %c, record %u, of game %u",
                          probe.item < 26 ? static_cast<char>('a' + probe.item) : '?', probe.sub, probe.game + 1);
            break;
        case kPageObjects:
            std::snprintf(text, sizeof text, "objects of game %u, object %u", probe.game + 1, probe.item);
            break;
        case kPageSounds:
            if (static_cast<std::int32_t>(probe.item) < 0) return EmptyPage("sounds", probe);
            std::snprintf(text, sizeof text, "sounds of game %u, sound %d%s%s", probe.game + 1,
                          static_cast<int>(probe.item), probe.sub & kSoundPlaying ? ", playing" : "",
                          probe.sub & kSoundDamaged ? ", damaged" : "");
            break;
        // Sub packs the loop in its low byte, the cel in a byte above and the damage flag. Loop
        // and cel are printed from 0, as OpenView counts them, but the game from 1.
        case kPageViews:
            if (static_cast<std::int32_t>(probe.item) < 0) return EmptyPage("views", probe);
            std::snprintf(text, sizeof text, "view %d of game %u, loop %u, cel %u%s", static_cast<int>(probe.item),
                          probe.game + 1, probe.sub & 0xFF, (probe.sub >> kViewCelShift) & 0xFF,
                          probe.sub & kViewDamaged ? ", damaged" : "");
            break;
        // The number is kept in the text, so a fault raised on such a page still tells which one
        // it was.
        default:
            std::snprintf(text, sizeof text, "unknown page %u", probe.page);
            break;
    }
    return text;
}

}  // namespace zemra::screens
