#pragma once
// The posted and unposted lines the ledger's fetch tests read, written straight into a year data
// file's P0 or PM, and the formulas that walk every fetch function over them; for the tests with
// and without the application.

#include <gtest/gtest.h>

#include <QStringList>
#include <initializer_list>

#include "ledger/entrytypes/EntryTypes.h"
#include "ledger/schema/LedgerSchema.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "report/calculator/CaculateChild.h"

struct FetchLine {
    const char* month;
    const char* number;  // "" for an opening row
    const char* account;
    int side;
    double amount;
    double quantity = 0;
    const char* flag = "1";
    const char* state = "4";
};

inline void InsertFetchLines(platform::db::Database& db, const QString& table,
                             std::initializer_list<FetchLine> lines,
                             const char* project = nullptr) {
    platform::db::PreparedStatement insert(
        db, QStringLiteral("Insert Into %1(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz%2) "
                           "Values(?,?,?,'',?,?,?,?,?,?,'101','0',?%3)")
                .arg(table, project ? QStringLiteral(",KNO0") : QString(),
                     project ? QStringLiteral(",?") : QString()));
    int rn = 0;
    QString last;
    for (const FetchLine& line : lines) {
        const QString number = QString::fromLatin1(line.number);
        const QString key = QLatin1String(line.month) + number;
        rn = number.isEmpty() ? 0 : key == last ? rn + 1 : 1;
        last = key;
        insert.BindText(1, QStringLiteral("2007%1%2").arg(QLatin1String(line.month), "15"));
        insert.BindText(2, number);
        insert.BindLong(3, rn);
        insert.BindText(4, QString::fromLatin1(line.account));
        insert.BindLong(5, line.side);
        insert.BindDouble(6, line.amount);
        insert.BindDouble(7, line.quantity);
        insert.BindText(8, QString::fromLatin1(line.state));
        insert.BindText(9, QString::fromLatin1(line.month));
        insert.BindText(10, QString::fromLatin1(number.isEmpty() ? "0" : line.flag));
        if (project) insert.BindText(11, QString::fromLatin1(project));
        insert.Execute();
    }
}

// Opening rows, posted and unreviewed vouchers with fetch flags and PM rows by project.
inline void InsertLedgerFetchLines(platform::db::Database& db) {
    InsertFetchLines(db, QStringLiteral("P0"),
                     {
                         // opening rows
                         {"01", "", "1001", 1, 1000},
                         {"01", "", "2001", -1, 500},
                         {"01", "", "1403", 1, 200, 10},
                         // January: cash to the bank
                         {"01", "0001", "1002", 1, 100},
                         {"01", "0001", "1001", -1, 100},
                         // February: sales in cash and goods bought
                         {"02", "0001", "1001", 1, 300, 0, "2"},
                         {"02", "0001", "6001", -1, 300, 0, "2"},
                         {"02", "0002", "1403", 1, 100, 5, "2"},
                         {"02", "0002", "2202", -1, 100, 0, "2"},
                         // March: one credit paying two debits; an unreviewed voucher
                         {"03", "0001", "1002", 1, 100},
                         {"03", "0001", "6601", 1, 50},
                         {"03", "0001", "1001", -1, 150},
                         {"03", "0002", "1001", 1, 9999, 0, "1", "0"},
                         {"03", "0002", "6001", -1, 9999, 0, "1", "0"},
                         // April: two debits, two credits: no split
                         {"04", "0001", "1002", 1, 100, 0, "3"},
                         {"04", "0001", "6601", 1, 50, 0, "3"},
                         {"04", "0001", "1001", -1, 120, 0, "3"},
                         {"04", "0001", "2221", -1, 30, 0, "3"},
                         // May: debtors, one ending at zero
                         {"05", "0001", "1122-01", 1, 80},
                         {"05", "0001", "1122-02", -1, 30},
                         {"05", "0001", "1122-03", 1, 50},
                         {"05", "0001", "1122-03", -1, 50},
                         {"05", "0001", "1231", 1, 1234567.1234567},
                         {"05", "0001", "6001", -1, 1234567.1234567 + 50},
                     });
    // Lines by project: project 011 begins with 01.
    InsertFetchLines(db, QStringLiteral("PM"), {{"02", "0003", "1001", 1, 77}}, "01");
    InsertFetchLines(db, QStringLiteral("PM"), {{"02", "0004", "1001", 1, 5}}, "011");
    InsertFetchLines(db, QStringLiteral("PM"), {{"02", "0005", "1001", -1, 20}}, "02");
}

