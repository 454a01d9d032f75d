// zemra-inject: the desktop tool on Qt. The main window is the
// application's main form; closing it ends the message loop and the program.
#include <QApplication>

#include "files/outputfile.h"
#include "files/standardstreams.h"
#include "mainwindow/formmain.h"
#include "qtfront/qtplatform.h"

int main(int argc, char** argv) {
    // Before anything is opened: see files/standardstreams.h.
    zemra::OpenClosedStandardStreams();
    zemra::RemoveTemporaryOutputOnSignals();
    QApplication application(argc, argv);
    zemra::QtPlatform platform;
    zemra::TFormMain form(platform);
    form.window().Show();
    return application.exec();
}
