#include "platform/app/TerminationSignals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>

namespace platform::app {
namespace {

// The handler may only write a byte; the notifier reads it in the event loop.
int signalPipe[2] = {-1, -1};

// How often a pending request looks again for a modal window or the window.
constexpr int kRetryMs = 50;

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
    errno = saved;
}

QPointer<QWidget>& Target() {
    static QPointer<QWidget> window;
    return window;
}

// One step of a pending request: the topmost modal window, else the window. True when the
// request is done.
bool CloseNext() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            return false;
        }
    }
    QWidget* target = Target();
    if (!target) return false;
    target->close();
    return true;
}

}  // namespace

void CloseOnTerminationSignals(QWidget* window) {
    Target() = window;
    if (signalPipe[0] != -1) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;

    auto* pending = new QTimer;
    pending->setInterval(kRetryMs);
    QObject::connect(pending, &QTimer::timeout, [pending] {
        if (CloseNext()) pending->stop();
    });
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [pending] {
        char buffer[16];
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], buffer, sizeof buffer);
        if (!CloseNext()) pending->start();
    });

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal the starter chose to ignore (nohup, a background job) stays ignored.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current = {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace platform::app