// What a calculation run is compared on besides: a foreign-currency account, the year's last
// month, codes and voucher numbers the database deems equal, entry types 0001 and 0004, and the
// year file of 2006 at `previous`.
inline void InsertLedgerFetchRunLines(platform::db::Database& db, const QString& previous) {
    InsertFetchLines(db, QStringLiteral("P0"),
                     {
                         // a foreign-currency account: NU holds the dollars
                         {"01", "", "1002-01", 1, 700, 100},
                         {"06", "0001", "1002-01", 1, 69.5, 10, "2"},
                         {"06", "0001", "1001", -1, 69.5, 0, "2"},
                         // the year's last month, with an opening-style row of month 12 left out
                         {"12", "0001", "1122-01", -1, 80},
                         {"12", "0001", "1002", 1, 80},
                         {"12", "0002", "1002-01", -1, 34.75, 5},
                         {"12", "0002", "1001", 1, 34.75},
                         // codes and voucher numbers the database deems equal: trailing blanks,
                         // letters in either case
                         {"08", "0001", "1122-03 ", 1, 12.5},
                         {"08", "0001", "1002", -1, 12.5},
                         {"09", "000A", "1002", 1, 7},
                         {"09", "000a", "6001", -1, 7},
                     });
    InsertFetchLines(db, QStringLiteral("PM"), {{"12", "0003", "1001", -1, 7.25}}, "011");
    EntryTypeRecord type;
    type.code = "0001";
    type.name = "存现";
    type.debit = "1002";
    type.credit = "1001";
    ASSERT_EQ(InsertEntryType(type, db), 1);
    type.code = "0004";
    type.name = "收款";
    type.debit = "1001;1002";
    type.credit = "1122*;6001";
    ASSERT_EQ(InsertEntryType(type, db), 1);

    auto other = platform::db::Database::Create(previous);
    CreateLedgerTables(*other);
    InsertFetchLines(*other, QStringLiteral("P0"),
                     {{"01", "", "1001", 1, 555},
                      {"11", "0001", "1002", 1, 45},
                      {"11", "0001", "1001", -1, 45}});
}

// The result text and its type, or "error <code>" after a failure, of the calculator given.
// Readies a calculator whose default variables are set as the fetch tests evaluate: "#q" the
// months 1 to 3, the date the year's last day.
inline void PrepareFetchCalculator(CCaculateChild& calculator) {
    calculator.m_variables.variables.Add(
        CVariable(QStringLiteral("#q"), QStringLiteral("\"1:3\""), 5, QString()));
    calculator.m_nYear = 2007;
    calculator.m_nMonth = 12;
    calculator.m_nDay = 31;
    ASSERT_TRUE(calculator.PrepareEvaluation());
}

inline QString EvalFetchWith(CCaculateChild& with, const QString& formula) {
    QString result;
    int type = 0;
    if (!with.Calculate(result, type, formula)) {
        int code = 0, position = 0;
        QString message;
        with.GetErrorMessage(code, message, position);
        return QStringLiteral("error %1").arg(code);
    }
    return result + QStringLiteral(" type %1").arg(type);
}

