/*
 * Gives each test a fresh database in a temporary directory and the means to fill it with readable
 * rows. SetUp creates the file and its tables, so a derived fixture has to call it before it adds
 * anything. Add writes entry lines to the table each line names, and Account writes the chart
 * rows; both bind their values to prepared statements. The database and the running line number
 * are shared by all calls within one test.
 */
#pragma once
// A year data file of 2007 with the ledger's tables, the default business months, an entry
// table PX of the same columns as P0, and helpers that write entry lines and chart rows.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "core/months/BusinessMonths.h"
#include "ledger/schema/LedgerSchema.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

class BookFixture : public ::testing::Test {
protected:
    // An aggregate filled by position: fields left off at the end take their defaults, but a test
    // that sets nu must also write out mk, tt and mry.
    struct Line {
        const char* table;
        const char* date;  // yyyymmdd; the month TT is taken from it unless given
        const char* cer;   // nullptr: NULL
        const char* kno;
        int f;
        double my;
        const char* mk = "4";
        const char* tt = nullptr;
        const char* mry = "";
        double nu = 0;
        const char* opno = "102";
    };

    void SetUp() override {
        db = platform::db::Database::Create(dir.filePath(QStringLiteral("2007.kvd")));
        db->Execute(QStringLiteral(
            "CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\tCSNA CHAR(200),CSVAL CHAR(200))"));
        CreateLedgerTables(*db);
        db->Execute(QStringLiteral(
            "CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),F LONG,"
            "MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3))"));
        InsertDefaultBusinessMonths(*db, 2007);
    }

    void Add(std::initializer_list<Line> lines) {
        for (const Line& line : lines) {
            // A parameter cannot stand for a table name, so the name goes into the text and only
            // the values are bound.
            platform::db::PreparedStatement insert(
                *db, QStringLiteral("Insert Into %1(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO) "
                                    "Values(?,?,?,?,?,?,?,?,?,?,?)")
                         .arg(QLatin1String(line.table)));
            const QString date = QString::fromLatin1(line.date);
            insert.BindText(1, date);
            // NULL and an empty text are stored as different values, and tests rely on having
            // both.
            if (line.cer)
                insert.BindText(2, QString::fromLatin1(line.cer));
            else
                insert.BindNull(2);
            // The number runs on across calls and tables, so no two lines of a test share an RN.
            insert.BindLong(3, ++m_rn);
            insert.BindText(4, QString::fromUtf8(line.mry));
            insert.BindText(5, QString::fromLatin1(line.kno));
            insert.BindLong(6, line.f);
            insert.BindDouble(7, line.my);
            insert.BindDouble(8, line.nu);
            insert.BindText(9, QString::fromLatin1(line.mk));
            insert.BindText(10, line.tt ? QString::fromLatin1(line.tt) : date.mid(4, 2));
            insert.BindText(11, QString::fromLatin1(line.opno));
            insert.Execute();
        }
    }

    // A chart row of SUBT (or XM) with its multi-column side and width.
    void Account(const char* code, const char* name, int dlf = 0, int dlw = 0,
                 const char* fz = "0") {
        const QString kno = QString::fromLatin1(code);
        platform::db::PreparedStatement insert(
            *db, QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                                "Values(?,?,?,'0',?,'','0',?,?,'','','')"));
        insert.BindText(1, kno);
        insert.BindText(2, QString::fromUtf8(name));
        // The level follows from the dashes: 5501 is 1 and 5501-01-02 is 3.
        insert.BindLong(3, int(kno.count(u'-')) + 1);
        insert.BindText(4, QString::fromLatin1(fz));
        insert.BindLong(5, dlf);
        insert.BindLong(6, dlw);
        insert.Execute();
    }

    QTemporaryDir dir;
    // Declared after dir so that it is destroyed first: the database goes before its directory is
    // removed.
    std::unique_ptr<platform::db::Database> db;

private:
    int m_rn = 0;
};
