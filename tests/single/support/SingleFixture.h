#pragma once
// The program's three modules as they start, the year data file 2007 made by the application
// with every module's tables and default rows, the books and the ledger's dialogs installed, and
// operator 101 logged in; helpers that write single-entry accounts and rows.

#include <gtest/gtest.h>

#include <QDateTime>

#include "books/BooksModule.h"
#include "ledger/ZwDataType.h"
#include "ledger/module/LedgerDialogs.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/io/Clock.h"
#include "report/BbDataType.h"
#include "single/XmDataType.h"
#include "tests/ledger/support/TableText.h"
#include "tests/shell/support/ShellTestApp.h"
#include "tests/single/model/support/SingleEntryRows.h"

class SingleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(8, 0)));
        ASSERT_TRUE(app.Start());
        // The books the module's templates show and the ledger's account dialog, as the program
        // installs them at start-up.
        InstallBooks();
        InstallLedgerDialogs();
        MakeYearFile(app, YearPath(), 2007);
        ASSERT_TRUE(LogIn(QStringLiteral("101")));
    }
    void TearDown() override { platform::io::SetNowForTests(QDateTime()); }

    bool LogIn(const QString& op) {
        return app.GetSession().Open(YearPath(), op, true, QStringLiteral("kvd"));
    }
    QString YearPath() const { return app.Folder() + QStringLiteral("/2007.kvd"); }
    platform::db::Database& Db() { return *app.GetDataFileDatabase(); }
    QString Rows(const QString& sql) { return TableText(Db(), sql); }
    CXmDataType& Single() { return *static_cast<CXmDataType*>(app.FindDataType(2)); }

    void AddOperator(const char* number) {
        Db().Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('%1','员%1','')")
                         .arg(QLatin1String(number)));
    }
    void AddAccount(const QString& code, const QString& kind = QStringLiteral("0")) {
        AddSingleEntryAccount(Db(), code, kind);
    }
    // An entry row (RN above 0) or, with an empty mark, an opening row of business month 1.
    void AddRow(const QString& code, const QString& date, const QString& cer, int f, double my,
                double nu = 0, const QString& op = QStringLiteral("101"), int rn = 1) {
        AddSingleEntryRow(Db(), code, date, cer, f, my, nu, op, rn);
    }

    ShellTestApp app{{[] { return std::make_unique<CZwDataType>(); },
                      [] { return std::make_unique<CXmDataType>(); },
                      [] { return std::make_unique<CBbDataType>(); }}};
    platform::app::ScriptedMessages messages;
};
