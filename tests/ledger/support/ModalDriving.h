#pragma once
// Drives the modal dialogs that one call opens one after the other (a dialog that reopens after
// every OK, a question box inside a dialog): the i-th driver receives the i-th modal run. A
// driver that leaves its dialog open leaves it to the code under test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <vector>

inline void WithModalDialogs(const std::function<void()>& run,
                             const std::vector<std::function<void(QWidget*)>>& drivers) {
    size_t next = 0;
    QWidget* current = nullptr;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !modal->isVisible()) modal = nullptr;
        if (modal == current) return;
        current = modal;
        if (!modal) return;
        if (next >= drivers.size()) {
            ADD_FAILURE() << "an unexpected modal dialog: " << modal->windowTitle().toStdString();
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        } else {
            drivers[next++](modal);
        }
        // A dialog object that runs again at once is a new run.
        if (!modal->isVisible()) current = nullptr;
    });
    poll.start();
    run();
    poll.stop();
    EXPECT_EQ(next, drivers.size()) << "fewer modal dialogs than drivers";
}
