#pragma once
// CSystemApp: the application every subsystem reaches. It runs start-up and shutdown, owns the
// parameter database, the login context with the open year data file, the operation log, the
// window-rectangle memory and the module data types, and asks the modules for tables, rights,
// log names and services through the operations that visit every data type in turn.
//
// There is one application object (of the product's class, CAccountsApp); AfxGetApp() reaches
// it, as do the free functions below.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "core/stdinterface/StdInterfaceText.h"
#include "core/system/RectMemory.h"
#include "shell/app/DataFileSession.h"
#include "shell/app/RootApp.h"
#include "shell/log/LogEntry.h"
#include "shell/log/LogRowQueue.h"

class CIntArray;
class CLongArray;
class CMainFrameLink;
class CPrintStyle;
class CQvDataType;
class CTextArray;

namespace platform::app {
class DocTemplate;
}

namespace platform::db {
class Database;
class DbException;
}  // namespace platform::db

class CSystemApp : public CRootApp {
public:
    CSystemApp();
    ~CSystemApp() override;

    // Start-up; the arguments are the command line after the program name. FALSE ends the
    // program.
    virtual bool InitInstance(const QStringList& arguments);
    // Shutdown, after the main frame has closed; the program's exit code.
    virtual int ExitInstance();
    // TRUE when InitInstance ended because the program cannot work (no parameter database, no
    // main window, a command line it does not understand), rather than because no year data file
    // was opened at the login; the program then ends with a non-zero status.
    bool StartupFailed() const { return m_startupFailed; }

    // --- Operations the product and the modules reach through the application ---

    // Chooses a year data file and logs an operator in: at start-up (the path of the command
    // line, or empty) and at re-login (43100, the path is ignored). The login dialog or the file
    // dialog offers the file, as the user last chose; the file becomes the one of the whole
    // program and is prepared for the modules. FALSE when no file was opened; a re-login whose
    // final open fails ends the process (exit code 0), one the user cancels reopens the current
    // file for the current operator.
    virtual bool OpenDataFile(const QString& path);
    // Common tables, print-style tables, then every data type's tables.
    virtual void CreateDataFileTables(platform::db::Database& database);
    // Header, operators, rights, business months, then every data type's rows; all or none.
    virtual void InsertDefaultRows(platform::db::Database& database, int year);
    // The built-in rights, the modules' shared rights once each, then every module's items.
    virtual void GetRightList(CTextArray& codes, CTextArray& names);
    // TRUE when no table a data type names for the key kind holds the key; a numeric key is
    // compared as a number, else the key text as a text.
    virtual bool IsKeyUnreferenced(platform::db::Database& database, const QString& keyKind,
                                   const QString& key, const qint32* numericKey);
    // Rewrites every reference of the key kind from the old key to the new one; all or none.
    virtual void RenameKeyReferences(platform::db::Database& database, const QString& keyKind,
                                     const QString& oldKey, const QString& newKey,
                                     const qint32* oldNumber, const qint32* newNumber);
    virtual void GetDefaultPrintStyle(int templateNo, const QString& printKey, CPrintStyle& style);
    // Copies the common tables into a derived year data file, then the modules' tables. FALSE
    // when a table could not be copied.
    virtual bool CopyCommonTables(platform::db::Database& source,
                                  platform::db::Database& destination);
    // The application's own log operations (module 0) with the modules' additions.
    virtual void GetLogOperationNames(CIntArray& codes, CTextArray& names);
    virtual bool CanAddLowerAccount(const QString& accountCode, const QString& table);
    virtual bool CanChangePeriodDates(int month, const QString& newDate, const QString& oldDate);
    virtual void ChangePeriodDates(int month, const QString& newDate, const QString& oldDate);
    virtual void GetSpecialPrintForms(int mode, int form, CLongArray& numbers, CTextArray& names,
                                      platform::db::Database& database);
    // The product identity; the base leaves it empty.
    virtual void SetProductIdentity() {}
    // Creates and registers the module data types; the base registers none.
    virtual void RegisterDataTypes() {}
    // Creates the main window and hands it over with SetMainFrame; the base only tells whether
    // one was handed over. FALSE ends start-up.
    virtual bool CreateMainFrame();
    virtual QString GetStdInterfaceFileName() { return QString::fromUtf16(kStdInterfaceIndexName); }
    // The standard-interface index of the open year data file: the account set and its
    // calendar, then every data type's sections.
    virtual QString BuildStdInterfaceIndex();

