// What the window's program answers on the terminal, before any window (or
// the display one needs) is opened: its help and its version.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zemra {

// The text to print when the arguments (the program name left out) ask for
// the help (--help, -h, and /? on Windows) or the version (--version, -V);
// nothing when they do not, and the window opens.
std::optional<std::string> InformationRequested(const std::vector<std::string>& arguments);

}  // namespace zemra
