// The build's progress on the console: the status line the window would
// show becomes a line of output.
#pragma once

#include <ostream>

#include "rombuild/progress.h"

namespace zemra {

class ConsoleProgress : public ProgressDisplay {
public:
    explicit ConsoleProgress(std::ostream& out) : out_(out) {}

    void SelectRow(int) override {}
    void Repaint() override { out_.flush(); }
    void SetStatus(const std::string& text) override { out_ << text << '\n' << std::flush; }

private:
    std::ostream& out_;
};

}  // namespace zemra
