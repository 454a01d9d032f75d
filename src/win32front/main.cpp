// zemra-inject.exe: the desktop tool on Windows. The main window is the
// application's main form; closing it ends the message loop and the program.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "files/outputfile.h"
#include "files/standardstreams.h"
#include "mainwindow/formmain.h"
#include "mainwindow/information.h"
#include "win32front/widetext.h"
#include "win32front/win32platform.h"
#include "win32front/win32window.h"

namespace {

std::vector<std::string> Arguments() {
    std::vector<std::string> arguments;
    int count = 0;
    if (LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) arguments.push_back(zemra::Narrow(words[i]));
        LocalFree(words);
    }
    return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Asked for its help or version, the program answers before any window opens.
    if (std::optional<std::string> text = zemra::InformationRequested(Arguments())) return zemra::WriteAnswer(*text) ? 0 : 1;
    // Before any file is opened, after the answer above, which looks for
    // the console of its own: see files/standardstreams.h.
    zemra::OpenClosedStandardStreams();
    zemra::RemoveTemporaryOutputOnSignals();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // The shell's folder browser, with its box to type a path, needs COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        zemra::Win32Platform platform;
        zemra::TFormMain form(platform);
        form.window().Show();
        dynamic_cast<zemra::Win32Window&>(form.window()).RunUntilClosed();
    }
    CoUninitialize();
    return 0;
}
