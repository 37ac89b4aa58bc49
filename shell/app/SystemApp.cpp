#include "shell/app/SystemApp.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdlib>

#include "core/data/ParamRow.h"
#include "core/session/CurrentLogin.h"
#include "core/session/KeyReferences.h"
#include "core/system/LogSink.h"
#include "core/system/MessageSink.h"
#include "core/text/ScanInt.h"
#include "platform/app/GuardedApplication.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/io/Paths.h"
#include "shell/app/ApplicationPrintHost.h"
#include "shell/app/MainFrameLink.h"
#include "shell/app/ParamDatabaseFile.h"
#include "shell/app/PrinterPaper.h"
#include "shell/app/QvDataType.h"
#include "shell/mainframe/ModuleBarState.h"
#include "ui/dialogs/WindowActivation.h"
#include "ui/dialogs/WindowPlacement.h"
#include "ui/input/EnteredTextFilter.h"
#include "ui/print/CPrintStyle.h"
#include "ui/print/SpecialPrintForms.h"

using platform::db::Database;
using platform::db::DbException;

namespace {

CSystemApp* theApp = nullptr;

// SysCsTab rows of the parameter database.
constexpr int kLogSwitchGroup = 0;
constexpr int kSelectedTabRow = -2;

// The framework's shell commands other than new and open: printing, DDE and automation.
bool IsOtherShellCommand(const QString& argument) {
    static const QStringList commands = {
        QStringLiteral("p"),           QStringLiteral("pt"),        QStringLiteral("dde"),
        QStringLiteral("automation"),  QStringLiteral("embedding"), QStringLiteral("regserver"),
        QStringLiteral("unregserver"), QStringLiteral("register"),  QStringLiteral("unregister")};
    return argument.size() > 1 && (argument[0] == u'/' || argument[0] == u'-') &&
           commands.contains(argument.mid(1).toLower());
}

// The file named on the command line (empty for none); FALSE for a shell command other than
// new or open.
bool ParseCommandLine(const QStringList& arguments, QString& file) {
    for (const QString& argument : arguments) {
        if (IsOtherShellCommand(argument)) return false;
        if (file.isEmpty()) file = argument;
    }
    return true;
}

}  // namespace

CSystemApp::CSystemApp() {
    theApp = this;
    ui::SetWindowRectMemory(&m_rectMemory);
    ui::GiveActivationBackOnClose();
    ui::WatchEnteredText();
    AddApplicationCommands();
    AddSystemCommands();
    // Formulas see the open year data file and the operator through the login.
    InstallCurrentLogin({[this] { return m_session.GetDatabase(); },
                         [this] { return m_session.GetOperatorName(); }});
    // Core's messages are shown in the program's own message box.
    SetMessageHandler([](const QString& text, const QString& caption, int buttons, int icon) {
        return platform::app::Message(text, caption, buttons, icon);
    });
    // The rules' log rows go to the log of the logged-in operator's task.
    SetLogWriter([this](int code, const QString& note) { WriteLogEntry(code, note); });
    // The toolkit's print styles and special print settings ask the modules through the
    // application.
    CPrintStyle::SetDefaultsHook([](int templateNo, const QString& printKey, CPrintStyle& style) {
        if (theApp) theApp->GetDefaultPrintStyle(templateNo, printKey, style);
    });
    ui::SetSpecialPrintFormsHook(
        [](int mode, int form, CLongArray& numbers, CTextArray& names, Database& database) {
            if (theApp) theApp->GetSpecialPrintForms(mode, form, numbers, names, database);
        });
    // Printouts print on the application's printer settings.
    InstallApplicationPrintHost(true);
}

CSystemApp::~CSystemApp() {
    ui::SetWindowRectMemory(nullptr);
    // Another application made since has installed its own login.
    if (theApp == this) InstallCurrentLogin({});
    SetMessageHandler({});
    SetLogWriter({});
    for (CQvDataType* dataType : m_dataTypes) UnregisterKeyReferences(dataType);
    CPrintStyle::SetDefaultsHook({});
    ui::SetSpecialPrintFormsHook({});
    InstallApplicationPrintHost(false);
    if (theApp == this) theApp = nullptr;
}

bool CSystemApp::InitInstance(const QStringList& arguments) {
    // No exception leaves the start: one that a step meets (a disk that fails the opened file's
    // preparation, a file another program keeps busy) ends the start in order, with its cause.
    try {
        return StartUp(arguments);
    } catch (const std::exception& error) {
        ShowSplash(false);
        m_startupFailed = true;
        platform::app::Message(platform::app::UnhandledErrorText(error), QString(),
                               platform::app::MB_OK, platform::app::MB_ICONSTOP);
        return false;
    }
}

bool CSystemApp::StartUp(const QStringList& arguments) {
    // Nothing here stands for OLE, the control container or the 3-D controls; the shell file
    // types are installed with the program.
    ShowSplash(true);
    m_startupFailed = true;
    if (!OpenParamDatabase(GetParamDatabasePath())) {
        ShowSplash(false);
        return false;
    }
    SetProductIdentity();
    RegisterDataTypes();
    if (!CreateMainFrame()) {
        ShowSplash(false);
        return false;
    }
    QString file;
    if (!ParseCommandLine(arguments, file)) {
        ShowSplash(false);
        return false;
    }
    m_startupFailed = false;
    if (m_mainFrame) m_mainFrame->ShowMaximized();
    ShowSplash(false);
    if (!OpenDataFile(file)) return false;
    if (m_mainFrame) {
        m_mainFrame->SelectModule(0);
        m_mainFrame->SelectModule(GetSavedModuleTab(int(m_dataTypes.size())));
    }
    return true;
}

