#include <QApplication>
#include <QMainWindow>
#include <clocale>
#include <cstdio>

#include "app/ParameterDatabase.h"
#include "platform/app/ProgramTitle.h"
#include "platform/app/TerminationSignals.h"
#include "platform/io/Paths.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // after QApplication, which takes the user's locale
    QCoreApplication::setOrganizationName(QStringLiteral("ZiVezer"));
    QCoreApplication::setApplicationName(QStringLiteral("kavo"));
    platform::app::SetProgramTitle(QStringLiteral("Qelmar财务软件(A4.2标准)"));

    // Signals are watched before any file is touched; a signal during start-up closes the window
    // as soon as the event loop runs.
    QMainWindow window;
    platform::app::CloseOnTerminationSignals(&window);

    const QString parameterPath = platform::io::ParameterDatabasePath();
    const std::unique_ptr<platform::db::Database> parameters =
        app::OpenParameterDatabase(parameterPath);
    if (!parameters) {
        std::fprintf(stderr, "kavo: cannot open or create %s\n", qPrintable(parameterPath));
        return 1;
    }

    window.setWindowTitle(platform::app::ProgramTitle());
    window.showMaximized();
    return application.exec();
}
