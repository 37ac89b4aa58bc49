#pragma once
// The whole program's application object for a benchmark's child process: its three modules
// registered, its parameter database in the benchmark's folder, and operator 101 logged in to a
// year file, as a user's fresh process is before the operation measured. No document window
// opens: the login that opens one is the user's step before, not part of the figure.
//
//   bench::ProgramApp app(folder);
//   if (!app.Start() || !app.LogIn(yearPath)) return 1;

#include <QString>

#include "app/ProductModules.h"
#include "shell/app/AccountsApp.h"

namespace bench {

class ProgramApp : public CAccountsApp {
public:
    explicit ProgramApp(const QString& folder)
        : CAccountsApp(ProductModuleFactories()), m_param(folder + QStringLiteral("/kavo.PST")) {}

    bool Start() {
        if (!OpenParamDatabase(m_param)) return false;
        SetProductIdentity();
        RegisterDataTypes();
        return true;
    }
    bool LogIn(const QString& yearPath) {
        if (!GetSession().Open(yearPath, QStringLiteral("101"), true, QStringLiteral("kvd")))
            return false;
        LogStartOfWork(QString());
        return true;
    }
    bool OpenDataFile(const QString&) override { return true; }

protected:
    QString GetParamDatabasePath() const override { return m_param; }

private:
    QString m_param;
};

}  // namespace bench
