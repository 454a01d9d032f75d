// zemra-inject: the desktop tool on Qt. The main window is the
// application's main form; closing it ends the message loop and the program.
#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>

#include "files/outputfile.h"
#include "files/standardstreams.h"
#include "mainwindow/formmain.h"
#include "qtfront/qtplatform.h"

namespace {

const char kHelpText[] =
    "Usage: zemra-inject [--help | --version]\n"
    "\n"
    "Opens the window that builds a Game Boy Advance cartridge image holding up to\n"
    "16 AGI games. The command-line tool zemra does the same from a terminal\n"
    "(zemra --help).\n";

// Asked for its help or version, the program answers on the terminal before
// any window (or the display it needs) is opened. Returns -1 to go on.
int AnswerInformationRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* text = nullptr;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) text = kHelpText;
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-V") == 0)
            text = "zemra-inject " ZEMRA_PROJECT_VERSION "\n";
        if (text) return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (int status = AnswerInformationRequest(argc, argv); status >= 0) return status;
    // Before anything is opened: see files/standardstreams.h.
    zemra::OpenClosedStandardStreams();
    zemra::RemoveTemporaryOutputOnSignals();
    QApplication application(argc, argv);
    // The installed icon theme's copy (share/icons/hicolor); the desktop
    // entry names the same icon.
    application.setWindowIcon(QIcon::fromTheme("zemra-inject"));
    zemra::QtPlatform platform;
    zemra::TFormMain form(platform);
    form.window().Show();
    return application.exec();
}
