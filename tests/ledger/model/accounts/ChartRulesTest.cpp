// The chart's rules the account dialogs and the entry windows ask, over both charts of a year data
// file made without an application: the number a new account is offered, its opening balance,
// the lower level of an account, and the accounts and signs of voucher lines.

#include <gtest/gtest.h>

#include "ledger/accounts/ChartRules.h"
#include "ledger/vouchers/VoucherSave.h"
#include "tests/ledger/model/support/LedgerYearFile.h"
#include "tests/ledger/support/TableText.h"

namespace {

constexpr AccountChart kLedger = AccountChart::kGeneralLedger;
constexpr AccountChart kSingle = AccountChart::kSingleEntry;

class ChartRulesTest : public LedgerYearFile {
protected:
    void SetUp() override {
        LedgerYearFile::SetUp();
        Db().Execute(QStringLiteral("Delete From SUBT"));
        // The single-entry ledger's chart and entries, as far as the rules read them.
        Db().Execute(
            QStringLiteral("CREATE TABLE XM(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),"
                           "FZ CHAR(1),FZN CHAR(10))"));
        Db().Execute(
            QStringLiteral("CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,KNO CHAR(25),"
                           "F LONG,MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2))"));
    }
    // An account of the chart ("SUBT" or "XM") with its kind FZ and its generator relation OP.
    void Account(const QString& code, const char* kind = "0", const char* relation = "0",
                 const QString& chart = QStringLiteral("SUBT")) {
        Db().Execute(QStringLiteral("Insert Into %1(KNO,NA,CLAS,OP,FZ) Values('%2','名',%3,'%4',"
                                    "'%5')")
                         .arg(chart, code)
                         .arg(code.count(u'-') + 1)
                         .arg(QLatin1String(relation), QLatin1String(kind)));
    }
    // An entry row of the account; `number` NULL writes no voucher number at all.
    void Entry(const QString& code, const char* number, const QString& table = "P0") {
        Db().Execute(QStringLiteral("Insert Into %1(T,CER,RN,KNO,F,MY,NU,MK,TT) "
                                    "Values('20070101',%2,0,'%3',1,10,0,'4','01')")
                         .arg(table, QLatin1String(number), code));
    }
};

TEST_F(ChartRulesTest, ANewAccountIsOfferedTheNumberAfterTheHighestOfItsLevel) {
    for (const char* code : {"1001", "1002", "2001", "1001-1", "1001-3", "1001-3-7", "2001-99"})
        Account(QString::fromLatin1(code));
    Account(QStringLiteral("101"), "0", "0", QStringLiteral("XM"));
    const struct {
        AccountChart ledger;
        const char* level;
        int maxSegment;
        const char* proposed;
    } cases[] = {
        {kLedger, "", 25, "2002"},    {kLedger, "1001", 20, "4"},  {kLedger, "1001-3", 18, "8"},
        {kLedger, "1001-1", 18, "1"}, {kLedger, "2001", 3, "100"}, {kLedger, "2001", 2, "99"},
        {kSingle, "", 25, "102"},     {kSingle, "101", 21, "1"},   {kLedger, "9", 23, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposeAccountNumber(c.ledger, QString::fromLatin1(c.level), c.maxSegment, Db()),
                  QString::fromLatin1(c.proposed))
            << int(c.ledger) << " " << c.level;
}

TEST_F(ChartRulesTest, AFirstSubAccountTakesNoOpeningBalanceWhereItsParentKeepsOne) {
    for (const char* code : {"1001", "1001-1", "1002", "1003", "1004", "1005"})
        Account(QString::fromLatin1(code));
    Account(QStringLiteral("101"), "0", "0", QStringLiteral("XM"));
    Entry("1001", "''");  // a parent with sub-accounts keeps nothing of its own
    Entry("1002", "''");  // the opening row, however its blank number was written
    Entry("1003", "'    '");
    Entry("1004", "Null");
    Entry("1005", "'0001'");  // a voucher line is no opening row
    Entry("101", "''", QStringLiteral("PX"));
    const struct {
        AccountChart ledger;
        const char* level;
        bool offered;
    } cases[] = {
        {kLedger, "", true},      {kLedger, "1001", true},  {kLedger, "1002", false},
        {kLedger, "1003", false}, {kLedger, "1004", false}, {kLedger, "1005", true},
        {kSingle, "101", false},  {kSingle, "1005", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewAccountTakesOpeningBalance(c.ledger, QString::fromLatin1(c.level), Db()),
                  c.offered)
            << int(c.ledger) << " " << c.level;
}

TEST_F(ChartRulesTest, OnlyAnAccountNothingTiesToItsLevelTakesItsFirstSubAccount) {
    const QString longest(kMaxAccountCodeLength, u'1');
    Account(QStringLiteral("1001"));
    Account(QStringLiteral("1001-1"));
    Account(QStringLiteral("1002"));
    Account(QStringLiteral("1003"), "1");
    Account(QStringLiteral("1004"), "2");
    Account(QStringLiteral("1005"), "0", "a");
    Account(QStringLiteral("1006"), "");
    Account(QStringLiteral("1601"));
    Account(longest);
    Account(QStringLiteral("1601"), "0", "0", QStringLiteral("XM"));
    Db().Execute(QStringLiteral("Insert Into AST(KNO) Values('1601')"));
    using enum LowerLevelAccess;
    const struct {
        AccountChart ledger;
        QString code;
        LowerLevelAccess access;
    } cases[] = {
        {kLedger, "1001", kSubAccounts},     {kLedger, "1002", kFirstSubAccount},
        {kLedger, "1006", kFirstSubAccount},  // no kind is a plain account
        {kLedger, "1003", kClosed},           // quantities
        {kLedger, "1004", kClosed},           // foreign currency
        {kLedger, "1005", kClosed},           // related to the generator
        {kLedger, "1601", kClosed},           // fixed-asset cards
        {kSingle, "1601", kFirstSubAccount},  // the cards are the general ledger's
        {kLedger, "9999", kClosed},          {kLedger, longest, kClosed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccountLowerLevel(c.ledger, c.code, Db()), c.access)
            << int(c.ledger) << " " << c.code.toStdString();
    EXPECT_TRUE(AccountExists(kLedger, QStringLiteral("1001"), Db()));
    EXPECT_FALSE(AccountExists(kSingle, QStringLiteral("1001"), Db()));
    EXPECT_FALSE(IsLowestLevelAccount(kLedger, QStringLiteral("1001"), Db()));
    EXPECT_TRUE(IsLowestLevelAccount(kLedger, QStringLiteral("1001-1"), Db()));
    EXPECT_FALSE(IsLowestLevelAccount(kLedger, QStringLiteral("9999"), Db()));
}

TEST_F(ChartRulesTest, TheApplicationHasTheLastWordOnAFirstSubAccountOnly) {
    Account(QStringLiteral("1001"));
    Account(QStringLiteral("1001-1"));
    Account(QStringLiteral("1002"));
    Account(QStringLiteral("1003"), "1");
    Account(QStringLiteral("101"), "0", "0", QStringLiteral("XM"));
    const struct {
        AccountChart ledger;
        const char* code;
        bool answer;  // the application's
        bool opens;
        const char* asked;  // what the application was asked, empty when it was not
    } cases[] = {
        {kLedger, "1001", false, true, ""},          // sub-accounts are there already
        {kLedger, "1002", true, true, "1002|Subt"},  // a free lowest-level account
        {kLedger, "1002", false, false, "1002|Subt"},
        {kLedger, "1003", true, false, ""},  // closed by the chart
        {kSingle, "101", false, false, "101|XM"},
        {kSingle, "101", true, true, "101|XM"},
        {kLedger, "9999", true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.ledger)) + " " + c.code);
        QStringList asked;
        const MayAddSubAccount hook = [&](const QString& code, const QString& table) {
            asked << code + u'|' + table;
            return c.answer;
        };
        EXPECT_EQ(AccountOpensLowerLevel(c.ledger, QString::fromLatin1(c.code), Db(), hook),
                  c.opens);
        EXPECT_EQ(asked.join(u';'), QString::fromLatin1(c.asked));
    }
    // Without an application to ask a free account opens.
    EXPECT_TRUE(AccountOpensLowerLevel(kLedger, QStringLiteral("1002"), Db(), {}));
}

TEST_F(ChartRulesTest, TheAccountEditorStartsFromTheChart) {
    Account(QStringLiteral("1001"));
    Account(QStringLiteral("1001-1"));
    Account(QStringLiteral("1001-1-22"));  // the deepest code: 9 characters
    Account(QStringLiteral("1002"), "1", "A");
    Account(QStringLiteral("1003"), "", "0");
    Entry("1003", "''");
    const struct {
        const char* level;
        const char* code;
        bool isNew;
        const char* prefix;
        const char* text;
        int maxLength;
        const char* name;
        const char* kind;
        bool hasSubAccounts;
        bool shown;
        bool locked;
    } cases[] = {
        {"", "", true, "", "1004", 25, "", "0", false, true, false},
        // A new account is started from the selected one; its relation does not lock it.
        {"1002", "1002", true, "1002-", "1", 20, "名", "1", false, true, false},
        // The first sub-account of an account with an opening row takes that row over.
        {"1003", "1003", true, "1003-", "1", 20, "名", "0", false, false, false},
        {"1001-1", "", true, "1001-1-", "23", 18, "", "0", false, true, false},
        // A stored account may grow as far as its deepest descendant allows.
        {"", "1001", false, "", "1001", 4 + 25 - 9, "名", "0", true, false, true},
        {"1001", "1001-1", false, "1001-", "1", 1 + 25 - 9, "名", "0", true, false, true},
        {"1001-1", "1001-1-22", false, "1001-1-", "22", 18, "名", "0", false, true, false},
        {"", "1002", false, "", "1002", 25, "名", "1", false, true, true},  // OP "a"
        {"", "1003", false, "", "1003", 25, "名", "0", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.code);
        const AccountEditStart start = StartAccountEdit(kLedger, QString::fromLatin1(c.level),
                                                        QString::fromLatin1(c.code), c.isNew, Db());
        EXPECT_EQ(start.code.prefix, QString::fromLatin1(c.prefix));
        EXPECT_EQ(start.code.text, QString::fromLatin1(c.text));
        EXPECT_EQ(start.code.maxLength, c.maxLength);
        EXPECT_EQ(start.name, QString::fromUtf8(c.name));
        EXPECT_EQ(start.kind, QString::fromLatin1(c.kind));
        EXPECT_EQ(start.hasSubAccounts, c.hasSubAccounts);
        EXPECT_EQ(start.openingShown, c.shown);
        EXPECT_EQ(start.openingLocked, c.locked);
    }
}

TEST_F(ChartRulesTest, ANewAccountIsAPlainAccountAtTheLevelOfItsSegments) {
    Account(QStringLiteral("1001"));
    Account(QStringLiteral("1001-2"));
    CZwSubt account = NewAccountRecord(kLedger, QStringLiteral("1001-2-3"), QStringLiteral("现金"));
    EXPECT_EQ(account.Level(), 3);
    ASSERT_TRUE(account.Insert(Db(), false));
    EXPECT_EQ(TableText(Db(), "Select KNO,NA,CLAS,DLF,DLW,OP,FZ,DL From SUBT Where KNO='1001-2-3'"),
              "1001-2-3|现金|3|0|0|0|0|0");
}

TEST_F(ChartRulesTest, APastedCopyLosesItsRelationsToTheGeneratorsCodes) {
    for (const char* code : {"1001", "1001-1", "1001-1-1", "1002", "1001A"})
        Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,OP,FZ,K0,K1,DW) "
                                    "Values('%1','名',1,'a','0','x','y','z')")
                         .arg(QLatin1String(code)));
    UnrelateCopiedAccounts(QStringLiteral("1001-1"), Db());
    EXPECT_EQ(TableText(Db(), "Select KNO,OP,K0,K1,DW From SUBT Order By KNO"),
              "1001|a|x|y|z;1001-1|0|||;1001-1-1|0|||;1001A|a|x|y|z;1002|a|x|y|z");
}

