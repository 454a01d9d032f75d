// What the build driver asks of the front end that started it while it
// works: the main window in the desktop tool, the console in the
// command-line tool. Its messages and warnings come back in its result.
#pragma once

#include <string>

namespace zemra {

class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    // Select row `row` of the game list.
    virtual void SelectRow(int row) = 0;
    // Repaint at once, before a game is processed.
    virtual void Repaint() = 0;
    // Set the status line, e.g. "Adding Game: King's Quest 1".
    virtual void SetStatus(const std::string& text) = 0;
};

}  // namespace zemra
