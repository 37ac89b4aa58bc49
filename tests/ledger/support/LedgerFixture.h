#pragma once
// The program's modules as they start (general ledger, a test single-entry module, reports), the
// year data file 2007 made by the application with every default row, and operator 101 logged in
// with the rights the test gives.

#include <gtest/gtest.h>

#include <QDateTime>

#include "core/data/SingleQueries.h"
#include "ledger/ZwDataType.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/io/Clock.h"
#include "report/BbDataType.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/shell/support/ShellTestApp.h"

class LedgerFixture : public ::testing::Test {
protected:
    LedgerFixture() : LedgerFixture([] { return std::make_unique<TestDataType>(2); }) {}
    // With another second module, for tests of what later modules attach to the ledger.
    explicit LedgerFixture(DataTypeFactory secondModule)
        : app{{[] { return std::make_unique<CZwDataType>(); }, std::move(secondModule),
               [] { return std::make_unique<CBbDataType>(); }}} {}

    void SetUp() override {
        platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(8, 0)));
        ASSERT_TRUE(app.Start());
        MakeYearFile(app, YearPath(), 2007);
        ASSERT_TRUE(
            app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
        if (TestDataType* module = app.Module(2)) module->extraRights.Add(QStringLiteral("0002"));
        GrantRights({"0001", "0114", "0115", "0101", "0107", "0106", "0108", "0109"});
        app.LogStartOfWork(QString());
    }
    void TearDown() override {
        if (app.GetQvMainFrm())
            for (auto* frame : app.GetQvMainFrm()->GetChildFrames()) frame->CloseWithoutAsking();
        platform::io::SetNowForTests(QDateTime());
    }

    void GrantRights(std::initializer_list<const char*> codes) {
        Db().Execute(QStringLiteral("Delete From pwr Where opno='101'"));
        for (const char* code : codes)
            Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('101','%1')")
                             .arg(QLatin1String(code)));
        app.GetSession().LoadRights();
    }

    QString YearPath() const { return app.Folder() + QStringLiteral("/2007.kvd"); }
    platform::db::Database& Db() { return *app.GetDataFileDatabase(); }
    qint32 Count(const QString& sql) { return QuerySingleLong(Db(), sql); }
    QString Text(const QString& sql) { return QuerySingleText(Db(), sql); }
    CZwDataType& Ledger() { return *static_cast<CZwDataType*>(app.FindDataType(1)); }

    ShellTestApp app;
    platform::app::ScriptedMessages messages;
};
