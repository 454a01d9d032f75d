// Answers a real modal dialog: once a modal widget of the wanted kind is
// up, `answer` runs on it from inside the dialog's own loop. A dialog that
// never comes, or stays open after its answer, is closed after a few seconds
// so that a failing test cannot hang the run.
#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace zemra::uitest {

template <typename Dialog>
void AnswerModal(std::function<void(Dialog&)> answer, int timeoutMs = 5000) {
    auto* timer = new QTimer(qApp);  // freed with the application if the run ends first
    auto clock = std::make_shared<QElapsedTimer>();
    auto answered = std::make_shared<QWidget*>(nullptr);
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        bool done = false;
        if (!*answered) {
            if (auto* dialog = dynamic_cast<Dialog*>(modal)) {
                *answered = dialog;
                answer(*dialog);
            }
        } else if (modal != *answered) {
            done = true;  // the answer closed it
        }
        if (!done && clock->elapsed() > timeoutMs) {
            ADD_FAILURE() << (*answered ? "the dialog stayed open after its answer" : "no dialog came up");
            if (auto* stuck = qobject_cast<QDialog*>(modal)) stuck->reject();
            done = true;
        }
        if (done) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

}  // namespace zemra::uitest
