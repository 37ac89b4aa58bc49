#include "tests/shell/support/ModalSequence.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

int WithModalDialogs(const std::function<void()>& run,
                     const std::vector<std::function<void(QWidget*)>>& drivers) {
    std::size_t next = 0;
    QPointer<QWidget> handled;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog already answered may still be closing; the next one is a new object.
        if (!modal || modal == handled.data() || next >= drivers.size()) return;
        handled = modal;
        drivers[next++](modal);
    });
    poll.start();
    run();
    poll.stop();
    return int(next);
}