TEST_F(ChartRulesTest, AVoucherLineNeedsALowestLevelAccountAndAgreeingSigns) {
    Account(QStringLiteral("1001"));
    Account(QStringLiteral("1001-1"));
    Account(QStringLiteral("1201"), "1");
    Account(QStringLiteral("1002"), "2");
    const QString quantity = QStringLiteral("数量、金额的符号不匹配！");
    const QString foreign = QStringLiteral("外币与本位币金额的符号不匹配！");
    const struct {
        const char* account;
        double amount, extra;
        QString refusal;
    } cases[] = {
        {"1001-1", 100, -2, ""},  // a plain account compares no signs
        {"1001", 100, 0, "会计科目非最低级"},
        {"", 100, 0, "会计科目不存在"},
        {"1009", 100, 0, "会计科目不存在"},
        {"1201", 100, 2, ""},
        {"1201", -100, -2, ""},
        {"1201", 100, -2, quantity},
        {"1201", 0, -2, ""},
        {"1002", -100, 15, foreign},
    };
    for (const auto& c : cases) {
        VoucherLineRecord line;
        line.KNO = QString::fromLatin1(c.account);
        line.F = 1;
        line.MY = c.amount;
        line.NU = c.extra;
        EXPECT_EQ(VoucherLineAccountRefusal(line, Db()), c.refusal)
            << c.account << " " << c.amount << " " << c.extra;
    }
    // The single-entry ledger's rows say the same of their kinds.
    EXPECT_EQ(AuxiliarySignRefusal(QStringLiteral("1"), 5, -1), quantity);
    EXPECT_EQ(AuxiliarySignRefusal(QStringLiteral("2"), -5, 1), foreign);
    EXPECT_EQ(AuxiliarySignRefusal(QStringLiteral("0"), -5, 1), QString());
}

}  // namespace