    // --- Standard interface (System commands 43132 and 43131) ---

    // Ask for a folder, then export into it or import from it.
    void OnExportStdInterface();
    void OnImportStdInterface();
    // Writes the index file and every data type's files into the folder, all of them or none:
    // they take their names only once every one is written, the index last, and a failure puts
    // back what the names held. The empty text when the folder holds the new export (or, without
    // an open year data file, when nothing was written); otherwise the message that names the
    // file that failed and says what the folder holds.
    QString ExportStdInterface(const QString& folder);
    // Rebuilds the open year data file from the folder: the new file is built beside the open
    // one and replaces it only when complete; then the operator logs in again. FALSE when the
    // import was refused, cancelled or failed, leaving the open file as it was.
    bool ImportStdInterface(const QString& folder);
    // Puts back or clears what an export killed in the folder left, so that the folder holds one
    // whole export (ReplacingFileSet::Recover); the first step of an export or an import there.
    // The empty text when nothing is left; otherwise the message that names what could not be
    // put back or removed and says whether the folder holds an export that can be imported.
    QString RecoverStdInterfaceFolder(const QString& folder);

    // --- Services ---

    platform::db::Database* GetDataFileDatabase() const { return m_session.GetDatabase(); }
    platform::db::Database* GetParamDatabase() const { return m_paramDatabase.get(); }
    CDataFileSession& GetSession() { return m_session; }
    CRectMemory& GetRectMemory() { return m_rectMemory; }

    // The module data types in registration order.
    const std::vector<CQvDataType*>& GetDataTypes() const { return m_dataTypes; }
    CQvDataType* FindDataType(int moduleNo) const;
    // The data type of the selected module tab; null while no tab is selected.
    CQvDataType* GetCurrentDataType() const;
    // Appends the data type (once) and keeps its document template; called by
    // CQvDataType::AddDocTemplate.
    void AddDataType(CQvDataType* dataType, platform::app::DocTemplate* docTemplate);
    const std::vector<platform::app::DocTemplate*>& GetDocTemplates() const {
        return m_docTemplates;
    }

    // TRUE when the logged-in operator's rights text holds the four-character code.
    bool HasRight(const QString& code) const;
    // TRUE when the logged-in operator is the administrator, operator "101".
    bool IsAdministrator() const;

    void SetMainFrame(CMainFrameLink* frame) { m_mainFrame = frame; }
    CMainFrameLink* GetMainFrame() const { return m_mainFrame; }
    bool IsDocumentWindowOpen() const;
    bool IsTemplateBoxVisible() const;
    void ShowTemplateBox(bool show);

    // Takes the default printer when none is chosen yet and builds printer settings for it with
    // the paper nearest width × length (both updated to the size used); the resolutions come
    // back in dots per inch. FALSE when no printer is installed.
    bool SetupPrinterPaper(int& width, int& length, int& resolutionX, int& resolutionY);
    int GetPrinterOffsetX() const { return m_printerOffsetX; }
    int GetPrinterOffsetY() const { return m_printerOffsetY; }

    // Product identity.
    int GetProductNo() const { return m_productNo; }
    const QString& GetVersionText() const { return m_versionText; }
    const QString& GetDataFileExtension() const { return m_dataFileExtension; }
    const QString& GetDataFileTypeName() const { return m_dataFileTypeName; }
    const QString& GetInternalName() const { return m_internalName; }
    const QString& GetProductName() const { return m_productName; }
    const QString& GetShortExtension() const { return m_shortExtension; }

    // --- Start-up pieces ---

