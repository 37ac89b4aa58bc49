#include <clocale>
#include <exception>
#include <memory>

#include "app/ProductModules.h"
#include "platform/app/GuardedApplication.h"
#include "platform/app/MainFrame.h"
#include "platform/app/Message.h"
#include "platform/app/QtTranslations.h"
#include "platform/app/TerminationSignals.h"

int main(int argc, char** argv) {
    platform::app::GuardedApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // after QApplication, which takes the user's locale
    QCoreApplication::setOrganizationName(QStringLiteral("ZiVezer"));
    QCoreApplication::setApplicationName(QStringLiteral("kavo"));
    platform::app::LoadQtTranslations();

    // Signals are watched before any file is touched: one that comes during start-up cancels the
    // dialog that is open, which ends start-up; later ones close the main window.
    platform::app::CloseOnTerminationSignals(nullptr);

    // The start and the end catch what their steps meet, and every event handler is guarded;
    // whatever still comes here ends the program in order, told, instead of aborting it.
    try {
        InstallProductModules();
        CAccountsApp app(ProductModuleFactories());
        QStringList arguments = QCoreApplication::arguments();
        arguments.removeFirst();
        if (app.InitInstance(arguments)) {
            platform::app::CloseOnTerminationSignals(platform::app::MainFrame::Get());
            application.exec();
        }
        const int exitCode = app.ExitInstance();
        // A start-up that failed (no parameter database, for one) tells whoever started the
        // program so; a login the user ended is a normal end.
        return app.StartupFailed() ? 1 : exitCode;
    } catch (const std::exception& error) {
        platform::app::Message(platform::app::UnhandledErrorText(error), QString(),
                               platform::app::MB_OK, platform::app::MB_ICONSTOP);
        return 1;
    }
}
