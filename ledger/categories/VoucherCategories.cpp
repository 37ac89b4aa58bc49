/*
 * Stores, renames, deletes and looks up the voucher categories, and keeps the voucher numbers that
 * begin with a category's code in step with it. Each change runs in an immediate transaction,
 * which holds the write lock from its start, so the checks and the writes see the same rows. A
 * refusal simply returns before the commit, and the transaction then takes back what was written.
 * The two length functions tell the edit side what code length the year allows.
 */
#include "ledger/categories/VoucherCategories.h"

#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

qint32 SingleLong(Database& database, const QString& sql, const QStringList& values = {}) {
    PreparedStatement query(database, sql);
    for (int i = 0; i < values.size(); ++i) query.BindText(i + 1, values[i]);
    return query.Step() ? query.GetLong(0) : 0;
}

// Only the stored code is trimmed, so the code passed in must come without blanks around it.
qint32 CategoryRows(const QString& code, Database& database) {
    return SingleLong(database, QStringLiteral("Select Count(*) From CerCls Where Trim(CNO)=?"),
                      {code});
}

qint32 VoucherCount(Database& database) {
    return SingleLong(database, QStringLiteral("Select Count(*) From CerDir"));
}

qint32 CategoryCount(Database& database) {
    return SingleLong(database, QStringLiteral("Select Count(*) From CerCls"));
}

// Vouchers whose number begins with the code, case-sensitive, with an optional further condition.
qint32 VouchersOfCategory(const QString& code, Database& database, const QString& more = {}) {
    return SingleLong(database,
                      QStringLiteral("Select Count(*) From CerDir Where "
                                     "strcomp(Left(CER,%1),?,0)=0")
                              .arg(code.size()) +
                          more,
                      {code});
}

}  // namespace

int InsertVoucherCategory(const CodeNameRecord& category, Database& database) {
    platform::db::ImmediateTransaction transaction(database);
    PreparedStatement insert(database, QStringLiteral("Insert Into CerCls(CNO,NA) Values(?,?)"));
    insert.BindText(1, category.code);
    insert.BindText(2, category.name);
    insert.Execute();
    // The row is inserted first and the checks follow: a code that existed already now counts 2,
    // and leaving without the commit removes the new row again.
    if (CategoryRows(category.code, database) > 1 || VoucherCount(database) > 0) return 0;
    transaction.Commit();
    return 1;
}

int ModifyVoucherCategory(const QString& oldCode, const CodeNameRecord& category,
                          Database& database) {
    const bool renumber = oldCode != category.code;
    // Checked under the write lock: a voucher another program generates meanwhile is either
    // seen here or saved after the renumbering.
    platform::db::ImmediateTransaction transaction(database);
    // The generator's source documents name its vouchers by number and nobody would tell them.
    if (renumber && VouchersOfCategory(oldCode, database,
                                       QStringLiteral(" And LY Is Not Null And Trim(LY)<>'' "
                                                      "And LY<>'0'")) > 0)
        return kCategoryGenerated;
    PreparedStatement update(database,
                             QStringLiteral("Update CerCls Set CNO=?,NA=? Where Trim(CNO)=?"));
    update.BindText(1, category.code);
    update.BindText(2, category.name);
    update.BindText(3, oldCode);
    update.Execute();
    // Checked before any voucher is touched; renumbering into a code already in use would mix the
    // vouchers of two categories beyond separating.
    if (CategoryRows(category.code, database) > 1) return kCategoryRefused;
    if (renumber) {
        // The first b characters are replaced and the rest is kept: from "A" to "C", b is 1 and
        // "A0001" becomes "C" + "0001". Headers and lines are both moved before the commit, so
        // they still find each other by number.
        const int b = int(oldCode.size());
        for (const char* table : {"CerDir", "P0"}) {
            PreparedStatement move(
                database, QStringLiteral("Update %1 Set CER=?+Right(CER,Len(CER)-%2) Where "
                                         "strcomp(Left(Trim(CER),%2),?,0)=0")
                              .arg(QLatin1String(table))
                              .arg(b));
            move.BindText(1, category.code);
            move.BindText(2, oldCode);
            move.Execute();
        }
    }
    transaction.Commit();
    return kCategoryChanged;
}

QString GetVoucherCategoryName(const QString& code, Database& database) {
    PreparedStatement query(database,
                            QStringLiteral("Select RTrim(NA) From CerCls Where Trim(CNO)=?"));
    query.BindText(1, code);
    return query.Step() ? query.GetText(0) : QString();
}

// A result of 0 may be the first record or no match at all. That suits choosing a row to select,
// but not testing whether a code exists.
int FindVoucherCategoryIndex(const QString& code, const CCodeNameArray& categories) {
    for (int i = 0; i < categories.GetSize(); ++i)
        if (categories.ElementAt(i).code == code) return i;
    return 0;
}

int VoucherCategoryLetterLength(bool adding, Database& database) {
    const qint32 a = VoucherCount(database);
    const qint32 b = CategoryCount(database);
    if (a > 0 || b > 1 || (b == 1 && adding))
        return SingleLong(database, QStringLiteral("Select Max(Len(Trim(CNO))) From CerCls"));
    return 2;
}

bool VoucherCategoryLengthBinds(bool adding, Database& database) {
    // Differs from the condition in VoucherCategoryLetterLength in one case: when adding to a year
    // with vouchers but no category, there is no code whose length could bind.
    const qint32 b = CategoryCount(database);
    return b > 1 || (b == 1 && adding) || (!adding && VoucherCount(database) > 0);
}

bool DeleteVoucherCategory(const QString& code, Database& database) {
    platform::db::ImmediateTransaction transaction(database);
    // Counted under the same lock as the delete, so no voucher can be saved under the code in
    // between. A code that no category has also ends in true.
    if (VouchersOfCategory(code, database) > 0) return false;
    PreparedStatement remove(database, QStringLiteral("Delete From CerCls Where Trim(CNO)=?"));
    remove.BindText(1, code);
    remove.Execute();
    transaction.Commit();
    return true;
}
