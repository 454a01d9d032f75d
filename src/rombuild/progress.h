// What the build driver asks of the front end that started it: the main
// window in the desktop tool, the console in the command-line tool.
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
    // Show one of the driver's messages and wait for the user.
    virtual void ShowMessage(const std::string& text) = 0;
    // The same with what is known of the cause (the file and the fault):
    // the message keeps its exact text and the detail comes after it.
    virtual void ShowDetailedMessage(const std::string& text, const std::string& detail) {
        ShowMessage(detail.empty() ? text : text + "\n" + detail);
    }
    // A fault that does not stop the build but that the user must hear of,
    // such as resources dropped from a game. One line each, in build order.
    virtual void ShowWarning(const std::string& text) = 0;
};

}  // namespace zemra
