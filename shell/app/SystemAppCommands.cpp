// The File and System menu commands the application handles: each is enabled for the operators
// who may use it and runs one modal dialog of the administration or a short operation on the
// open year data file. (Re-login and the print setup are registered with the login and the
// printer services.)

#include <QDialog>
#include <functional>

#include "platform/app/CommandTarget.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/Message.h"
#include "shell/app/MainFrameLink.h"
#include "shell/app/QvDataType.h"
#include "shell/app/Rights.h"
#include "shell/app/SystemApp.h"
#include "shell/app/SystemCommands.h"
#include "shell/backup/BackupRestoreDlg.h"
#include "shell/backup/DataFileReorganization.h"
#include "shell/months/BusinessMonthDlg.h"
#include "shell/operators/OperatorRightsDlg.h"
#include "shell/operators/PasswordDlg.h"
#include "shell/relations/RelationCheckDlg.h"
#include "shell/sql/SqlMaintenanceDlg.h"
#include "shell/yearfiles/CarryForwardDlg.h"
#include "shell/yearfiles/NewYearFileDlg.h"
#include "shell/yearfiles/YearFileInfoDlg.h"
#include "ui/dialogs/CCalculatorDlg.h"
#include "ui/frames/CommandIds.h"
#include "ui/print/CSpecialPrintDlg.h"

using platform::app::CommandState;

namespace {

// The dialog lives on the stack for the length of the modal run, so only the DoModal result
// outlasts the call; whatever else a command needs must be done by the dialog itself.
template <class Dialog, class... Args>
int RunDialog(Args&&... args) {
    Dialog dialog(std::forward<Args>(args)...);
    return dialog.DoModal();
}

}  // namespace

// Compares the operator number and not the rights text, so holding every right does not make an
// operator the administrator.
bool CSystemApp::IsAdministrator() const {
    return m_session.GetOperatorNo() == kAdministratorNo;
}

void CSystemApp::AddSystemCommands() {
    // Every command but the calculator works on the open year data file.
    const auto on = [this](int id, std::function<void()> run, std::function<bool()> allowed) {
        // The state callback is evaluated each time the command's state is asked for, so it
        // follows a file opened or an operator logged in later. The database test stands first, so
        // the permission test is not run without an open file. The permission test is captured by
        // value because the callback outlives this call.
        Commands().On(id, std::move(run), [this, allowed](CommandState& state) {
            state.Enable(GetDataFileDatabase() && allowed());
        });
    };
    const auto always = [] { return true; };
    const auto administrator = [this] { return IsAdministrator(); };
    // Builds a permission test for one right code; the code is copied into it, and the rights are
    // looked up when the test runs, not at registration.
    const auto right = [this](const QString& code) {
        return [this, code] { return HasRight(code); };
    };
    // Narrows another permission test: the command is also disabled while a document window is
    // open.
    const auto withoutDocument = [this](std::function<bool()> allowed) {
        return [this, allowed] { return allowed() && !IsDocumentWindowOpen(); };
    };
    // Fetches the database when a command runs, so the file open at that moment is used. It
    // dereferences without a test and therefore belongs only in commands registered through the
    // helper above, which disables them while no file is open.
    const auto database = [this]() -> platform::db::Database& { return *GetDataFileDatabase(); };

    Commands().On(ui::ID_CALCULATOR, [] { RunDialog<CCalculatorDlg>(false, QString(), nullptr); });
    on(
        platform::app::ID_FILE_NEW, [this] { OnFileNewOrOpen(true); }, always);
    on(
        platform::app::ID_FILE_OPEN, [this] { OnFileNewOrOpen(false); }, always);
    on(
        shell::ID_PASSWORD,
        [this, database] { RunDialog<CPasswordDlg>(database(), m_session.GetOperatorNo()); },
        always);
    on(
        shell::ID_OPERATORS, [database] { RunDialog<COperatorRightsDlg>(database()); },
        administrator);
    on(
        shell::ID_NEW_YEAR_FILE, [] { RunDialog<CNewYearFileDlg>(); }, administrator);
    on(
        shell::ID_YEAR_FILE_INFO,
        [this, database] {
            RunDialog<CYearFileInfoDlg>(m_session, database());
            // Runs however the dialog was closed, as its result is not tested; the frame is null
            // until SetMainFrame has handed one over.
            if (m_mainFrame) m_mainFrame->UpdateFrameTitle();
        },
        administrator);
    on(
        shell::ID_CARRY_FORWARD, [this] { RunDialog<CCarryForwardDlg>(m_session); }, administrator);
    on(
        shell::ID_BUSINESS_MONTHS,
        [this, database] { RunDialog<CBusinessMonthDlg>(database(), m_session.GetYear()); },
        administrator);
    on(
        shell::ID_REORGANIZE_DATA_FILE,
        [this] {
            // FALSE ends the whole process with exit code 1, so it must stand for a state the
            // program cannot go on from, not for a user who cancelled.
            if (!ReorganizeDataFile(*this)) EndProcess(1);
        },
        administrator);
    on(
        shell::ID_REORGANIZE_LOG_FILE,
        [this] {
            if (!ReorganizeLogFile(*this)) EndProcess(1);
        },
        administrator);
    on(
        shell::ID_VIEW_LOG,
        [this] {
            // The first data type that reports a viewer opened ends the search, so registration
            // order decides when several could show the log.
            for (CQvDataType* dataType : m_dataTypes)
                if (dataType->OpenLogViewer()) break;
        },
        administrator);
    on(
        shell::ID_BACKUP, [] { RunDialog<CBackupRestoreDlg>(CBackupRestoreDlg::kBackup); },
        withoutDocument([this] { return IsAdministrator() || HasRight(kRightBackup); }));
    on(
        shell::ID_RESTORE,
        [this] {
            // After a confirmed restore the operator goes through the login again, which opens the
            // file anew; any other result leaves the session as it is.
            if (RunDialog<CBackupRestoreDlg>(CBackupRestoreDlg::kRestore) == platform::app::IDOK)
                OpenDataFile(QString());
        },
        administrator);
    // Either right is enough to enable the command, and being the administrator does not count by
    // itself here.
    on(
        shell::ID_RELATION_CHECK, [] { RunDialog<CRelationCheckDlg>(); },
        [this] { return HasRight(kRightRelationCheck) || HasRight(kRightRelationTopics); });
    on(
        shell::ID_SPECIAL_PRINT, [this] { RunDialog<CSpecialPrintDlg>(GetDataFileDatabase()); },
        right(kRightSpecialPrint));
    on(
        shell::ID_SQL_MAINTENANCE, [this] { RunDialog<CSqlMaintenanceDlg>(GetDataFileDatabase()); },
        withoutDocument([this] { return IsAdministrator() || HasRight(kRightSqlMaintenance); }));
    on(
        shell::ID_IMPORT_STD_INTERFACE, [this] { OnImportStdInterface(); }, administrator);
    on(
        shell::ID_EXPORT_STD_INTERFACE, [this] { OnExportStdInterface(); }, administrator);
}

// While the module bar is hidden, the command only shows it and creates or opens nothing; the user
// picks a module and gives the command again.
void CSystemApp::OnFileNewOrOpen(bool create) {
    if (!IsTemplateBoxVisible()) {
        ShowTemplateBox(true);
        return;
    }
    // Null while no module tab is selected; the command then does nothing.
    if (CQvDataType* dataType = GetCurrentDataType())
        create ? dataType->OnFileNew() : dataType->OnFileOpen();
}
