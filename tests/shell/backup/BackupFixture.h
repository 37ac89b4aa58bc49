#pragma once
// The administrator's fixture with what backups and restores work on: the unit "U" with the
// identity code "ID-1", an amount table of the first module with exact doubles and Chinese texts,
// and the clock at 10 May 2007, 9:05.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/db/Database.h"
#include "tests/shell/support/AdminFixture.h"
#include "tests/support/DatabaseRows.h"

class BackupFixture : public AdminFixture {
protected:
    static QString AmountTableSql() {
        return QStringLiteral(
            "CREATE TABLE P1(KNO CHAR(25),NJD SHORT,MY DOUBLE,SL DOUBLE,NA CHAR(40))");
    }

    void SetUp() override {
        AdminFixture::SetUp();
        platform::io::SetNowForTests(QDateTime(QDate(2007, 5, 10), QTime(9, 5, 30)));
        // A restore recreates the table from the module, as it recreates every module's.
        app.Module(1)->createStatements = {AmountTableSql()};
        Db().Execute(AmountTableSql());
        Db().Execute(QStringLiteral("UPDATE SYSTAB SET NA='U',AN='ID-1'"));
        Db().Execute(QStringLiteral("INSERT INTO P1 VALUES('1001',-3,1234.56789012,2e18,'现金')"));
        Db().Execute(
            QStringLiteral("INSERT INTO P1 VALUES('1002',7,0.30000000000000004,"
                           "-1.0406195765048301e-297,'D''2 银行')"));
        app.GetSession().GetUnitName(1);
    }

    QString Folder(const QString& name) const {
        const QString path = app.Folder() + u'/' + name;
        QDir().mkpath(path);
        return path;
    }

    // The rows a restore must bring back exactly. (The other default tables hold absent values,
    // which come back as 0 and empty texts.)
    DatabaseRows KeptRows() const {
        DatabaseRows rows = ReadDatabaseRows(YearPath(2007));
        return {{QStringLiteral("SYSTAB"), rows[QStringLiteral("SYSTAB")]},
                {QStringLiteral("P1"), rows[QStringLiteral("P1")]},
                {QStringLiteral("OPR"), rows[QStringLiteral("OPR")]},
                {QStringLiteral("PWR"), rows[QStringLiteral("PWR")]}};
    }
};
