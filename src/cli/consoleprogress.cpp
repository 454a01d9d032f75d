/*
 * Writes messages and warnings to err_, flushing out_ first so that lines on a shared console keep
 * their order.
 */
#include "cli/consoleprogress.h"

namespace zemra {

void ConsoleProgress::ShowMessage(const std::string& text) {
    out_.flush();
    err_ << text << '\n' << std::flush;
    lastMessage_ = text;
}

void ConsoleProgress::ShowWarning(const std::string& text) {
    out_.flush();
    err_ << "warning: " << text << '\n' << std::flush;
}

}  // namespace zemra
