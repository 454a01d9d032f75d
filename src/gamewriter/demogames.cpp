// The bundled demo games: two small games, version 2 and version 3, with
// real AGI structures (logics with said tests, calls and messages,
// pictures, views, sounds, OBJECT and WORDS.TOK) so that every stage of a
// build has something to work on.
#include "gamewriter/demogames.h"

#include <algorithm>
#include <initializer_list>

#include "agiread/wordstok.h"

namespace zemra::gamewriter {

namespace {

// Word numbers of the demo vocabulary.
enum : std::uint16_t {
    kIgnored = kIgnoredWords,
    kAnyword = kAnyWord,
    kLook = 2,
    kGet = 3,
    kOpen = 4,
    kDoor = 5,
    kKey = 6,
    kLamp = 7,
    kNorth = 8,
    kSouth = 9,
    kEast = 10,
    kWest = 11,
    kInventory = 12,
    kTalk = 13,
    kMan = 14,
    kDrop = 15,
    kUse = 16,
    kHelp = 17,
    kEat = 18,
    kCar = 19,
    kSword = 20,
    kRestOfLine = zemra::kRestOfLine,
};

std::vector<Word> DemoWords() {
    return {
        {"a", kIgnored},         {"an", kIgnored},     {"anyword", kAnyword}, {"blade", kSword},
        {"car", kCar},           {"door", kDoor},      {"drink", kEat},       {"drop", kDrop},
        {"east", kEast},         {"eat", kEat},        {"examine", kLook},    {"get", kGet},
        {"grab", kGet},          {"help", kHelp},      {"inventory", kInventory}, {"inv", kInventory},
        {"key", kKey},           {"lamp", kLamp},      {"lantern", kLamp},    {"look", kLook},
        {"man", kMan},           {"north", kNorth},    {"open", kOpen},       {"rol", kRestOfLine},
        {"south", kSouth},       {"speak", kTalk},     {"sword", kSword},     {"take", kGet},
        {"talk", kTalk},         {"taxi", kCar},       {"the", kIgnored},     {"use", kUse},
        {"west", kWest},         {"wizard", kMan},
    };
}

constexpr std::uint8_t kPrint = 101;        // print(message)
constexpr std::uint8_t kNewRoom = 18;       // new.room(room)
constexpr std::uint8_t kLoadPicture = 24;   // load.pic(variable)
constexpr std::uint8_t kDrawPicture = 25;   // draw.pic(variable)
constexpr std::uint8_t kShowPicture = 26;   // show.pic()
constexpr std::uint8_t kRoomVariable = 0;
constexpr std::uint8_t kRoomLogicVariable = 30;

Bytes Print(std::uint8_t message) { return {kPrint, message}; }

// Logic 0 runs every cycle: it draws the room, answers the general
// commands and hands the rest to the room logics, one of them by variable.
Bytes RoomZeroLogic() {
    return LogicBuilder()
        .assignN(kRoomLogicVariable, 3)
        .command(kLoadPicture, {kRoomVariable})
        .command(kDrawPicture, {kRoomVariable})
        .command(kShowPicture, {})
        .ifSaid({kLook}, Print(1))
        .ifSaid({kInventory}, Print(2))
        .ifSaid({kHelp}, Print(3))
        .call(1)
        .callV(kRoomLogicVariable)
        .returns()
        .message("You are in a small demo room. Exits lead north and east.")
        .message("You are carrying what you are carrying.")
        .message("Try LOOK, GET KEY, OPEN DOOR or TALK TO THE MAN.")
        .build();
}

Bytes RoomOneLogic() {
    return LogicBuilder()
        .ifSaid({kGet, kKey}, Print(1))
        .ifSaid({kOpen, kDoor}, Print(2))
        .said({kUse, kLamp})
        .ifSaid({kNorth}, {kNewRoom, 2})
        .call(2)
        .returns()
        .message("You pick up the brass key.")
        .message("The door creaks open.")
        .build();
}

Bytes RoomTwoLogic() {
    return LogicBuilder()
        .ifSaid({kTalk, kMan}, Print(1))
        .ifSaid({kAnyword, kSword}, Print(2))
        .ifSaid({kSouth}, {kNewRoom, 1})
        .returns()
        .message("The wizard says: \"Welcome to the demo.\"")
        .message("A fine blade.")
        .build();
}

Bytes RoomThreeLogic() {
    return LogicBuilder()
        .ifSaid({kEat}, Print(1))
        .ifSaid({kCar, kRestOfLine}, Print(2))
        .said({kDrop, kSword})
        .said({kEast})
        .said({kWest})
        .returns()
        .message("Not now.")
        .message("No taxis in this kingdom.")
        .build();
}

// EGA colours the pictures use.
enum : int {
    kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kBrown = 6, kGrey = 7, kDarkGrey = 8, kLightBlue = 9,
    kLightGreen = 10, kLightCyan = 11, kLightRed = 12, kLightMagenta = 13, kYellow = 14,
};

// Room 1: a house with a door, a window and a roof, a tree beside it and a
// path, under a sky with the sun. Outlines first, then the fills, which stop
// at every pixel already drawn; a priority line marks where the ground
// comes forward, as rooms mark it for the views walking on them.
Bytes HousePicture() {
    return PictureBuilder()
        // The horizon stops at the house and the trunk, so that their fills
        // are not cut in two.
        .visual(kGreen).line({{0, 100}, {29, 100}}).line({{81, 100}, {109, 100}}).line({{117, 100}, {159, 100}})
        .visual(kYellow).pen(7, true, false).plot({{128, 22}, {136, 22}, {132, 16}, {132, 28}})  // the sun
        .visual(kRed).rectangle(30, 70, 80, 120)                           // walls
        .visual(kBrown).line({{24, 70}, {55, 44}, {86, 70}, {24, 70}})     // roof
        .rectangle(50, 96, 62, 120)                                        // door
        .visual(kBlue).rectangle(35, 80, 45, 90).line({{40, 80}, {40, 90}})  // window
        .visual(kBrown).rectangle(110, 92, 116, 126)                       // trunk
        .visual(kGreen).pen(7, true, false).plot({{113, 80}, {106, 87}, {120, 87}})  // crown
        .visual(kDarkGrey).line({{56, 121}, {64, 145}, {70, 167}})           // path
        .visual(kLightCyan).fill({{80, 10}})                              // sky
        .visual(kLightGreen).fill({{5, 160}, {150, 160}})                 // meadow, both sides of the path
        .visual(kLightRed).fill({{33, 110}})                              // walls
        .visual(kBrown).fill({{55, 60}, {56, 110}, {113, 110}})           // roof, door, trunk
        .visual(kLightBlue).fill({{37, 85}, {43, 85}})                    // window panes
        .visualOff().priority(kLightGreen).line({{0, 130}, {159, 130}}).priorityOff()
        .build();
}

// Room 2: a castle on a hill over a lake, flowers in the grass drawn with
// a textured pen.
Bytes LakePicture() {
    return PictureBuilder()
        .visual(kGreen).line({{0, 90}, {30, 70}, {60, 85}, {100, 60}, {130, 80}, {159, 75}})  // hills
        .visual(kGrey).rectangle(92, 36, 108, 59)                                            // castle
        .line({{92, 32}, {92, 36}}).line({{100, 32}, {100, 36}}).line({{108, 32}, {108, 36}})  // battlements
        .visual(kCyan).line({{20, 120}, {60, 110}, {110, 115}, {130, 130}, {90, 145}, {30, 140}, {20, 120}})  // lake
        .visual(kLightBlue).fill({{5, 5}})                                                    // sky
        .visual(kLightGreen).fill({{5, 165}})                                                 // grass
        .visual(kGrey).fill({{100, 50}})                                                      // castle walls
        .visual(kBlue).fill({{70, 125}})                                                      // water
        .visual(kYellow).pen(4, true, true).plot({{12, 100}, {40, 155}, {140, 150}, {150, 95}}, 30)  // flowers
        .visual(kLightMagenta).plot({{25, 160}, {120, 160}, {145, 110}}, 77)
        .priority(kLightBlue).visualOff().line({{0, 140}, {159, 140}}).priorityOff()
        .build();
}

Bytes PlainPicture() {
    return {0xF0, 2, 0xF8, 10, 10, 0xF4, 30, 40, 60, 0xF5, 90, 80, 0xF1, 0xF3, 0xFF};
}

// A walking figure: two cels facing right in loop 0, and loop 1 showing
// them mirrored, facing left; white is its transparent colour.
Bytes WalkerView() {
    const std::vector<std::string> top{"ff666ff", "f6eeeff", "ffee0ef", "ffeeeff",
                                       "ff111ff", "f11111f", "e11111e", "ff111ff"};
    std::vector<std::string> standing = top, striding = top;
    for (const char* row : {"ff888ff", "ff8f8ff", "ff8f8ff", "f00f00f"}) standing.push_back(row);
    for (const char* row : {"ff888ff", "f8fff8f", "8fffff8", "0fffff0"}) striding.push_back(row);
    return ViewBuilder().loop({{15, standing}, {15, striding}}).mirrorOf(0).build();
}

// An object's view: a brass key with the description an inventory shows.
Bytes KeyView() {
    return ViewBuilder()
        .loop({{15, {"eeffffff", "e0eeeeee", "eeffefef"}}})
        .description("A small brass key. It might open the door of the house by the lake.")
        .build();
}

// A sound: four channel offsets, one note on the first channel, every
// channel ended by 0xFF 0xFF.
Bytes SmallSound(std::uint8_t tone) {
    return {0x08, 0x00, 0x0F, 0x00, 0x11, 0x00, 0x13, 0x00,
            0x10, 0x00, tone, 0x08, 0x90, 0xFF, 0xFF,
            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
}

// Byte by byte: GCC 12 at -O3 takes a vector's insert of a list into a
// vector that has just grown for a write past its end.
void AppendBytes(Bytes& to, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) to.push_back(byte);
}

// A note of tone voice `voice` (0-2) as the PCjr's sound chip takes it:
// the divisor's upper six bits, then its lower four behind the voice's
// frequency register bits, then the attenuation behind its volume register.
void AddTone(Bytes& sound, std::uint16_t duration, std::uint16_t divisor, std::uint8_t attenuation, int voice) {
    AppendBytes(sound, {static_cast<std::uint8_t>(duration), static_cast<std::uint8_t>(duration >> 8),
                        static_cast<std::uint8_t>(divisor >> 4),
                        static_cast<std::uint8_t>(0x80 | (voice << 5) | (divisor & 0x0F)),
                        static_cast<std::uint8_t>(0x90 | (voice << 5) | attenuation)});
}

// A note of the noise voice: its control (bit 2 white, bits 0-1 the rate).
void AddNoise(Bytes& sound, std::uint16_t duration, std::uint8_t control, std::uint8_t attenuation) {
    AppendBytes(sound, {static_cast<std::uint8_t>(duration), static_cast<std::uint8_t>(duration >> 8), 0x00,
                        static_cast<std::uint8_t>(0xE0 | control), static_cast<std::uint8_t>(0xF0 | attenuation)});
}

// Two seconds on every voice: a rising C major arpeggio over two held
// notes and a bass with a rest, and noise of each kind between silences.
Bytes ChimeSound() {
    Bytes sound(8);
    auto startVoice = [&sound](int voice) {
        sound[2 * voice] = static_cast<std::uint8_t>(sound.size());
        sound[2 * voice + 1] = static_cast<std::uint8_t>(sound.size() >> 8);
    };
    auto endVoice = [&sound] { AppendBytes(sound, {0xFF, 0xFF}); };
    startVoice(0);
    for (std::uint16_t divisor : {214, 170, 143, 107}) AddTone(sound, 30, divisor, 2, 0);  // C5 E5 G5 C6
    endVoice();
    startVoice(1);
    AddTone(sound, 60, 427, 6, 1);  // C4
    AddTone(sound, 0, 339, 6, 1);   // a note of no duration
    AddTone(sound, 60, 285, 6, 1);  // G4
    endVoice();
    startVoice(2);
    AddTone(sound, 40, 854, 4, 2);  // C3
    AddTone(sound, 20, 0, 15, 2);   // a rest
    AddTone(sound, 60, 571, 4, 2);  // G3
    endVoice();
    startVoice(3);
    AddNoise(sound, 6, 0x04, 3);   // white, the fastest rate
    AddNoise(sound, 24, 0x04, 15);
    AddNoise(sound, 10, 0x03, 5);  // periodic, at the third tone's rate
    AddNoise(sound, 20, 0x03, 15);
    AddNoise(sound, 6, 0x06, 4);   // white, the slowest rate
    endVoice();
    return sound;
}

std::vector<InventoryObject> DemoObjects() {
    return {{"?", 0}, {"brass key", 1}, {"oil lamp", 2}, {"rusty sword", 3}, {"gold coin", 255}};
}

}  // namespace

Game DemoVersion2Game() {
    Game game;
    game.major = 2;
    game.upperCaseNames = true;
    game.encryptObject = true;
    game.agidataVersion = "2.917";
    game.words = DemoWords();
    game.objects = DemoObjects();
    game.resources = {
        {LOGIC, 0, RoomZeroLogic(), 0, Storage::Plain},
        {LOGIC, 1, RoomOneLogic(), 0, Storage::Plain},
        {LOGIC, 2, RoomTwoLogic(), 1, Storage::Loose},
        {LOGIC, 3, RoomThreeLogic(), 1, Storage::Plain},
        {PICTURE, 1, HousePicture(), 0, Storage::Plain},
        {PICTURE, 2, LakePicture(), 1, Storage::Plain},
        {VIEW, 0, WalkerView(), 0, Storage::Plain},
        {VIEW, 1, KeyView(), 1, Storage::Plain},
        {SOUND, 0, SmallSound(0x3F), 0, Storage::Plain},
        {SOUND, 1, SmallSound(0x1C), 1, Storage::Plain},
        {SOUND, 2, ChimeSound(), 1, Storage::Plain},
    };
    return game;
}

Game DemoVersion3Game() {
    Game game;
    game.major = 3;
    game.gameId = "DQ";
    game.upperCaseNames = true;
    game.encryptObject = false;
    game.agidataVersion = "3.002.149";
    game.words = DemoWords();
    game.objects = DemoObjects();
    game.resources = {
        {LOGIC, 0, RoomZeroLogic(), 0, Storage::Lzw},
        {LOGIC, 1, RoomOneLogic(), 0, Storage::Lzw},
        {LOGIC, 2, RoomTwoLogic(), 1, Storage::Lzw},
        {LOGIC, 3, RoomThreeLogic(), 1, Storage::Plain},
        {PICTURE, 1, HousePicture(), 0, Storage::Nibble},
        {PICTURE, 2, LakePicture(), 1, Storage::Nibble},
        {PICTURE, 3, PlainPicture(), 1, Storage::Plain},
        {VIEW, 0, WalkerView(), 0, Storage::Lzw},
        {VIEW, 1, KeyView(), 1, Storage::Plain},
        {SOUND, 0, SmallSound(0x3F), 0, Storage::Plain},
        {SOUND, 1, SmallSound(0x1C), 1, Storage::Lzw},
        {SOUND, 2, ChimeSound(), 1, Storage::Lzw},
    };
    return game;
}

}  // namespace zemra::gamewriter
