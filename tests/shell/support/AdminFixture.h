#pragma once
// A test application with three test modules and the year data file 2007 in its folder, the
// administrator logged in and the operation log open: what the administrator's dialogs work on.

#include <gtest/gtest.h>

#include <QDateTime>
#include <utility>
#include <vector>

#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "platform/app/Message.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/io/Clock.h"
#include "tests/shell/support/ShellTestApp.h"

class AdminFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(8, 0)));
        ASSERT_TRUE(app.Start());
        ConfigureModules();
        MakeYearFile(app, YearPath(2007), 2007);
        Login(YearPath(2007), QStringLiteral("101"));
    }
    void TearDown() override { platform::io::SetNowForTests(QDateTime()); }

    // What the test modules offer, set before any year file is made.
    virtual void ConfigureModules() {}

    QString YearPath(int year) const { return app.Folder() + QStringLiteral("/%1.kvd").arg(year); }

    // Logs the operator in to the file, as opening a year data file does.
    void Login(const QString& path, const QString& operatorNo) {
        CDataFileSession& session = app.GetSession();
        const QString previous = session.GetOperatorText();
        ASSERT_EQ(session.Open(path, operatorNo, true, QStringLiteral("kvd")), 1);
        session.LoadRights();
        app.LogStartOfWork(previous);
    }

    platform::db::Database& Db() { return *app.GetDataFileDatabase(); }

    qint32 Count(const QString& sql) { return QuerySingleLong(Db(), sql); }
    QString Text(const QString& sql) { return QuerySingleText(Db(), sql); }

    // (operation code, note) of the log rows other than the start and end of work, in order.
    std::vector<std::pair<int, QString>> LogRows() { return app.LogRows(); }

    ShellTestApp app{TestModules({1, 2, 3})};
    platform::app::ScriptedMessages messages;
};
