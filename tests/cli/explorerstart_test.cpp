/*
 * Runs ShouldWaitForKey over a table of ways to start the program; it has to answer true for just
 * one, where there are no arguments, one console process and both flags set.
 */
#include "cli/explorerstart.h"

#include <gtest/gtest.h>

namespace zemra {
namespace {

TEST(ShouldWaitForKey, OnlyAStartWithoutArgumentsInAConsoleOfItsOwn) {
    struct Case {
        const char* what;
        ConsoleStart start;
        bool waits;
    };
    // The row without a console changes three values of the first row, the other false rows one
    // each.
    const Case cases[] = {
        {"double-clicked in Explorer", {0, 1, true, true}, true},
        {"run from a Command Prompt", {0, 2, true, true}, false},
        {"run from PowerShell started from a Command Prompt", {0, 3, true, true}, false},
        {"double-clicked with a file dropped on it", {1, 1, true, true}, false},
        {"no console at all (GetConsoleProcessList fails)", {0, 0, false, false}, false},
        {"output to a pipe, as scripts and tests have it", {0, 1, true, false}, false},
        {"input from a file: no key could be read", {0, 1, false, true}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ShouldWaitForKey(c.start), c.waits) << c.what;
}

}  // namespace
}  // namespace zemra