int CSystemApp::ExitInstance() {
    // Each step runs even when an earlier one meets an error, so that the year data file is
    // always closed, and no exception leaves the program's end.
    const auto tell = [](const std::exception& error) {
        const auto* engine = dynamic_cast<const DbException*>(&error);
        platform::app::Message(engine ? platform::db::EngineErrorText(*engine)
                                      : platform::app::UnhandledErrorText(error),
                               QString(), platform::app::MB_OK, platform::app::MB_ICONSTOP);
    };
    try {
        m_rectMemory.Save(m_paramDatabase.get());
    } catch (const std::exception& error) {
        tell(error);
    }
    try {
        LogEndOfWork(QString());
    } catch (const std::exception& error) {
        tell(error);
    }
    m_session.CloseDatabase();
    return 0;
}

QString CSystemApp::GetParamDatabasePath() const {
    return platform::io::ParameterDatabasePath();
}

bool CSystemApp::OpenParamDatabase(const QString& path) {
    std::unique_ptr<Database> database = OpenOrCreateParamDatabase(path);
    if (!database) return false;
    try {
        m_rectMemory.Load(database.get());
        m_logSwitch = CParamRow(database.get()).GetValueText(kLogSwitchGroup, 0) != u"0";
    } catch (const DbException&) {
        // A file that opens but holds no SysCsTab is no parameter database.
        return false;
    }
    m_paramDatabase = std::move(database);
    return true;
}

int CSystemApp::GetSavedModuleTab(int tabCount) const {
    if (!m_paramDatabase) return 0;
    CParamRow row;
    if (CParamRow().ReadParam(kModuleBarGroup, kSelectedTabRow, row, m_paramDatabase.get()) != 1)
        return 0;
    const QByteArray value = row.CsVal.toLatin1();
    const int tab = ScanIntOrZero(std::string_view(value.constData(), size_t(value.size())));
    return tab < 0 || tab >= tabCount ? 0 : tab;
}

void CSystemApp::RegisterDataType(std::unique_ptr<CQvDataType> dataType) {
    CQvDataType* registered = dataType.get();
    m_ownedDataTypes.push_back(std::move(dataType));
    registered->Register();
}

void CSystemApp::AddDataType(CQvDataType* dataType, platform::app::DocTemplate* docTemplate) {
    if (std::find(m_dataTypes.begin(), m_dataTypes.end(), dataType) == m_dataTypes.end()) {
        m_dataTypes.push_back(dataType);
        // The rules find the module's tables that keep other modules' keys without asking the
        // application.
        RegisterKeyReferences(
            dataType, [dataType](const QString& key, CTextArray& tables, CTextArray& columns) {
                dataType->GetKeyReferences(key, tables, columns);
            });
    }
    if (docTemplate) m_docTemplates.push_back(docTemplate);
}

CQvDataType* CSystemApp::FindDataType(int moduleNo) const {
    for (CQvDataType* dataType : m_dataTypes)
        if (dataType->GetModuleNo() == moduleNo) return dataType;
    return nullptr;
}

bool CSystemApp::HasRight(const QString& code) const {
    return !code.isEmpty() && m_session.GetRights().contains(code);
}

bool CSystemApp::SetupPrinterPaper(int& width, int& length, int& resolutionX, int& resolutionY) {
    QString printerName;
    if (m_printer) {
        printerName = m_printer->printerName();
    } else {
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (defaultPrinter.isNull()) return false;
        printerName = defaultPrinter.printerName();
    }
    PrinterSetupResult result;
    // When the settings cannot be built the application is left without any, so that the print
    // system's defaults apply.
    m_printer = BuildPrinterSettings(printerName, width, length, result);
    resolutionX = result.resolutionX;
    resolutionY = result.resolutionY;
    if (result.offsetsKnown) {
        m_printerOffsetX = result.offsetX;
        m_printerOffsetY = result.offsetY;
    }
    return true;
}

void CSystemApp::EndProcess(int exitCode) {
    std::exit(exitCode);
}

CSystemApp* AfxGetApp() {
    return theApp;
}

platform::db::Database* GetDataFileDatabase() {
    return theApp ? theApp->GetDataFileDatabase() : nullptr;
}

platform::db::Database* GetParamDatabase() {
    return theApp ? theApp->GetParamDatabase() : nullptr;
}

CQvDataType* GetCurrentDataType() {
    return theApp ? theApp->GetCurrentDataType() : nullptr;
}

CQvDataType* FindDataType(int moduleNo) {
    return theApp ? theApp->FindDataType(moduleNo) : nullptr;
}

bool HasRight(const QString& code) {
    return theApp && theApp->HasRight(code);
}

bool HasModuleRight(int moduleNo, const QString& item) {
    return HasRight((QString::number(moduleNo + 100) + item).right(4));
}

bool IsDocumentWindowOpen() {
    return theApp && theApp->IsDocumentWindowOpen();
}

bool IsTemplateBoxVisible() {
    return theApp && theApp->IsTemplateBoxVisible();
}

QString GetProgramPath() {
    return QCoreApplication::applicationFilePath();
}
