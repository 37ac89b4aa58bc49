#pragma once
// Account sets for the login tests: a root folder in the test application's folder, year data
// files made by the application with their unit names, operators and format levels as a test
// needs them, and the clock fixed.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "core/data/ParamRow.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/io/Clock.h"
#include "platform/io/Paths.h"
#include "tests/shell/support/ShellTestApp.h"

class LoginFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(8, 30, 5)));
        ASSERT_TRUE(app.Start());
    }
    void TearDown() override { platform::io::SetNowForTests(QDateTime()); }

    // The root folder of the account sets, ending with "/": below the default root, where a
    // first login looks.
    static QString Root() { return platform::io::DataRoot() + QStringLiteral("/账套/"); }

    // Makes the year data file Root() + relative with the unit name; returns its path.
    QString MakeFile(const QString& relative, int year, const QString& unit) {
        const QString path = Root() + relative;
        QDir().mkpath(QFileInfo(path).path());
        MakeYearFile(app, path, year);
        Execute(path, QStringLiteral("Update SYSTAB Set NA='%1',KJ='主管%2'").arg(unit).arg(year));
        return path;
    }

    static void Execute(const QString& path, const QString& sql) {
        const std::unique_ptr<platform::db::Database> database = platform::db::Database::Open(path);
        database->Execute(sql);
    }

    // Gives the file the format level row of another program: level, origin, writer.
    static void SetLevel(const QString& path, int level, const QString& writer,
                         const QString& origin = QStringLiteral("0")) {
        const std::unique_ptr<platform::db::Database> database = platform::db::Database::Open(path);
        CParamRow rows(database.get());
        rows.DeleteParam(9133, 1);
        rows.DeleteParam(9133, 2);
        CParamRow row;
        row.Set(9133, 1, origin, QString::number(level));
        rows.InsertParam(row);
        row.Set(9133, 2, QString(), writer);
        rows.InsertParam(row);
    }

    static QString ParamValue(platform::db::Database& database, int cs, int csN) {
        return CParamRow(&database).GetValueText(cs, csN);
    }

    ShellTestApp app{TestModules({1, 2, 3})};
    platform::app::ScriptedMessages messages;
};