    // Opens the parameter database at the path, creating it when there is none; loads the
    // window rectangles and the log switch. FALSE when it can neither be opened nor created.
    bool OpenParamDatabase(const QString& path);
    // The module tab to select at start-up: the saved tab when it names one of tabCount tabs,
    // else 0.
    int GetSavedModuleTab(int tabCount) const;

    // --- Operation log ---

    bool GetLogSwitch() const { return m_logSwitch; }
    // Only the flag; switching the log on or off also starts or ends the work (LogStartOfWork,
    // LogEndOfWork) and stores the switch in the parameter database.
    void SetLogSwitch(bool on) { m_logSwitch = on; }
    platform::db::Database* GetLogDatabase() const { return m_logDatabase.get(); }
    const CLogEntry& GetLogTask() const { return m_logTask; }
    // The log file of the open year data file: its folder, "/", year, "_", extension, ".slg".
    QString GetLogFilePath();
    // Opens the log of the open year data file, creating it when missing. A log file that cannot
    // be used is renamed aside (never deleted) and a fresh one started; the user is told. A new
    // log is built beside its name and takes it only when it reads whole and nothing has the
    // name (ProcessBuilding); what programs no longer building one left goes. A log that another
    // program keeps busy longer than a write waits, or that the disk fails to open (full, an I/O
    // error), is in use, not unusable: it stays, TRUE, and the rows wait until it opens
    // (WriteLogEntry tries again). A log that opens first takes the rows that programs left kept
    // beside it (TakeLeftLogRows). FALSE with the switch off or when no log can be had.
    bool OpenLogDatabase();
    // Closes the log's file; rows that wait stay for the log opened next.
    void CloseLogDatabase();
    // An operator logged in; the text names the operator logged in before ("()" for nobody). A
    // log file that fails the rows (full, an I/O error, busy, damaged) leaves the operator logged
    // in, and its rows wait as WriteLogEntry's do.
    void LogStartOfWork(const QString& previousOperator);
    // The work of the operator (the logged-in one for an empty text) ends: the rows that wait and
    // the end of work are written, waiting for a busy log once, and the log closes. When the log
    // file still fails them the user is told which operations went unlogged, with their times,
    // and whether they stay kept beside the log for the next program that opens it.
    void LogEndOfWork(const QString& operatorText);
    // Writes one row for the logged-in operator under the current task. A log file that fails
    // the write (full, an I/O error, locked, damaged) does not undo the operation the row reports:
    // the row waits, with its operator and time, and is written before the next row the log takes;
    // it is kept beside the log as well (HeldRowsFile.h), so that a kill does not lose it. The
    // user is told of the first row that waits; while rows wait, a write only tries the log
    // instead of waiting for another program to let go of it.
    void WriteLogEntry(int code, const QString& note);

protected:
    // Ends the process at once with the exit code; the log calls it when it cannot go on.
    virtual void EndProcess(int exitCode);
    // Shows the splash window (dialog 805) while start-up runs, or destroys it.
    virtual void ShowSplash(bool show);
    // Where the parameter database lives.
    virtual QString GetParamDatabasePath() const;
    // Keeps the data type for the whole run and registers it.
    void RegisterDataType(std::unique_ptr<CQvDataType> dataType);

