/*
 * Gives the bytecode walk in logicscan.cpp its step widths: a code byte picks a row, and the row's
 * argument count says how far to move on to the next code. Conditions and actions number their
 * codes separately, hence two tables, and in both the position of a row is its code. The walk uses
 * the counts and not the names. A wrong count makes it take argument bytes for commands, so that
 * it can miss said tests or note words that no test holds.
 */
#include "wordusage/commandtables.h"

namespace zemra {

// ScanCondition indexes this table only after checking that the code is below kTestCommandCount.
// Reading the code has already moved the position by one, so a posn test (code 11) at position 20
// leads to 21 + 5 = 26. Code cut off inside the arguments can put the position past the end, which
// the loop condition there catches. The said row must stay at index 14 to agree with kTestSaid.
const std::array<CommandInfo, kTestCommandCount> testCommands = {{
    {"eval.z", 0},       {"equaln", 2},          {"equalv", 2},     {"lessn", 2},
    {"lessv", 2},        {"greatern", 2},        {"greaterv", 2},   {"isset", 1},
    {"issetv", 1},       {"has", 1},             {"obj.in.room", 2}, {"posn", 5},
    {"controller", 1},   {"have.key", 0},        {"said", 0},       {"compare.strings", 2},
    {"obj.in.box", 5},   {"center.posn", 5},     {"right.posn", 5},
}};

namespace {

// Codes 0 to 181; the codes after them up to 253 are unused by the interpreter.
constexpr CommandInfo kNamedActions[] = {
    // 0-9
    {"return", 0}, {"increment", 1}, {"decrement", 1}, {"assignn", 2}, {"assignv", 2},
    {"addn", 2}, {"addv", 2}, {"subn", 2}, {"subv", 2}, {"lindirectv", 2},
    // 10-19
    {"rindirect", 2}, {"lindirectn", 2}, {"set", 1}, {"reset", 1}, {"toggle", 1},
    {"set.v", 1}, {"reset.v", 1}, {"toggle.v", 1}, {"new.room", 1}, {"new.room.v", 1},
    // 20-29
    {"load.logics", 1}, {"load.logics.v", 1}, {"call", 1}, {"call.v", 1}, {"load.pic", 1},
    {"draw.pic", 1}, {"show.pic", 0}, {"discard.pic", 1}, {"overlay.pic", 1}, {"show.pri.screen", 0},
    // 30-39
    {"load.view", 1}, {"load.view.v", 1}, {"discard.view", 1}, {"animate.obj", 1}, {"unanimate.all", 0},
    {"draw", 1}, {"erase", 1}, {"position", 3}, {"position.v", 3}, {"get.posn", 3},
    // 40-49
    {"reposition", 3}, {"set.view", 2}, {"set.view.v", 2}, {"set.loop", 2}, {"set.loop.v", 2},
    {"fix.loop", 1}, {"release.loop", 1}, {"set.cel", 2}, {"set.cel.v", 2}, {"last.cel", 2},
    // 50-59
    {"current.cel", 2}, {"current.loop", 2}, {"current.view", 2}, {"number.of.loops", 2}, {"set.priority", 2},
    {"set.priority.v", 2}, {"release.priority", 1}, {"get.priority", 2}, {"stop.update", 1}, {"start.update", 1},
    // 60-69
    {"force.update", 1}, {"ignore.horizon", 1}, {"observe.horizon", 1}, {"set.horizon", 1}, {"object.on.water", 1},
    {"object.on.land", 1}, {"object.on.anything", 1}, {"ignore.objs", 1}, {"observe.objs", 1}, {"distance", 3},
    // 70-79
    {"stop.cycling", 1}, {"start.cycling", 1}, {"normal.cycle", 1}, {"end.of.loop", 2}, {"reverse.cycle", 1},
    {"reverse.loop", 2}, {"cycle.time", 2}, {"stop.motion", 1}, {"start.motion", 1}, {"step.size", 2},
    // 80-89
    {"step.time", 2}, {"move.obj", 5}, {"move.obj.v", 5}, {"follow.ego", 3}, {"wander", 1},
    {"normal.motion", 1}, {"set.dir", 2}, {"get.dir", 2}, {"ignore.blocks", 1}, {"observe.blocks", 1},
    // 90-99
    {"block", 4}, {"unblock", 0}, {"get", 1}, {"get.v", 1}, {"drop", 1},
    {"put", 2}, {"put.v", 2}, {"get.room.v", 2}, {"load.sound", 1}, {"sound", 2},
    // 100-109
    {"stop.sound", 0}, {"print", 1}, {"print.v", 1}, {"display", 3}, {"display.v", 3},
    {"clear.lines", 3}, {"text.screen", 0}, {"graphics", 0}, {"set.cursor.char", 1}, {"set.text.attribute", 2},
    // 110-119
    {"shake.screen", 1}, {"configure.screen", 3}, {"status.line.on", 0}, {"status.line.off", 0}, {"set.string", 2},
    {"get.string", 5}, {"word.to.string", 2}, {"parse", 1}, {"get.num", 2}, {"prevent.input", 0},
    // 120-129
    {"accept.input", 0}, {"set.key", 3}, {"add.to.pic", 7}, {"add.to.pic.v", 7}, {"status", 0},
    {"save.game", 0}, {"restore.game", 0}, {"init.disk", 0}, {"restart.game", 0}, {"show.obj", 1},
    // 130-139
    {"random", 3}, {"program.control", 0}, {"player.control", 0}, {"obj.status.v", 1}, {"quit", 1},
    {"show.mem", 0}, {"pause", 0}, {"echo.line", 0}, {"cancel.line", 0}, {"init.joy", 0},
    // 140-149
    {"toggle.monitor", 0}, {"version", 0}, {"script.size", 1}, {"set.game.id", 1}, {"log", 1},
    {"set.scan.start", 0}, {"reset.scan.start", 0}, {"reposition.to", 3}, {"reposition.to.v", 3}, {"trace.on", 0},
    // 150-159
    {"trace.info", 3}, {"print.at", 4}, {"print.at.v", 4}, {"discard.view.v", 1}, {"clear.text.rect", 5},
    {"set.upper.left", 2}, {"set.menu", 1}, {"set.menu.item", 2}, {"submit.menu", 0}, {"enable.item", 1},
    // 160-169
    {"disable.item", 1}, {"menu.input", 0}, {"show.obj.v", 1}, {"open.dialogue", 0}, {"close.dialogue", 0},
    {"mul.n", 2}, {"mul.v", 2}, {"div.n", 2}, {"div.v", 2}, {"close.window", 0},
    // 170-179
    {"unknown170", 1}, {"unknown171", 0}, {"unknown172", 0}, {"unknown173", 0}, {"unknown174", 1},
    {"unknown175", 1}, {"unknown176", 0}, {"unknown177", 1}, {"unknown178", 0}, {"unknown179", 4},
    // 180-181
    {"unknown180", 2}, {"unknown181", 0},
};
// The list takes its length from its rows, while the copy loop below counts to a fixed 182, so a
// row added or lost has to stop the build here. Two swapped rows or a wrong argument count pass
// this check unnoticed.
static_assert(sizeof(kNamedActions) / sizeof(kNamedActions[0]) == 182);

// The first loop replaces the null names of the value-initialized table with "", so that codes 182
// to 253 have a readable name and a count of 0, and the walk passes them one byte at a time. GOTO
// and IF are set last, over that filler. A GOTO at position 10 leads to 11 + 2 = 13, the byte
// after its offset. The 0 of IF is not used by WalkCode, which hands that code to ScanCondition.
constexpr std::array<CommandInfo, 256> MakeActionCommands() {
    std::array<CommandInfo, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code) table[code] = {"", 0};
    for (std::size_t code = 0; code < 182; ++code) table[code] = kNamedActions[code];
    table[kActionGoto] = {"GOTO", 2};
    table[kActionIf] = {"IF", 0};
    return table;
}

}  // namespace

// With 256 rows, WalkCode can index by any command byte without a range check. The table is
// computed at compile time, so it is ready before any code runs, including the constructors of
// other global objects.
const std::array<CommandInfo, 256> actionCommands = MakeActionCommands();

}  // namespace zemra
