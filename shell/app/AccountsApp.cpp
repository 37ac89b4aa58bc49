#include "shell/app/AccountsApp.h"

#include "platform/app/ProgramTitle.h"
#include "shell/app/QvDataType.h"
#include "shell/mainframe/QvMainFrm.h"

CAccountsApp::CAccountsApp(std::vector<DataTypeFactory> modules) : m_modules(std::move(modules)) {
    AddSettingsCommands();
}

CAccountsApp::~CAccountsApp() {
    // The window goes while the application it reports to is whole.
    SetMainFrame(nullptr);
    m_frame.reset();
}

void CAccountsApp::SetProductIdentity() {
    m_productNo = 7;
    m_versionText = QStringLiteral("A4.2标准");
    m_dataFileExtension = QStringLiteral("kvd");
    m_dataFileTypeName = QStringLiteral("Qelmar财务数据文件");
    m_internalName = QStringLiteral("Kavo");
    m_productName = QStringLiteral("Qelmar财务软件");
    m_shortExtension = QStringLiteral("KV");
    platform::app::SetProgramTitle(QStringLiteral("Qelmar财务软件(A4.2标准)"));
}

void CAccountsApp::RegisterDataTypes() {
    for (const DataTypeFactory& create : m_modules) RegisterDataType(create());
}

bool CAccountsApp::CreateMainFrame() {
    auto frame = std::make_unique<CQvMainFrm>();
    frame->SetApplicationTarget(this);
    // The frame asks the application (the selected module, the title) while it is built.
    SetMainFrame(frame.get());
    if (!frame->Create()) {
        SetMainFrame(nullptr);
        return false;
    }
    m_frame = std::move(frame);
    return true;
}
