// The build's progress on the console: the status line the window would
// show becomes a line of output, and the driver's messages, which the
// window shows in a box, go to the error stream.
#pragma once

#include <ostream>

#include "rombuild/progress.h"

namespace zemra {

class ConsoleProgress : public ProgressDisplay {
public:
    ConsoleProgress(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    void SelectRow(int) override {}
    void Repaint() override { out_.flush(); }
    void SetStatus(const std::string& text) override { out_ << text << '\n' << std::flush; }
    void ShowMessage(const std::string& text) override;
    void ShowWarning(const std::string& text) override;

    // The last message shown, so that the caller can add a hint that fits
    // the command line ("Browse..." means nothing there).
    const std::string& lastMessage() const { return lastMessage_; }

private:
    std::ostream& out_;
    std::ostream& err_;
    std::string lastMessage_;
};

}  // namespace zemra
