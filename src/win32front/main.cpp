// zemra-inject.exe: the desktop tool on Windows. The main window is the
// application's main form; closing it ends the message loop and the program.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "files/outputfile.h"
#include "files/standardstreams.h"
#include "mainwindow/formmain.h"
#include "win32front/win32platform.h"
#include "win32front/win32window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything is opened: see files/standardstreams.h.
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
