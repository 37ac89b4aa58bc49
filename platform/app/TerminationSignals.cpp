#include "platform/app/TerminationSignals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace platform::app {
namespace {

// The handler may only write a byte; the notifier reads it in the event loop.
int signalPipe[2] = {-1, -1};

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

}  // namespace

void CloseOnTerminationSignals(QWidget* window) {
    Target() = window;
    if (signalPipe[0] != -1) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;

    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char buffer[16];
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], buffer, sizeof buffer);
        if (QWidget* target = Target()) target->close();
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
