// What the window's program answers instead of opening its window.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mainwindow/information.h"

namespace zemra {
namespace {

// Runs InformationRequested over a table of command lines and compares either the absence of a
// text or how the text begins. An option counts in any position tried here, but must match whole:
// "--versions" opens the window.
TEST(InformationRequested, HelpAndVersionComeBeforeTheWindow) {
    struct Case {
        std::vector<std::string> arguments;
        std::string starts;  // empty: the window opens
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{"--version"}, "zemra-inject 1.2\n"},
        {{"-V"}, "zemra-inject 1.2\n"},
        {{"--help"}, "Usage: zemra-inject "},
        {{"-h"}, "Usage: zemra-inject "},
        {{"somefile", "--version"}, "zemra-inject 1.2\n"},
        {{"--versions"}, ""},
#ifdef _WIN32
        {{"/?"}, "Usage: zemra-inject "},
#else
        {{"/?"}, ""},
#endif
    };
    for (const Case& c : cases) {
        std::optional<std::string> text = InformationRequested(c.arguments);
        // Names the case in a failure by its last argument.
        std::string shown = c.arguments.empty() ? "(none)" : c.arguments.back();
        if (c.starts.empty()) {
            EXPECT_FALSE(text.has_value()) << shown;
        } else {
            // Stops here when there is no text, since the next line dereferences it.
            ASSERT_TRUE(text.has_value()) << shown;
            EXPECT_EQ(text->rfind(c.starts, 0), 0u) << shown << ": " << *text;
        }
    }
}

}  // namespace
}  // namespace zemra
