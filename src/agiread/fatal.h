// Fatal read errors. The Windows tool shows a box titled "Error" and ends
// the process; here the error travels as an exception to the front end,
// which shows it and exits with status 1. Files are closed by their owners
// on the way out, so what is on disk is exactly what had been written.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace zemra {

// what() is the message exactly as the user sees it; detail() says more
// where it is known (the file and the fault), empty otherwise. Front ends
// show the detail after the message: a second line on the console, the
// detailed text of the window's box.
class FatalError : public std::runtime_error {
public:
    explicit FatalError(const std::string& message, std::string detail = {})
        : std::runtime_error(message), detail_(std::move(detail)) {}
    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};

// Formats like printf and throws FatalError carrying the text. Never returns.
[[noreturn]] void ReportFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zemra
