#pragma once
// CAccountsApp: the product application. It sets the product identity and registers the module
// data types; the modules themselves are built above the shell, so the program hands their
// constructors over in registration order:
//
//     CAccountsApp app({[] { return std::make_unique<CZwDataType>(); },
//                       [] { return std::make_unique<CXmDataType>(); },
//                       [] { return std::make_unique<CBbDataType>(); }});

#include <functional>
#include <memory>
#include <vector>

#include "shell/app/SystemApp.h"

class CQvMainFrm;

using DataTypeFactory = std::function<std::unique_ptr<CQvDataType>()>;

class CAccountsApp : public CSystemApp {
public:
    explicit CAccountsApp(std::vector<DataTypeFactory> modules = {});
    ~CAccountsApp() override;

    // Product number 7, "A4.2标准", "kvd", "Qelmar财务数据文件", "Kavo", "Qelmar财务软件", "KV".
    void SetProductIdentity() override;
    // Creates each module's data type and registers it right away, in the order given.
    void RegisterDataTypes() override;
    // Creates the main window (CQvMainFrm) with its module bar and hands it over; the
    // application becomes the last target of its command route.
    bool CreateMainFrame() override;

    CQvMainFrm* GetQvMainFrm() const { return m_frame.get(); }

private:
    // The commands of the ledger modules' Settings menus (309 and 310).
    void AddSettingsCommands();

    std::vector<DataTypeFactory> m_modules;
    std::unique_ptr<CQvMainFrm> m_frame;
};