    int m_productNo = 0;
    QString m_versionText;
    QString m_dataFileExtension;
    QString m_dataFileTypeName;
    QString m_internalName;
    QString m_productName;
    QString m_shortExtension;

private:
    // The steps of InitInstance.
    bool StartUp(const QStringList& arguments);
    // The commands the application handles itself (re-login).
    void AddApplicationCommands();
    // The File and System menu commands of the administration.
    void AddSystemCommands();
    // File New (57600) and File Open (57601): the module bar when it is hidden, else the
    // selected module's new or open.
    void OnFileNewOrOpen(bool create);
    // The year data file just logged in to is made ready: business months, format level, the
    // module bar's place, the modules' tables and panes.
    void PrepareOpenedFile();
    bool CreateLogFile(const QString& path);
    // Opens the log file at the path as the log: TRUE when it is usable, or cannot be opened now
    // (then the rows wait); FALSE, with the cause in m_logFailure, when it is not usable.
    bool UseLogFile(const QString& path);
    // Sets the unusable log aside (SetUnusableFileAside) and tells the user. TRUE as well when
    // another program had set it aside and put a new log there, which is then in use (or waited
    // for, as UseLogFile does); FALSE, with the cause in m_logFailure, when it cannot be renamed.
    bool SetAsideUnusableLog(const QString& path);
    // Opens the log that could not be opened when it was to be, waiting at most waitMs for a busy
    // one, and takes the rows that programs left kept beside it; TRUE when the log is open.
    bool ResumeWaitingLog(int waitMs);
    void EndProcessForLog(const QString& path);
    // How long the next write waits for a busy log: the usual wait, or only a try while rows wait.
    int LogWriteWait() const;
    // Writes the rows that wait, the log opened first when it could not be; a log file that fails
    // them keeps them, and the user is told of the first.
    void WriteWaitingLogRows(int waitMs);
    // The log has taken a write: the rows other programs left beside it while it was busy go in
    // now, not only at its next opening.
    void TakeLeftRowsOnceFree();
    // The log file failed the rows (the newest with this code and note): they wait, kept beside
    // the log as well where the disk takes them, and the user is told of the first, and again when
    // rows he was told would outlive the program cannot be kept.
    void HoldLogRows(int code, const QString& note, const platform::db::DbException& error);
    // The end of work leaves rows the log file failed: those kept beside the log stay there for
    // the next program that opens it, and the user is told which they are.
    void TellUnloggedAtEnd(const platform::db::DbException& error);
    // Tells the user of a row the log could not take, once the program holds no lock of its files.
    void TellUnloggedOperation(const QString& text);

    std::vector<std::unique_ptr<CQvDataType>> m_ownedDataTypes;
    std::vector<CQvDataType*> m_dataTypes;
    std::vector<platform::app::DocTemplate*> m_docTemplates;
    CDataFileSession m_session;
    CRectMemory m_rectMemory;
    int m_printerOffsetX = 0;
    int m_printerOffsetY = 0;
    std::unique_ptr<platform::db::Database> m_paramDatabase;
    bool m_logSwitch = true;
    bool m_startupFailed = false;
    std::unique_ptr<platform::db::Database> m_logDatabase;
    // Why the log of the open file is not open although it is there and usable: another program
    // keeps it busy, or the disk failed to open it. Null otherwise.
    std::unique_ptr<platform::db::DbException> m_logWaiting;
    // The log file in use, open or waiting; empty when none is.
    QString m_logPath;
    CLogEntry m_logTask;
    // The rows the log file has not taken yet, oldest first.
    LogRowQueue m_logRows;
    // What the user has been told of the rows that wait: nothing yet, that they are written
    // once the log takes them (kept beside it), or only if it does before the work ends. Not
    // told again until they are written, unless rows told as kept cannot be.
    enum class LogRowsTold { Nothing, Kept, Unkept };
    LogRowsTold m_logRowsTold = LogRowsTold::Nothing;
    // Whether rows that other programs left beside the log may still wait for it: taking them
    // found the log busy, or this program's rows waited for it (as theirs did). The next write the
    // log takes then takes them too.
    bool m_leftLogRows = false;
    // Why the log could not be made, as the engine told it; empty when nothing failed.
    QString m_logFailure;
    CMainFrameLink* m_mainFrame = nullptr;
    std::unique_ptr<QWidget> m_splash;
};

// The one application object; null before it exists.
CSystemApp* AfxGetApp();
platform::db::Database* GetDataFileDatabase();
platform::db::Database* GetParamDatabase();
CQvDataType* GetCurrentDataType();
CQvDataType* FindDataType(int moduleNo);
bool HasRight(const QString& code);
// The right of a module's item: the last four characters of (module number + 100) followed by
// the item, so module 1 item "26" tests "0126".
bool HasModuleRight(int moduleNo, const QString& item);
bool IsDocumentWindowOpen();
bool IsTemplateBoxVisible();
// The full path of the running program file.
QString GetProgramPath();
