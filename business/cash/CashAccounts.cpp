/*
 * Reads and changes the cash accounts in MoneyDir and keeps the settlement lines in MoneySheet
 * consistent with them. Insert and update write first and then count the rows of the code inside
 * the transaction; a count other than 1 leaves without a commit. Deletion checks for use
 * beforehand instead.
 */
#include "business/cash/CashAccounts.h"

#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::QuoteText;

namespace {

qint32 CountOfCode(Database& database, const QString& code) {
    return QuerySingleLong(
        database,
        QStringLiteral("Select Count(*) From MoneyDir Where KNO='%1'").arg(QuoteText(code)));
}

}  // namespace

int LoadCashAccounts(ThreeTextRecordArray& records, Database& database) {
    QV_Dbset rows(0, 0, 3, database);
    // The selected columns are expressions without names, which the Access engine calls Expr1000,
    // Expr1001 and so on in their order. Reordering the select changes what each name stands for.
    rows.m_textNames[0] = QStringLiteral("Expr1000");
    rows.m_textNames[1] = QStringLiteral("Expr1001");
    rows.m_textNames[2] = QStringLiteral("Expr1002");
    int count = 0;
    rows.Open(
        QStringLiteral("Select Trim(KNO),RTrim(NA),Trim(MNO) From MoneyDir Order By KNo,MNo"));
    for (; !rows.IsEOF(); rows.MoveNext(), ++count)
        records.append({rows.m_textValues[0], rows.m_textValues[1], rows.m_textValues[2]});
    return count;
}

// A result of 0 can also mean that nothing matched or the list is empty, so callers must test for
// an empty list before using it as a row.
int FindCashAccount(const QString& code, const ThreeTextRecordArray& records) {
    for (int i = 0; i < records.size(); ++i)
        if (records[i].m_code == code) return i;
    return 0;
}

QString NextCashAccountCode(Database& database) {
    if (QuerySingleLong(database, QStringLiteral("Select Count(*) From MoneyDir")) == 0)
        return QStringLiteral("1");
    // Val compares as numbers, so 10 ranks above 9. The result is not padded: a highest code of
    // 0012 gives "13". Once 9999 is reached the same code is offered again, and inserting it is
    // refused as a duplicate.
    const qint32 highest =
        QuerySingleLong(database, QStringLiteral("Select Max(Val(KNO)) From MoneyDir"));
    return highest < 9999 ? QString::number(highest + 1) : QStringLiteral("9999");
}

bool InsertCashAccount(const QString& code, const QString& name, const QString& third,
                       Database& database) {
    platform::db::Transaction transaction(database);
    database.Execute(QStringLiteral("Insert Into MoneyDir(KNo,Na,MNo) Values('%1','%2','%3')")
                         .arg(QuoteText(code), QuoteText(name), QuoteText(third)),
                     1);
    // A code that existed before now counts 2; returning without the commit drops the new row.
    if (CountOfCode(database, code) != 1) return false;
    transaction.Commit();
    return true;
}

bool UpdateCashAccount(const QString& oldCode, const QString& code, const QString& name,
                       const QString& third, Database& database) {
    platform::db::Transaction transaction(database);
    database.Execute(
        QStringLiteral("Update MoneyDir Set KNo='%1',Na='%2',MNo='%3' Where KNo='%4'")
            .arg(QuoteText(code), QuoteText(name), QuoteText(third), QuoteText(oldCode)),
        1);
    // Only a changed code can collide. Changing 0003 to 0005 while 0005 exists counts 2, and
    // neither the account nor its settlement lines are changed.
    if (code != oldCode) {
        database.Execute(QStringLiteral("Update MoneySheet Set KNo='%1' Where KNo='%2'")
                             .arg(QuoteText(code), QuoteText(oldCode)),
                         1);
        if (CountOfCode(database, code) != 1) return false;
    }
    transaction.Commit();
    return true;
}

// Gives true as well when no account has the code, since the rows deleted are not counted.
bool DeleteCashAccount(const QString& code, Database& database) {
    if (QuerySingleLong(
            database,
            QStringLiteral("Select Count(*) From MoneySheet Where KNO='%1'").arg(QuoteText(code))) >
        0)
        return false;
    database.Execute(QStringLiteral("Delete From MoneyDir Where KNO='%1'").arg(QuoteText(code)));
    return true;
}
