// Reading query rows into named long, double and text columns.
#include <gtest/gtest.h>

#include "core/data/QvDbset.h"
#include "platform/db/DbException.h"
#include "tests/core/data/ParamTableFixture.h"

namespace {

using platform::db::DbException;

class QvDbsetTest : public ::testing::Test, protected ParamTableFixture {};

TEST_F(QvDbsetTest, ReadsColumnsByNameWhateverTheirPlace) {
    Insert(9, 3, QStringLiteral("名称"), QStringLiteral("值"));
    QV_Dbset set(2, 0, 2, *db);
    // The long names in the other order than the select list: the values follow the names.
    set.m_longNames[0] = QStringLiteral("CsN");
    set.m_longNames[1] = QStringLiteral("Cs");
    set.m_textNames[0] = QStringLiteral("Expr1002");
    set.m_textNames[1] = QStringLiteral("Expr1003");
    EXPECT_EQ(set.GetFieldCount(), 4);
    set.Open(QStringLiteral(
        "Select Cs,CsN,Rtrim(CsNa),Rtrim(CsVal) From SysCsTab Where Cs=9 And CsN=3"));
    ASSERT_FALSE(set.IsEOF());
    EXPECT_EQ(set.m_longValues[0], 3);
    EXPECT_EQ(set.m_longValues[1], 9);
    EXPECT_EQ(set.m_textValues[0], QStringLiteral("名称"));
    EXPECT_EQ(set.m_textValues[1], QStringLiteral("值"));
    set.MoveNext();
    EXPECT_TRUE(set.IsEOF());
}

TEST_F(QvDbsetTest, WalksEveryRowWithTextsTrimmed) {
    Insert(1, 1, QString(), QStringLiteral("a  "));
    Insert(1, 2, QString(), QString());
    Insert(1, 3, QString(), QStringLiteral(" c \t"));
    db->Execute(QStringLiteral("Insert Into SysCsTab(Cs,CsN) Values(1,4)"));  // NULL texts
    QV_Dbset set(1, 1, 1, *db);
    set.m_longNames[0] = QStringLiteral("CsN");
    set.m_doubleNames[0] = QStringLiteral("Expr1001");
    set.m_textNames[0] = QStringLiteral("CsVal");  // no Rtrim in the SQL
    set.Open(QStringLiteral("Select CsN,CsN*0.5,CsVal From SysCsTab Where Cs=1 Order By CsN"));
    QStringList texts;
    QList<double> halves;
    for (; !set.IsEOF(); set.MoveNext()) {
        texts.append(set.m_textValues[0]);
        halves.append(set.m_doubleValues[0]);
    }
    EXPECT_EQ(texts, QStringList({"a", "", " c", ""}));
    EXPECT_EQ(halves, QList<double>({0.5, 1.0, 1.5, 2.0}));
}

// A text like the last row's is kept rather than read again: every row still reads its own
// text, also when it differs from the last one only by a trailing blank or tab, or is NULL, and a
// text taken from an earlier row does not change when the recordset moves on.
TEST_F(QvDbsetTest, RepeatedTextsReadLikeAnyOther) {
    const QStringList values = {"2007", "2007", "2007 ", "2007\t", "2007",
                                "",     "",     "科目",  "科目",   "2007"};
    for (int i = 0; i < values.size(); ++i) Insert(2, i + 1, QString(), values[i]);
    db->Execute(QStringLiteral("Insert Into SysCsTab(Cs,CsN) Values(2,99)"));  // NULL
    Insert(2, 100, QString(), QStringLiteral("科目"));
    QV_Dbset set(0, 0, 1, *db);
    set.m_textNames[0] = QStringLiteral("CsVal");
    set.Open(QStringLiteral("Select CsVal From SysCsTab Where Cs=2 Order By CsN"));
    QStringList texts;
    const QString first = set.m_textValues[0];
    for (; !set.IsEOF(); set.MoveNext()) texts.append(set.m_textValues[0]);
    EXPECT_EQ(texts, QStringList({"2007", "2007", "2007", "2007", "2007", "", "", "科目", "科目",
                                  "2007", "", "科目"}));
    EXPECT_EQ(first, "2007");
}

TEST_F(QvDbsetTest, NoRowIsEndOfFileAtOnce) {
    QV_Dbset set(0, 0, 1, *db);
    set.m_textNames[0] = QStringLiteral("Expr1000");
    EXPECT_TRUE(set.IsEOF());
    set.Open(QStringLiteral("SELECT Rtrim(CsVal) FROM SysCsTab Where Cs=0 And CsN=0"));
    EXPECT_TRUE(set.IsOpen());
    EXPECT_TRUE(set.IsEOF());
}

TEST_F(QvDbsetTest, EngineErrorsReachTheCaller) {
    Insert(0, 0, QString(), QStringLiteral("x"));
    const struct {
        const char* sql;
        const char* name;
    } cases[] = {
        {"Select Cs From SysCsTab", "Expr1000"},  // a plain column keeps its own name
        {"Select Rtrim(CsVal) From Missing", "Expr1000"},
        {"Select Rtrim(CsVal) Frm SysCsTab", "Expr1000"},
    };
    for (const auto& c : cases) {
        QV_Dbset set(0, 0, 1, *db);
        set.m_textNames[0] = QString::fromUtf8(c.name);
        EXPECT_THROW(set.Open(QString::fromUtf8(c.sql)), DbException) << c.sql;
        EXPECT_FALSE(set.IsOpen());
        EXPECT_TRUE(set.IsEOF());
    }
}

}  // namespace
