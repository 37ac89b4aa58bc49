/*
 * Reads, sums and replaces opening balances directly in the entry table, finding the rows by one
 * shared condition on the voucher number. A row holds its side in F and the figures apart from it,
 * so a signed balance is F times the figure. Write takes its figures from its arguments, not from
 * the record's members, and deletes before it inserts, so an account ends with one opening row or
 * none. The date it stores is the start of business month 1, which RedateOpeningRows has to follow
 * when that date moves.
 */
#include "ledger/accounts/OpeningBalance.h"

#include <cmath>

#include "core/catalog/CodeCondition.h"
#include "core/catalog/QvDataArray.h"
#include "core/data/LineStatus.h"
#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "core/text/NumberFormat.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::QuoteText;

namespace {

// An opening row: its voucher number is blank, however it was written.
const QString kOpeningRow = OpeningRowSql();

// 1001-1-2 gives 1001-1; a top-level code gives an empty text.
QString ParentOf(const QString& code) {
    const int dash = code.lastIndexOf(QLatin1Char('-'));
    return dash < 0 ? QString() : code.left(dash);
}

QString OpeningMemo(bool carriedForward) {
    return carriedForward ? QStringLiteral("上 年 结 转") : QStringLiteral("期 初 余 额");
}

}  // namespace

QString OpeningBalanceRecord::EntryTable() const {
    return m_nLedgerFlag ? QStringLiteral("P0") : QStringLiteral("PX");
}

int OpeningBalanceRecord::Read(const QString& code, Database& database) {
    QV_Dbset rows(1, 2, 0, database);
    rows.m_longNames[0] = QStringLiteral("F");
    rows.m_doubleNames[0] = QStringLiteral("MY");
    rows.m_doubleNames[1] = QStringLiteral("NU");
    rows.Open("Select F,MY,NU From " + EntryTable() + " Where KNO='" + QuoteText(code) + "' And " +
              kOpeningRow);
    if (rows.IsEOF()) {
        Clear();
        return 0;
    }
    // The figures come as stored, without the side: a caller that needs a signed balance
    // multiplies them by the returned direction. Only the first row found is read.
    m_dAmount = rows.m_doubleValues[0];
    m_dQuantity = rows.m_doubleValues[1];
    return rows.m_longValues[0];
}

void OpeningBalanceRecord::SumSubtrees(const QString& levelCode, const CQvDataArray& accounts,
                                       COpeningBalanceArray& sums, Database& database) const {
    // The sums run parallel to the accounts: record i belongs to account i, and one without
    // opening rows stays at zero.
    sums.clear();
    for (int i = 0; i < accounts.GetSize(); ++i) sums.append(OpeningBalanceRecord(m_nLedgerFlag));
    // Multiplying by F lets the sides offset each other: 500 debit on 1001-1 and 200 credit on
    // 1001-2 give 300 for 1001.
    QString sql = "Select KNO,F*MY,F*NU From " + EntryTable() + " Where ";
    if (!levelCode.isEmpty()) {
        // Written in: the Like keeps its index range on the entry table.
        sql += CodeAndDescendants(QStringLiteral("KNO"), levelCode).Inline() + " And ";
    }
    sql += kOpeningRow + " Order By KNO";
    QV_Dbset rows(0, 2, 1, database);
    // The two products have no alias and are read under these names, so check them whenever the
    // select list changes.
    rows.m_doubleNames[0] = QStringLiteral("Expr1001");
    rows.m_doubleNames[1] = QStringLiteral("Expr1002");
    rows.m_textNames[0] = QStringLiteral("KNO");
    for (rows.Open(sql); !rows.IsEOF(); rows.MoveNext()) {
        const QString code = rows.m_textValues[0].trimmed();
        for (int i = 0; i < accounts.GetSize(); ++i) {
            const QString account = accounts[i].m_textValues.GetAt(CZwSubt::kKno);
            // The dash keeps 10012 from being counted under 1001.
            if (code != account && !code.startsWith(account + QLatin1Char('-'))) continue;
            sums[i].m_dAmount += rows.m_doubleValues[0];
            sums[i].m_dQuantity += rows.m_doubleValues[1];
            const QString kind = accounts[i].m_textValues.GetAt(CZwSubt::kFz);
            if (kind == QLatin1String("0")) sums[i].m_dQuantity = 0;
            // The accounts are of one level and do not contain each other, so a row belongs to one
            // of them at most.
            break;
        }
    }
}

bool OpeningBalanceRecord::Write(const QString& code, int direction, double quantity, double amount,
                                 const Session& session, bool carriedForward) const {
    Database& database = session.database;
    // Without the start of business month 1 there is no date for the row: the old balance stays.
    const QString date = QuerySingleText(
        database, QStringLiteral("Select RTrim(CsVal) From SysCsTab Where CS=4 And CSN=1"));
    // Returning before the transaction opens is what leaves the old row untouched.
    if (date.size() != 8) return false;
    // Any other value becomes debit, including the 0 that Read returns for a missing row.
    if (direction != -1) direction = 1;
    // The side is the direction: a negative amount is the other side's positive one.
    if (amount < 0) {
        // All three change sign together, so the signed balance stays the same: direction 1 with
        // -250 and -5 becomes direction -1 with 250 and 5.
        amount = -amount;
        quantity = -quantity;
        direction = -direction;
    }
    // Rounding comes before the zero test, so an amount of 0.004 without a quantity leaves no row.
    amount = RoundTo(amount, 2);
    quantity = RoundTo(quantity, 4);

    platform::db::Transaction transaction(database);
    const QString remove = "Delete From " + EntryTable() + " Where KNO='%1' And " + kOpeningRow;
    database.Execute(remove.arg(QuoteText(code)), Database::FailOnError);
    const QString parent = ParentOf(code);
    // SumSubtrees adds the parent's own row to those below it, so a leftover row there would be
    // counted on top of this one. It goes even when the new balance is zero.
    if (!parent.isEmpty()) database.Execute(remove.arg(QuoteText(parent)), Database::FailOnError);
    // Absolute values are added because the quantity may still be negative here: 5 and -5 would
    // otherwise cancel out and the row would be lost.
    if (std::fabs(amount) + std::fabs(quantity) > 0.0001) {
        // The blank voucher number is what makes this an opening row, which the next Read or Write
        // finds again. The bind numbers follow the question marks, not the columns, since several
        // values are written in.
        platform::db::PreparedStatement insert(
            database, "Insert Into " + EntryTable() +
                          "(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                          "Values(?,'    ',0,?,?,?,?,?,'4','01',?,'0','0')");
        insert.BindText(1, date);
        insert.BindText(2, OpeningMemo(carriedForward));
        insert.BindText(3, code);
        insert.BindLong(4, direction);
        insert.BindDouble(5, amount);
        insert.BindDouble(6, quantity);
        insert.BindText(7, session.operatorNo);
        insert.Execute();
    }
    transaction.Commit();
    return true;
}

void RedateOpeningRows(const QString& date, Database& database) {
    platform::db::Transaction transaction(database);
    // The single-entry ledger's rows in PX keep their date. The new date is stored as given,
    // without the length check that Write makes.
    for (const char* table : {"P0", "PM"}) {
        platform::db::PreparedStatement update(database,
                                               QStringLiteral("Update %1 Set T=? Where %2")
                                                   .arg(QLatin1String(table), OpeningRowSql()));
        update.BindText(1, date);
        update.Execute();
    }
    transaction.Commit();
}
