// zemra-inject: the desktop tool on Qt. The main window is the
// application's main form; closing it ends the message loop and the program.
#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "files/outputfile.h"
#include "files/standardstreams.h"
#include "mainwindow/formmain.h"
#include "mainwindow/information.h"
#include "qtfront/qtplatform.h"

int main(int argc, char** argv) {
    // Asked for its help or version, the program answers on the terminal
    // before any window (or the display it needs) is opened.
    if (std::optional<std::string> text = zemra::InformationRequested(std::vector<std::string>(argv + 1, argv + argc)))
        return zemra::WriteAnswer(*text) ? 0 : 1;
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
