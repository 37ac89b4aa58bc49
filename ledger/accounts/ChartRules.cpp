/*
 * Answers the chart's questions by counting and reading rows of two tables, the chart and its
 * entries, whose names come from CZwSubt for the chart passed in. Subtree questions share one
 * condition that matches a code and everything below it. StartAccountEdit draws on the number
 * proposal and the opening-balance rule, and AccountOpensLowerLevel puts the application's hook
 * behind AccountLowerLevel. Nothing is kept between calls, so an answer holds only until the chart
 * or the entries change. UnrelateCopiedAccounts alone writes to the database.
 */
#include "ledger/accounts/ChartRules.h"

#include <algorithm>

#include "core/catalog/CatalogSql.h"
#include "core/catalog/CodeCondition.h"
#include "core/data/LineStatus.h"
#include "core/data/SingleQueries.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

// A kind of account that keeps neither quantities nor foreign amounts.
bool IsPlainKind(const QString& kind) {
    // An empty kind counts as "0", the same reading StartAccountEdit gives it.
    return kind.isEmpty() || kind == u"0";
}

}  // namespace

bool AccountExists(AccountChart chart, const QString& code, Database& database) {
    return QuerySingleLong(database,
                           "Select Count(*) From " + CZwSubt(chart).ChartTable() + " Where KNO=?",
                           {code}) > 0;
}

bool IsLowestLevelAccount(AccountChart chart, const QString& code, Database& database) {
    const SqlCondition subtree = CodeAndDescendants(QStringLiteral("KNO"), code);
    // The count takes in the account itself: with 1001 and 1001-1 in the chart it is 2 for 1001,
    // which is therefore not lowest-level, and 1 for 1001-1.
    return QuerySingleLong(
               database,
               "Select Count(*) From " + CZwSubt(chart).ChartTable() + " Where " + subtree.sql,
               subtree.values) == 1;
}

QString ProposeAccountNumber(AccountChart chart, const QString& levelCode, int maxSegment,
                             Database& database) {
    const QString table = CZwSubt(chart).ChartTable();
    qint32 maximum = 0;
    qint32 count = 0;
    if (levelCode.isEmpty()) {
        // Val compares the codes as numbers; as texts, "9" would rank above "10" and 10 would be
        // offered again.
        maximum = QuerySingleLong(database, "Select Max(Val(KNO)) From " + table + " Where CLAS=1");
        count = QuerySingleLong(database, "Select Count(*) From " + table + " Where CLAS=1");
    } else {
        const QString prefix = levelCode + u'-';
        // The level is the number of segments: under 1001-2 the prefix 1001-2- has two dashes, so
        // the new account is at level 3. The CLAS condition keeps deeper accounts, which match the
        // same prefix, out of both queries.
        const int level = int(prefix.count(u'-')) + 1;
        const QString where = " Where KNO Like ? And CLAS=" + QString::number(level);
        const QStringList below{LikeLiteral(prefix) + u'*'};
        // Mid counts from 1, so the segment starts one place after the prefix: for 1001-12 the
        // prefix has five characters, and reading from the sixth gives 12.
        maximum =
            QuerySingleLong(database,
                            "Select Max(Val(Mid(KNO," + QString::number(SqlCharCount(prefix) + 1) +
                                "))) From " + table + where,
                            below);
        count = QuerySingleLong(database, "Select Count(*) From " + table + where, below);
    }
    // An empty level is told by the count, not by the maximum. The sum is made in 64 bits so that
    // the largest 32-bit maximum cannot overflow. With a highest number of 99 and room for two
    // characters, 100 is too long and 99 is offered.
    const QString proposal = QString::number(count == 0 ? 1 : qint64(maximum) + 1);
    if (proposal.size() > maxSegment) return QString(std::max(maxSegment, 0), u'9');
    return proposal;
}

bool NewAccountTakesOpeningBalance(AccountChart chart, const QString& levelCode,
                                   Database& database) {
    if (levelCode.isEmpty()) return true;
    const SqlCondition below = DescendantsOf(QStringLiteral("KNO"), levelCode);
    if (QuerySingleLong(
            database, "Select Count(*) From " + CZwSubt(chart).ChartTable() + " Where " + below.sql,
            below.values) > 0)
        return true;
    // Here the parent has no sub-accounts, so only rows under its exact code matter.
    return QuerySingleLong(database,
                           "Select Count(*) From " + CZwSubt(chart).EntryTable() +
                               " Where KNO=? And " + OpeningRowSql(),
                           {levelCode}) == 0;
}

LowerLevelAccess AccountLowerLevel(AccountChart chart, const QString& code, Database& database) {
    // Tested before any query: a code of full length has no room for a dash and another segment.
    if (code.size() >= kMaxAccountCodeLength) return LowerLevelAccess::kClosed;
    const QString table = CZwSubt(chart).ChartTable();
    const SqlCondition subtree = CodeAndDescendants(QStringLiteral("KNO"), code);
    const qint32 rows = QuerySingleLong(
        database, "Select Count(*) From " + table + " Where " + subtree.sql, subtree.values);
    // The account is part of the count, so more than one row means that something lies below it.
    if (rows > 1) return LowerLevelAccess::kSubAccounts;
    if (rows == 0) return LowerLevelAccess::kClosed;
    // A lowest-level account takes sub-accounts only when nothing ties it to its own level:
    // asset cards, quantity or foreign-currency accounting, a relation of the voucher generator.
    if (chart == AccountChart::kGeneralLedger &&
        QuerySingleLong(database, QStringLiteral("Select Count(*) From AST Where KNO=?"), {code}) >
            0)
        return LowerLevelAccess::kClosed;
    // Both fields are trimmed in the query so that padding does not spoil the comparisons. They
    // are not read alike: an empty kind is plain, but OP must be exactly "0", and an empty OP
    // closes the account.
    PreparedStatement account(database, "Select Trim(FZ),Trim(OP) From " + table + " Where KNO=?");
    account.BindText(1, code);
    if (!account.Step() || !IsPlainKind(account.GetText(0)) || account.GetText(1) != u"0")
        return LowerLevelAccess::kClosed;
    return LowerLevelAccess::kFirstSubAccount;
}