// Every fetch function over the lines' accounts, months, pairs and files, with failures; `previous`
// names the year file of 2006.
inline QStringList LedgerFetchFormulas(const QString& previous) {
    const QString other = QStringLiteral("\"%1\"").arg(previous);
    QStringList formulas;
    // Every balance and turnover name, amount and quantity, in months at the year's start and
    // end, over parents with sub-accounts, leaves, lists and patterns.
    const char* const accounts[] = {"1001",      "1002", "1002-01", "1122", "1122-03",
                                    "1001;1122", "10*",  "1\\",     "9999", "2001"};
    const char* const months[] = {"1", "2", "3", "5", "6", "11", "12", "#y"};
    for (const char* name : {"yjc", "yjm", "ydc", "ydm", "YJC", "YJM", "yjm1", "yjm12", "ydc2",
                             "tjm", "tdm", "tjc", "tdc", "TJM", "tdm1"})
        for (const char* account : accounts)
            for (const char* month : months)
                formulas << QStringLiteral("%1(%2,%3)").arg(name, account, month);
    const char* const ranges[] = {"1", "12", "\"1:3\"", "\"12:1\"", "1;12", "\"1:2\";5", "#q"};
    for (const char* name : {"fj", "fd", "nj", "nd", "FJ", "FD", "NJ", "fj2", "fd13", "nj1"})
        for (const char* account : accounts)
            for (const char* month : ranges)
                formulas << QStringLiteral("%1(%2,%3)").arg(name, account, month);
    // Transfers, the k family and entry types.
    for (const char* month : {"1", "3", "4", "6", "12", "\"1:3\"", "\"5:12\"", "#q"})
        for (const char* pair :
             {"1002,1001", "1001,1002", "1002,1001;6001", "1*,6001", "1001,1122", "1002-01,1001"})
            for (const char* name : {"tl", "tl1", "tl2", "tll", "k", "kd", "k2"})
                formulas << QStringLiteral("%1(%2,%3)").arg(name, pair, month);
    for (const char* month : {"\"1:12\"", "12", "#q"})
        for (const char* name : {"tp", "tpp"})
            for (const char* types : {"\"1\"", "\"4\"", "\"1;4\"", "\"2;4\""})
                formulas << QStringLiteral("%1(%2,%3)").arg(name, types, month);
    // Projects (PM), another year file, and the failures.
    for (const char* text :
         {"yjm(1001\\01,12)", "yjm(1001\\011,12)", "yjm(1001\\,12)", "fd(1001\\0,\"1:12\")",
          "tjm(1001\\0,12)", "tdm(1001\\0,12)", "tdc(1001\\0,12)", "yjm(1001,#q)", "yjm(1001,1;3)",
          "tjm(1001,1;3)", "yjc(1001,\"2:x\")", "yjm(1\\2\\3\\4\\5\\6)", "tl(1002,1001,4)",
          "tl(1002,1001,\"1:12\")", "yjm(1001,12,\"/nowhere/2006.kvd\")"})
        formulas << QString::fromUtf8(text);
    for (const char* name : {"yjm", "yjc", "fj", "fd", "tjm"})
        formulas << QStringLiteral("%1(1001,12,%2)").arg(name, other)
                 << QStringLiteral("%1(1001,1,%2)+%1(1001,1)").arg(name, other);
    formulas << QStringLiteral("tl(1002,1001,11,%1)").arg(other)
             << QStringLiteral("tl(1002,1001,\"1:12\",%1)-tl(1002,1001,\"1:12\")").arg(other);
    return formulas;
}

// Evaluates every formula twice through the calculator in its run and the one without: the
// answers must be alike, and most of them something.
inline void ExpectRunAnswersAsPerCall(CCaculateChild& inRun, CCaculateChild& perCall,
                                      const QStringList& formulas, const char* caller) {
    ASSERT_NE(inRun.GetFetchRun(), nullptr) << caller;
    ASSERT_EQ(perCall.GetFetchRun(), nullptr) << caller;
    int differences = 0;
    int answered = 0;
    for (int round = 0; round < 2; ++round)
        for (const QString& formula : formulas) {
            const QString expected = EvalFetchWith(perCall, formula);
            const QString got = EvalFetchWith(inRun, formula);
            EXPECT_EQ(got, expected) << caller << ": " << formula.toStdString();
            differences += got != expected;
            answered += !expected.startsWith(u' ') && !expected.startsWith(u'e');
        }
    EXPECT_EQ(differences, 0) << caller;
    EXPECT_GT(answered, formulas.size() * 2 / 3) << caller;
}
