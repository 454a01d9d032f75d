#ifdef _WIN32

#include "cli/windowsprocess.h"

#include <windows.h>
// After windows.h, which they need.
#include <conio.h>
#include <shellapi.h>

namespace zemra {

std::string Utf8FromWide(const wchar_t* text, std::size_t length) {
    if (length == 0) return {};
    const int wide = static_cast<int>(length);
    int size = WideCharToMultiByte(CP_UTF8, 0, text, wide, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, wide, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::vector<std::string> Utf8Arguments() {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(words[i], wcslen(words[i])));
    LocalFree(words);
    return arguments;
}

std::string ExecutablePath() {
    // The path may be longer than MAX_PATH; the call says so by filling the
    // whole buffer.
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 8; ++attempt) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return Utf8FromWide(path.data(), length);
        path.resize(path.size() * 2);
    }
    return {};
}

namespace {

bool IsConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

}  // namespace

ConsoleStart ReadConsoleStart(std::size_t arguments) {
    ConsoleStart start;
    start.arguments = arguments;
    // Room for two is enough: the call gives the count even when it does
    // not fit, and only "one" matters.
    DWORD processes[2];
    start.consoleProcesses = GetConsoleProcessList(processes, 2);
    start.inputIsConsole = IsConsole(STD_INPUT_HANDLE);
    start.outputIsConsole = IsConsole(STD_OUTPUT_HANDLE);
    return start;
}

void WaitForKey() { _getch(); }

Utf8Console::Utf8Console() : previousCodePage_(GetConsoleOutputCP()) {
    if (previousCodePage_ != 0 && previousCodePage_ != CP_UTF8) SetConsoleOutputCP(CP_UTF8);
}

Utf8Console::~Utf8Console() {
    if (previousCodePage_ != 0 && previousCodePage_ != CP_UTF8) SetConsoleOutputCP(previousCodePage_);
}

}  // namespace zemra

#endif  // _WIN32
