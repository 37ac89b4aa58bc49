#include <QApplication>
#include <clocale>
#include <memory>

#include "assets/AssetsModule.h"
#include "books/BooksModule.h"
#include "business/module/BusinessModule.h"
#include "forms/log/QvLogDoc.h"
#include "forms/savetext/SaveAsTextSheet.h"
#include "ledger/ZwDataType.h"
#include "ledger/module/LedgerDialogs.h"
#include "ledger/summary/QvzwpzAllDoc.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "platform/app/MainFrame.h"
#include "platform/app/QtTranslations.h"
#include "platform/app/TerminationSignals.h"
#include "report/BbDataType.h"
#include "shell/app/AccountsApp.h"
#include "single/XmDataType.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // after QApplication, which takes the user's locale
    QCoreApplication::setOrganizationName(QStringLiteral("ZiVezer"));
    QCoreApplication::setApplicationName(QStringLiteral("kavo"));
    platform::app::LoadQtTranslations();

    // Signals are watched before any file is touched: one that comes during start-up cancels the
    // dialog that is open, which ends start-up; later ones close the main window.
    platform::app::CloseOnTerminationSignals(nullptr);

    // The operation-log viewer (system menu "查看日志 ...") and the forms' save as text.
    InstallLogViewer();
    InstallSaveAsText();
    InstallLedgerDialogs();
    // The ledger's voucher entry and voucher summary.
    InstallVoucherEntry();
    InstallVoucherSummary();
    // The account books and ledger reports the general ledger's templates show.
    InstallBooks();
    // The fixed-asset cards (template 111) and the depreciation run.
    InstallFixedAssets();
    // The voucher generator, behind the links of generated vouchers.
    InstallVoucherGenerator();

    // The modules in registration order: general ledger, single-entry ledger, reports.
    CAccountsApp app({[] { return std::make_unique<CZwDataType>(); },
                      [] { return std::make_unique<CXmDataType>(); },
                      [] { return std::make_unique<CBbDataType>(); }});
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (app.InitInstance(arguments)) {
        platform::app::CloseOnTerminationSignals(platform::app::MainFrame::Get());
        QApplication::exec();
    }
    const int exitCode = app.ExitInstance();
    // A start-up that failed (no parameter database, for one) tells whoever started the program
    // so; a login the user ended is a normal end.
    return app.StartupFailed() ? 1 : exitCode;
}
