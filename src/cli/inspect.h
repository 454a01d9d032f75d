// Reading a built cartridge image back: the header, the game table and
// each game's block, checked by the shared image checks against the layout
// the console interpreter expects. Nothing in the image is trusted, so a
// damaged or foreign file gives a fault, not a crash.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "imagecheck/imagecheck.h"

namespace zemra {

// No image the console can map is larger than its 32 MB cartridge space.
constexpr std::uint64_t kLargestImage = kCartridgeSize;

// What the checks found of an image that passed them.
struct CheckedImage {
    imagecheck::Header header;
    std::array<imagecheck::Game, kMaxGames> games;
};

// One game table entry as far as the checks read it.
struct InspectedEntry {
    enum class State {
        kChecked,  // the entry passed its checks; its block's checks went as far as game.checked says
        kFaulty,   // the entry was read but failed a check: its fields are shown as read
        kEmpty,    // the entry is all zero
        kForeign,  // the entry does not start with "AGi": nothing of it is shown
    };
    State state = State::kChecked;
    std::uint32_t index = 0;  // from 0
    imagecheck::Game game;
    std::string name;  // the display name's bytes, Windows-1252 as the image holds them
};

// Everything `zemra inspect` says of an image, in the order it says it:
// the text and the JSON form are both written from this.
struct ImageReport {
    std::uint64_t size = 0;
    bool headerRead = false;  // the signature was found: gameCount is the header's
    std::uint32_t gameCount = 0;
    std::vector<InspectedEntry> entries;
    std::string fault;                           // the first fault; empty for a sound image
    std::uint32_t faultGame = imagecheck::kNoGame;  // the game it lies in, from 0, or kNoGame
};

// Runs the checks of the image and notes what they found, up to the first
// fault.
ImageReport ReportImage(const std::vector<std::uint8_t>& image);

// The report as `zemra inspect` prints it, without the fault itself.
void PrintImageReport(const ImageReport& report, std::ostream& out);

// The names of the profiles whose version fields an entry carries ("Common
// version 2", "Amiga version 2 equiv"): the table cannot tell them apart.
std::vector<std::string> ProfilesWithVersion(std::uint8_t major, std::uint16_t code);

// A game's version as inspect shows it: "2.0917".
std::string ShowVersion(std::uint8_t major, std::uint16_t code);

// Describes the image on `out` and returns the first layout fault found,
// or the empty text for a sound image. A fault ends the description where
// it was found.
std::string InspectImage(const std::vector<std::uint8_t>& image, std::ostream& out);

// The same checks without the description; `checked` holds their findings.
std::string CheckImage(const std::vector<std::uint8_t>& image, CheckedImage& checked);

// The text `zemra inspect` gives for a fault the checks found in an image.
std::string DescribeFault(const imagecheck::Fault& fault, const imagecheck::Game* games);

}  // namespace zemra
