#pragma once
// The application object of a child program that a test kills at a chosen moment: the modules it
// is given registered, its parameter database in the folder given (the year file's), the log
// switched off, and operator 101 in the year file without the login dialog, as a person's program
// is once logged in.
//
//   KillChildApp app(folder, {[] { return std::make_unique<CZwDataType>(); }});
//   if (!app.Start(yearFile)) return 3;

#include <QString>
#include <utility>
#include <vector>

#include "shell/app/AccountsApp.h"

class KillChildApp : public CAccountsApp {
public:
    KillChildApp(const QString& folder, std::vector<DataTypeFactory> modules)
        : CAccountsApp(std::move(modules)), m_folder(folder) {}

    bool Start(const QString& yearFile) {
        if (!OpenParamDatabase(GetParamDatabasePath())) return false;
        SetProductIdentity();
        RegisterDataTypes();
        SetLogSwitch(false);
        if (!GetSession().Open(yearFile, QStringLiteral("101"), false, QStringLiteral("kvd")))
            return false;
        GetSession().LoadRights();
        return true;
    }

protected:
    QString GetParamDatabasePath() const override { return m_folder + QStringLiteral("/kavo.PST"); }

private:
    QString m_folder;
};
