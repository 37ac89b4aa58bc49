#pragma once
// The program's application object. Every window catches the engine errors of the actions it
// runs and tells the user what the file holds; this is the last resort behind them: an exception
// that still leaves an event handler is reported in a message box and the event ends there,
// instead of ending the program with every unsaved window.
//
//   platform::app::GuardedApplication application(argc, argv);
//   return application.exec();

#include <QApplication>
#include <exception>

namespace platform::app {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

protected:
    // What becomes of an exception that left the handler of `event` in `receiver`: the program
    // tells the user (the test programs fail the running test instead).
    virtual void Unhandled(const std::exception& error, QObject* receiver, QEvent* event);
};

// The text the last resort shows for an exception that left an event handler: what the
// exception says in the user's words when it can (platform/io/DescribedError.h), else its
// what().
QString UnhandledErrorText(const std::exception& error);

}  // namespace platform::app
