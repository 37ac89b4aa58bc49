/*
 * Computes the xm formula functions by summing rows of PX in a year data file. CallXmFetchFunction
 * takes the name apart, turns the arguments into a data file and two SQL conditions and hands them
 * to Fetch, which picks one of three ways of summing by the form letters. The data file is
 * selected before the conditions are built and the database is taken from the context. A name that
 * is not a fetch name leaves with 0 before any argument is evaluated.
 */
#include "single/fetch/XmFetch.h"

#include <QStringList>

#include "core/catalog/CodeCondition.h"
#include "core/data/LineStatus.h"
#include "core/data/SingleQueries.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/ReadOnlyQuery.h"
#include "platform/db/Recordset.h"
#include "report/fetch/FetchContext.h"
#include "report/fetch/FetchFunctions.h"
#include "report/fetch/FetchNames.h"
#include "report/fetch/FetchNumber.h"

namespace {

bool IsBlankArgument(const QString& text) {
    return text.trimmed().isEmpty();
}

// The condition selecting one account and its sub-accounts, written in: the Like keeps its index
// range on the entry table.
QString AccountCondition(const QString& code) {
    return CodeAndDescendants(QStringLiteral("KNO"), code).Inline();
}

// `accounts` and `months` arrive as finished SQL conditions and `column` as My or Nu. In the sums,
// iif(Count(*)>0, ...) turns the null sum of an empty selection into 0.
double Fetch(platform::db::Database& database, const QString& form, const QString& column,
             const QString& accounts, const QString& months) {
    // Turnover of one side: f is 1 on a debit row and -1 on a credit row, so filtering on it is
    // enough and the sum needs no change of sign.
    if (form == u"fj" || form == u"fd")
        return QuerySingleDouble(
            database, (QStringLiteral("Select iif(Count(*)>0,Sum(%1),0) From PX Where ") +
                       PostedSql() + QStringLiteral(" And %2 And %3 And f=%4"))
                          .arg(column, accounts, months,
                               form == u"fj" ? QStringLiteral("1") : QStringLiteral("-1")));
    if (form.startsWith(u't')) {
        // A total of one-sided balances needs each account's own balance, so the codes with
        // matching rows are listed first. With balances of 300, -120 and 50, the tj forms give 350
        // and the td forms 120, where one sum over all rows would give 230.
        QStringList codes;
        {
            // The inner block ends the recordset's life before the sums per account start on the
            // same database.
            platform::db::Recordset found(
                database,
                QStringLiteral("SELECT DISTINCT RTRIM(KNO) FROM PX WHERE %3 AND %1 AND %2")
                    .arg(accounts, months, PostedSql()));
            for (; !found.IsEOF(); found.MoveNext()) codes << found.GetText(0);
        }
        const bool debit = form[1] == u'j';
        double total = 0;
        for (const QString& code : codes) {
            const double balance = QuerySingleDouble(
                database,
                QStringLiteral("Select iif(Count(*)>0,SUM(F*%1),0) FROM PX WHERE %4 AND %2 "
                               "AND %3")
                    .arg(column, AccountCondition(code), months, PostedSql()));
            // Balances within 1e-6 of zero count on neither side, which keeps rounding residue of
            // the doubles out of the total.
            if (debit && balance > 1e-6) total += balance;
            if (!debit && balance < -1e-6) total -= balance;
        }
        return total;
    }
    // All texts go in with one arg() call, which replaces in a single pass: a percent sign and
    // digit inside a condition are not taken for a placeholder.
    const double net = QuerySingleDouble(
        database,
        QStringLiteral("Select iif(Count(*)>0,Sum(f*%1),0) From PX Where %4 And %2 And %3")
            .arg(column, accounts, months, PostedSql()));
    // The sum is debit minus credit, and the credit forms turn its sign: debits of 100 and credits
    // of 250 give -150 for nj and 150 for nd.
    return form == u"nd" || form == u"ydc" || form == u"ydm" ? -net : net;
}

}  // namespace

int CallXmFetchFunction(CFetchContext& context, const QString& name, const QString& arguments,
                        QString& result, int& type) {
    if (!name.startsWith(QStringLiteral("xm"))) return 0;
    QString form = name.mid(2);
    // A negative answer means the letters are no fetch name. Zero selects the column Nu, any
    // positive value My.
    const int lowerCase = ParseLedgerFetchName(form);
    if (lowerCase < 0) return 0;
    CCaculate* calculator = &context.Calculator();
    if (!calculator->CheckArgCountRange(arguments, 1, 3)) return -1;

    QString file;
    {
        const QString argument = CCaculate::GetArgument(arguments, 2);
        int fileType = CCaculate::kText;
        const CCaculate::Nested nested = calculator->CreateNested();
        // The file argument is itself a formula, so a nested calculator works it out; a blank one
        // is replaced by #z first.
        if (!calculator->NestedCalculate(
                *nested, IsBlankArgument(argument) ? QStringLiteral("#z") : argument, file,
                fileType))
            return -1;
    }
    if (!context.SelectDataFile(file)) return -1;

    // Turnovers leave the opening rows out; an opening balance takes the months before and the
    // month's opening rows; a closing balance everything up to the month.
    const int mode = form.startsWith(u'f') || form.startsWith(u'n') ? 0
                     : form.endsWith(u'c')                          ? 1
                                                                    : 2;
    QString months = CCaculate::GetArgument(arguments, 1);
    if (IsBlankArgument(months)) months = QStringLiteral("#y");
    // Rewrites `months` in place from the argument into the SQL condition that Fetch uses;
    // BuildCodeCondition does the same with `accounts`.
    if (!context.BuildMonthCondition(months, mode, QStringLiteral("TT"), QStringLiteral("CER")))
        return -1;
    QString accounts = CCaculate::GetArgument(arguments, 0);
    if (!context.BuildCodeCondition(accounts, QStringLiteral("KNO"), QStringLiteral("-")))
        return -1;

    platform::db::Database& database = *context.GetDataDatabase();
    try {
        // Stays alive while Fetch runs, so all its queries fall within this scope, and is gone
        // before the handler reports an error.
        platform::db::ReadOnlyQuery readOnly(database);
        const double value =
            Fetch(database, form, lowerCase ? QStringLiteral("My") : QStringLiteral("Nu"), accounts,
                  months);
        result = FetchNumberText(value);
    } catch (const platform::db::DbException& error) {
        // The engine's words are all there is to say about a refused query.
        context.FailWithMessage(error.Message());
        return -1;
    }
    type = CCaculate::kNumber;
    return 1;
}

// The owner is the key by which UnregisterFetchFunctions later withdraws the whole group.
void RegisterXmFetchFunctions(const void* owner) {
    RegisterFetchFunctions(owner,
                           {u"xmfj", u"xmfd", u"xmnj", u"xmnd", u"xmyjc", u"xmyjm", u"xmydc",
                            u"xmydm", u"xmtjc", u"xmtjm", u"xmtdc", u"xmtdm"},
                           CallXmFetchFunction);
}
