// The single-entry rows without an application: whose rows a save replaces and a load by date
// shows is the session's operator, never a login that is not there.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "core/data/SingleQueries.h"
#include "core/months/BusinessMonths.h"
#include "core/session/Session.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "single/rows/PxRows.h"

namespace {

// Saves and loads entry rows by date under several operators on one database, to show that the
// Session passed in decides whose rows are touched. As makes a session for any operator number,
// OneRow makes the array to save, and Stored reads the table back past the load functions, so that
// rows hidden from an operator are still seen. SetUp creates the tables with plain SQL and needs
// no account table. The steps of the test build on each other, since each save changes what the
// next check finds.
class SessionRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = platform::db::Database::Create(dir.path() + QStringLiteral("/2007.kvd"));
        db->Execute(QStringLiteral(
            "CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))"));
        InsertDefaultBusinessMonths(*db, 2007);
        db->Execute(QStringLiteral(
            "CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),F LONG,"
            "MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),LY CHAR(1),bz CHAR(1))"));
    }
    Session As(const char* operatorNo) {
        return Session{*db, 2007, QString::fromLatin1(operatorNo)};
    }
    // The row has no date, month or operator; the save has to fill them from its date argument and
    // the session.
    static PxRowArray OneRow(const char* account, double amount) {
        PxRow row;
        row.KNO = QString::fromLatin1(account);
        row.MRY = QStringLiteral("摘要");
        row.CER = QStringLiteral("0");
        row.F = 1;
        row.MY = amount;
        PxRowArray rows;
        rows.Add(row);
        return rows;
    }
    // "operator:account:amount" of every stored row, by operator.
    QString Stored() {
        QStringList rows;
        // Sorting by operator alone gives a fixed text only while each operator has at most one
        // row.
        for (platform::db::Recordset set(*db, QStringLiteral("Select OPNO,KNO,MY From PX Order By "
                                                             "OPNO"));
             !set.IsEOF(); set.MoveNext())
            rows << QStringLiteral("%1:%2:%3")
                        .arg(set.GetText(0), set.GetText(1))
                        .arg(set.GetDouble(2));
        return rows.join(u' ');
    }

    QTemporaryDir dir;
    std::unique_ptr<platform::db::Database> db;
    QString refusal;
};

TEST_F(SessionRowsTest, EachOperatorSavesAndSeesOnlyHisOwnRowsOfTheDate) {
    // ASSERT stops the test here, since the later checks rest on these rows.
    ASSERT_EQ(SavePxRows(QString(), "20070306", OneRow("1001", 5), As("102"), false, refusal), 1);
    ASSERT_EQ(SavePxRows(QString(), "20070306", OneRow("1002", 7), As("103"), false, refusal), 1);
    EXPECT_EQ(Stored(), "102:1001:5 103:1002:7");

    // 102's save of the date replaces his row, and 103's stays.
    ASSERT_EQ(SavePxRows(QString(), "20070306", OneRow("1003", 9), As("102"), false, refusal), 1);
    EXPECT_EQ(Stored(), "102:1003:9 103:1002:7");
    // No row set TT; the save derived 03 from the date 20070306.
    EXPECT_EQ(QuerySingleText(*db, QStringLiteral("Select RTrim(TT) From PX Where OPNO='102'")),
              "03");

    PxRowArray loaded;
    ASSERT_EQ(LoadPxRows(QString(), "20070306", loaded, As("103"), false), 1);
    EXPECT_EQ(loaded[0].KNO, "1002");
    // Two rows exist for the date, but neither is 104's, so the result is 0.
    EXPECT_EQ(LoadPxRows(QString(), "20070306", loaded, As("104"), false), 0);
    EXPECT_TRUE(refusal.isEmpty());
}

}  // namespace