bool AccountOpensLowerLevel(AccountChart chart, const QString& code, Database& database,
                            const MayAddSubAccount& mayAdd) {
    switch (AccountLowerLevel(chart, code, database)) {
        case LowerLevelAccess::kSubAccounts:
            return true;
        case LowerLevelAccess::kFirstSubAccount:
            // The hook is asked in this case alone; existing sub-accounts never depend on its
            // answer.
            return !mayAdd || mayAdd(code, CZwSubt(chart).ChartTable());
        case LowerLevelAccess::kClosed:
            break;
    }
    return false;
}

AccountEditStart StartAccountEdit(AccountChart chart, const QString& levelCode, const QString& code,
                                  bool isNew, Database& database) {
    AccountEditStart start;
    CZwSubt account(chart);
    account.SetCode(code);
    // A new account keeps this value, so it is never locked, even when the row it starts from is
    // related under category "a".
    QString op = QStringLiteral("0");
    if (isNew) {
        start.code = NewCatalogCodeField(levelCode, QString(), kMaxAccountCodeLength);
        // The field comes first because its maxLength limits the number proposed for it.
        start.code.text = ProposeAccountNumber(chart, levelCode, start.code.maxLength, database);
        if (!code.isEmpty() && account.LoadFirst(database, CQvData::kWhereKey, false) > 0) {
            start.name = account.Name();
            start.kind = account.Text(CZwSubt::kFz);
        }
        start.openingShown = NewAccountTakesOpeningBalance(chart, levelCode, database);
    } else {
        // The subtree load serves to count the rows. The code is then set again and loaded by its
        // exact key, so that name, kind and OP are those of the account itself and not of another
        // row in the subtree.
        const int rows = account.LoadFirst(database, CQvData::kWhereSubtree, true);
        start.hasSubAccounts = rows > 1;
        account.SetCode(code);
        account.LoadFirst(database, CQvData::kWhereKey, false);
        // The deepest length is at least the account's own, whatever the subtree query gives.
        const int deepest = std::max(account.GetMaxCodeLength(database), int(code.size()));
        start.code = StoredCatalogCodeField(levelCode, code, deepest, kMaxAccountCodeLength);
        start.name = account.Name();
        start.kind = account.Text(CZwSubt::kFz);
        op = account.Text(CZwSubt::kOp);
        // An account that is not in the chart gives no rows and shows no opening balance.
        start.openingShown = rows > 0 && !start.hasSubAccounts;
    }
    if (start.kind.isEmpty()) start.kind = QStringLiteral("0");
    start.openingLocked =
        op.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0 || start.hasSubAccounts;
    return start;
}

CZwSubt NewAccountRecord(AccountChart chart, const QString& code, const QString& name) {
    CZwSubt account(chart);
    // ProposeAccountNumber filters by CLAS, so a wrong level would hide the account from the next
    // proposal. 1001-1-2 has two dashes and gets level 3.
    account.m_longValues[CZwSubt::kClas] = int(code.count(u'-')) + 1;
    account.m_longValues[CZwSubt::kDlf] = 0;
    account.m_longValues[CZwSubt::kDlw] = 0;
    account.SetCode(code);
    account.SetName(name);
    // AccountLowerLevel takes exactly this "0" as unrelated; left empty, the new account could not
    // get sub-accounts.
    account.SetText(CZwSubt::kOp, QStringLiteral("0"));
    account.SetText(CZwSubt::kFz, QStringLiteral("0"));
    account.SetText(CZwSubt::kDl, QStringLiteral("0"));
    return account;
}

void UnrelateCopiedAccounts(const QString& code, Database& database) {
    const SqlCondition subtree = CodeAndDescendants(QStringLiteral("KNO"), code);
    // The table is fixed, so a single-entry chart is not touched. Rows whose OP is "0" already are
    // passed over, and their other fields stay as they are.
    PreparedStatement unrelate(
        database, "Update Subt Set OP='0',K0='',K1='',DW='' Where " + subtree.sql + " And OP<>'0'");
    BindAll(unrelate, subtree.values);
    unrelate.Execute();
}

QString AuxiliarySignRefusal(const QString& kind, double amount, double quantity) {
    // The product is negative only for opposite signs: 100 and -2 give -200 and are refused, while
    // a zero on either side passes. Any kind other than empty, "0" or "1" gets the currency
    // message.
    if (amount * quantity >= 0 || IsPlainKind(kind)) return QString();
    return kind == u"1" ? QStringLiteral("数量、金额的符号不匹配！")
                        : QStringLiteral("外币与本位币金额的符号不匹配！");
}
