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

#include "shell/SystemApp.h"

using DataTypeFactory = std::function<std::unique_ptr<CQvDataType>()>;

class CAccountsApp : public CSystemApp {
public:
    explicit CAccountsApp(std::vector<DataTypeFactory> modules = {});

    // Product number 7, "A4.2标准", "kvd", "Qelmar财务数据文件", "Kavo", "Qelmar财务软件", "KV".
    void SetProductIdentity() override;
    // Creates each module's data type and registers it right away, in the order given.
    void RegisterDataTypes() override;

private:
    std::vector<DataTypeFactory> m_modules;
};
