// The application's window side: the splash window, the main window it is handed, and opening a
// year data file with login through the login dialog or the file dialog.

#include <QApplication>

#include "core/data/SingleQueries.h"
#include "core/months/BusinessMonths.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/io/Paths.h"
#include "shell/app/MainFrameLink.h"
#include "shell/app/ProgramSettings.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"
#include "shell/app/SystemCommands.h"
#include "shell/login/FormatLevel.h"
#include "shell/login/LoginDlg.h"
#include "shell/login/QvzwFileDlg.h"
#include "shell/mainframe/ModuleBarState.h"
#include "shell/mainframe/SplashDlg.h"
#include "shell/operators/OperatorRecord.h"
#include "shell/yearfiles/YearFileBuilds.h"
#include "ui/frames/CommandIds.h"

namespace {

// The business-month calendar is whole when it has its 13 dates.

}  // namespace

// Creates nothing: the window is made elsewhere and handed over, and this only reports whether
// that has happened.
bool CSystemApp::CreateMainFrame() {
    return m_mainFrame != nullptr;
}

// Hiding destroys the window, and showing makes a new one, which replaces a splash still held.
void CSystemApp::ShowSplash(bool show) {
    if (!show) {
        m_splash.reset();
        return;
    }
    // Widgets need a QApplication. Under a plain QCoreApplication, or with no application object,
    // the cast gives null and no splash is made.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    m_splash = std::make_unique<CSplashDlg>();
    m_splash->show();
    // Drawn now: the event loop starts only when the login dialog runs.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The index of the selected tab is used directly as the index into m_dataTypes, so tabs and
// modules must keep the same order. With two modules, tabs 0 and 1 give a module, while 2, or -1
// when there is no main window, gives nullptr.
CQvDataType* CSystemApp::GetCurrentDataType() const {
    const int tab = m_mainFrame ? m_mainFrame->SelectedModuleTab() : -1;
    return tab >= 0 && tab < int(m_dataTypes.size()) ? m_dataTypes[size_t(tab)] : nullptr;
}

bool CSystemApp::IsDocumentWindowOpen() const {
    return m_mainFrame && m_mainFrame->HasActiveDocumentWindow();
}

bool CSystemApp::IsTemplateBoxVisible() const {
    return m_mainFrame && m_mainFrame->IsModuleBarVisible();
}

void CSystemApp::ShowTemplateBox(bool show) {
    if (m_mainFrame) m_mainFrame->ShowModuleBar(show);
}

void CSystemApp::AddApplicationCommands() {
    // The empty path makes OpenDataFile take the re-login branch when a file is open. The second
    // function keeps the command disabled while a document window is active, because a re-login
    // closes the database. Both handlers capture this, so the application object must outlive the
    // registered commands.
    Commands().On(
        shell::ID_RELOGIN, [this] { OpenDataFile(QString()); },
        [this](platform::app::CommandState& state) { state.Enable(!IsDocumentWindowOpen()); });
    // The program's name and version, as the report window's toolbar button "关于" asks.
    Commands().On(ui::ID_APP_ABOUT, [this] {
        // Both texts go into one arg call, which replaces the places in a single pass; a percent
        // sign with a digit inside the product name would therefore not be taken for a place.
        platform::app::Message(QStringLiteral("%1(%2)").arg(m_productName, m_versionText),
                               QStringLiteral("关于") + m_productName, platform::app::MB_OK,
                               platform::app::MB_ICONINFORMATION);
    });
}

// Works in three stages: find a file and operator to propose, let the user confirm them in a
// dialog, then open the session for good. The proposal comes from the running session, from the
// saved program settings or from the given path. False means that no login took place and the
// session's database is closed. While a file is already open, the path argument is not looked at.
bool CSystemApp::OpenDataFile(const QString& path) {
    CDataFileSession& session = m_session;
    const bool reLogin = session.GetDatabase() != nullptr;
    // The operator and the text for the log are taken now, because the session is closed and
    // opened for another operator further down.
    const OperatorRecord previous{session.GetOperatorNo(), session.GetOperatorName(),
                                  session.GetPassword()};
    const QString previousText = session.GetOperatorText();

    QString filePath;
    QString operatorNo;
    QString rootFolder = platform::io::DataRoot() + u'/';
    // Mode 1 leads to the file dialog below, any other value to the login dialog. A path from the
    // command line keeps the 1 and so gets the file dialog.
    int openMode = 1;
    int listStyle = 0;
    if (reLogin) {
        filePath = session.GetFilePath();
        operatorNo = session.GetOperatorNo();
        rootFolder = session.GetRootFolder();
        openMode = session.GetOpenMode();
        listStyle = session.GetListStyle();
    } else if (path.isEmpty()) {
        const bool read = ReadProgramSettings(filePath, operatorNo, m_internalName, m_versionText,
                                              rootFolder, openMode, listStyle) == 1;
        // The remembered file is opened only as a trial. If the settings cannot be read or the
        // file does not open, the proposal is emptied and mode 0 brings up the login dialog
        // without a file. The root folder is left as it is.
        if (!read || !session.Open(filePath, operatorNo, false, m_dataFileExtension)) {
            filePath.clear();
            operatorNo.clear();
            openMode = 0;
            listStyle = 0;
        }
    } else {
        // The file of the command line is offered in the file dialog.
        if (!session.Open(path, QString(), true, m_dataFileExtension)) {
            session.CloseDatabase();
            return false;
        }
        filePath = session.GetFilePath();
        operatorNo = session.GetOperatorNo();
    }
    // Closes the trial opening as well as the running session, so this session holds no database
    // while the dialog runs. Each path from here on must open it again or give up.
    session.CloseDatabase();

    bool chosen = false;
    if (openMode == 1) {
        // With the extension kvd the second half becomes "*.kvd||"; the place %2 occurs twice, and
        // arg fills both.
        const QString filter =
            QStringLiteral("%1(*.%2)|*.%2||").arg(m_dataFileTypeName, m_dataFileExtension);
        CQvzwFileDlg dialog(operatorNo, true, m_dataFileExtension, filePath, 6, filter, nullptr);
        dialog.SetPreviousOperator(previous);
        chosen = dialog.DoModal() == platform::app::IDOK;
        // The dialog works on a session of its own. Its values are taken over only after IDOK, so
        // a cancelled re-login still has the old file and operator in these variables.
        if (chosen) {
            filePath = dialog.GetSession().GetFilePath();
            operatorNo = dialog.GetSession().GetOperatorNo();
            openMode = dialog.GetSession().GetOpenMode();
        }
    } else {
        CLoginDlg dialog(operatorNo, filePath, rootFolder, nullptr);
        dialog.SetPreviousOperator(previous);
        dialog.SetListStyle(listStyle);
        chosen = dialog.DoModal() == platform::app::IDOK;
        if (chosen) {
            filePath = dialog.GetSession().GetFilePath();
            operatorNo = dialog.GetSession().GetOperatorNo();
            rootFolder = dialog.GetSession().GetRootFolder();
            openMode = dialog.GetSession().GetOpenMode();
            listStyle = dialog.GetListStyle();
        }
    }
    // A cancelled re-login goes on with the current file and operator.
    if (!chosen && !reLogin) return false;

    // This opening counts for the confirmed choice and for a cancelled re-login alike. If it fails
    // during a re-login, the former file is already closed and there is no session to return to,
    // so the process ends; at the first login the caller just gets false.
    if (!session.Open(filePath, operatorNo, true, m_dataFileExtension)) {
        session.CloseDatabase();
        if (reLogin) EndProcess(0);
        return false;
    }
    // What a killed build of a year file of this set left goes now.
    RemoveAbandonedYearBuilds(session.GetFolder(), m_dataFileExtension);
    session.SetRootFolder(rootFolder);
    session.SetOpenMode(openMode);
    session.SetListStyle(listStyle);
    session.LoadRights();
    // Saved only after the file has opened, so a failed login does not replace the remembered file
    // and operator.
    WriteProgramSettings(session.GetFilePath(), session.GetOperatorNo(), m_internalName,
                         m_versionText, rootFolder, openMode, listStyle);
    LogStartOfWork(previousText);
    if (m_mainFrame) m_mainFrame->UpdateFrameTitle();
    // Runs before the module bar is shown, so the bar already has its saved place and the panes
    // are refreshed when it appears.
    PrepareOpenedFile();
    if (m_mainFrame) m_mainFrame->ShowModuleBar(true);
    return true;
}

// Needs an open session, since the database pointer is dereferenced without a test.
void CSystemApp::PrepareOpenedFile() {
    platform::db::Database& database = *m_session.GetDatabase();
    // Counts the calendar rows whose value is eight characters long without trailing blanks:
    // "20070131" counts, an empty value or "2007131" does not. Any count other than the full one
    // brings in the default months for the session's year.
    if (QuerySingleLong(database, QStringLiteral("Select Count(*) From SysCsTab Where CS=4 And "
                                                 "Len(RTrim(CsVal))=8")) != kCalendarRows)
        InsertDefaultBusinessMonths(database, m_session.GetYear());
    WriteFormatLevel(database, FormatWriterText(m_productName, m_versionText));
    if (m_mainFrame && m_paramDatabase) {
        // Without a saved placement the optional is empty and the bar stays where it is.
        if (const std::optional<ModuleBarPlacement> placement =
                ReadModuleBarPlacement(*m_paramDatabase, m_mainFrame->ClientAreaSize()))
            m_mainFrame->PlaceModuleBar(placement->size, placement->dockBarId);
    }
    // A module's CreateTables runs at each opening as well as for a new file, so it must accept
    // tables that already exist. It comes first, ahead of the list style and the pane, so that a
    // module's tables are there before its display is set up.
    for (CQvDataType* dataType : m_dataTypes) {
        dataType->CreateTables(database);
        dataType->LoadListStyle();
        dataType->RefreshPane();
    }
}
