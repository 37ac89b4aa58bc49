// Finding and opening a data set's business data file, the kind in use, and the relation rows
// that tie the data set's codes to ledger accounts.

#include <QFileInfo>

#include "business/generator/DataFileSearch.h"
#include "business/generator/VoucherGenerator.h"
#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "core/data/TableCopy.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::QuoteText;

namespace {

// A relation row holds the ledger account at position 0 and the codes at positions 1 to 5.
constexpr int kCodeColumns = 5;

// The six texts of a relation row, trimmed, missing ones empty.
CRelationRow Normalized(const CRelationRow& row) {
    CRelationRow texts;
    // The bound is inclusive, which gives six texts, and value() yields an empty text past the end
    // of a short row. Callers can therefore index 0 to 5 freely.
    for (int i = 0; i <= kCodeColumns; ++i) texts << row.value(i).trimmed();
    return texts;
}

// "FNO1=? And ... And FNO5=?" bound from the row's codes, starting at parameter `first`.
const QString kCodesCondition =
    QStringLiteral("FNO1=? And FNO2=? And FNO3=? And FNO4=? And FNO5=?");

// Takes five consecutive parameters: with `first` 4 the codes go to 4 through 8. The account at
// position 0 is left to the caller.
void BindCodes(platform::db::PreparedStatement& statement, int first, const CRelationRow& row) {
    for (int i = 1; i <= kCodeColumns; ++i) statement.BindText(first + i - 1, row.value(i));
}

// The account is not part of the condition, so two rows with the same codes count as duplicates
// even when they name different accounts.
qint32 CountSameCodes(Database& db, int fn, int rn, const CRelationRow& row) {
    platform::db::PreparedStatement count(
        db, "Select Count(*) From PzMakerKno Where Fn=? And Rn=? And " + kCodesCondition);
    count.BindLong(1, fn);
    count.BindLong(2, rn);
    BindCodes(count, 3, row);
    return count.Step() ? count.GetLong(0) : 0;
}

}  // namespace

// Resolves the data set's mask to the file of the ledger year and opens it; 1 on success. Without
// `database` the file is opened only as a test and closed on return. The definition's `file` is
// replaced by the full path found, and is emptied when the search or the opening fails, so later
// calls return 0 until it is set again.
int CVoucherGenerator::OpenDataSet(int index, std::unique_ptr<Database>* database) {
    std::unique_ptr<Database> temporary;
    std::unique_ptr<Database>& target = database ? *database : temporary;
    target.reset();
    // Cleared here, so that any text present after a failure comes from this attempt; CheckInUse
    // depends on that.
    m_refusals.clear();
    if (index < 0 || index >= m_dataSets.size() || !m_yearDatabase) return 0;
    DataSetInfo& dataSet = m_dataSets[index];
    // A relative mask is taken against the folder of the ledger's year file.
    const QString folder = QFileInfo(m_yearDatabase->Name()).absolutePath();
    const QString path = dataSet.file.isEmpty()
                             ? QString()
                             : FindFileWithTitle(dataSet.file, folder, QString::number(m_year));
    dataSet.file = path;
    if (path.isEmpty()) return 0;
    try {
        target = Database::Open(path);
        // A file without its key table is no file of the data set; one that lacks another of its
        // tables or columns is, but would fail list by list and in the middle of a save.
        if (!FindTableDef(*target, dataSet.keyTable) || !HasLayout(dataSet, *target)) {
            // The caller's pointer is emptied as well, so it never receives a file that was
            // refused.
            target.reset();
            dataSet.file.clear();
            return 0;
        }
    } catch (const platform::db::DbException&) {
        target.reset();
        dataSet.file.clear();
        return 0;
    }
    return 1;
}

// A data set that brings no layout check is accepted as it is. Otherwise the missing tables and
// columns go into the refusal under the file's name.
bool CVoucherGenerator::HasLayout(const DataSetInfo& definition, Database& file) {
    const QStringList missing =
        definition.missingOfFile ? definition.missingOfFile(file) : QStringList();
    if (missing.isEmpty()) return true;
    Refuse(QStringLiteral("关联数据文件“%1”中").arg(file.Name()) + missing.join(u'\n'));
    return false;
}

// The choice is kept in the ledger's own parameters, not in the data file. Gives -1 when no year
// file is open or no choice is stored.
int CVoucherGenerator::GetKindInUse() {
    if (!m_yearDatabase) return -1;
    return QuerySingleLong(*m_yearDatabase,
                           QStringLiteral("Select iif(Count(*)>0,val(max(CsVal)),-1) From SysCsTab "
                                          "Where Cs=9131 And CsN=1"));
}

// Reads the chosen kind and opens its data set into `database`; 1 when both succeed. m_currentKind
// is updated on the way and keeps the kind even if the file then fails to open.
int CVoucherGenerator::CheckInUse(std::unique_ptr<Database>& database) {
    m_refusals.clear();
    m_currentKind = GetKindInUse();
    // A stored kind this program does not know counts as none chosen.
    if (m_currentKind < 0 || m_currentKind >= m_kinds.size()) {
        m_currentKind = -1;
        return Refuse(QStringLiteral("未选择在使用凭证生成器"));
    }
    if (!OpenDataSet(m_kinds[m_currentKind].dataSetIndex, &database)) {
        // A file that was found but lacks tables or columns is named with what it lacks: a path
        // was chosen, and saying it was not would send the user to the wrong place.
        if (!m_refusals.isEmpty()) return 0;
        return Refuse(QStringLiteral("未选择在使用凭证生成器的相关数据文件路径"));
    }
    return 1;
}

// Appends the category's rows to `rows`, which is not cleared first, and returns how many were
// added. The year database must be open.
int CVoucherGenerator::LoadRelations(int fn, int rn, CRelationRowArray& rows) {
    QV_Dbset set(0, 0, 6, *m_yearDatabase);
    // The selected expressions have no names of their own, so the fields are addressed as Expr1000
    // to Expr1005, in the order of the select list. That order puts the account first, as a
    // relation row needs it.
    for (int i = 0; i < 6; ++i) set.m_textNames[i] = QStringLiteral("Expr%1").arg(1000 + i);
    set.Open(QStringLiteral("Select Trim(ZWNO),Trim(FNO1),Trim(FNO2),Trim(FNO3),Trim(FNO4),"
                            "Trim(FNO5) From PzMakerKno Where Fn=%1 And Rn=%2 Order By ZWNO")
                 .arg(fn)
                 .arg(rn));
    int count = 0;
    for (; !set.IsEOF(); set.MoveNext(), ++count) {
        CRelationRow row;
        for (int i = 0; i < 6; ++i) row << set.m_textValues[i];
        rows.append(row);
    }
    return count;
}

// Adds a row unless its codes are already in the category. The row is inserted first and counted
// afterwards within the same transaction, so a duplicate is undone by leaving without a commit.
int CVoucherGenerator::InsertRelation(int fn, int rn, const CRelationRow& given) {
    const CRelationRow row = Normalized(given);
    Database& db = *m_yearDatabase;
    m_refusals.clear();
    try {
        platform::db::Transaction transaction(db);
        platform::db::PreparedStatement insert(
            db, QStringLiteral("Insert Into PzMakerKno(Fn,Rn,ZWNO,FNO1,FNO2,FNO3,FNO4,FNO5) "
                               "Values(?,?,?,?,?,?,?,?)"));
        insert.BindLong(1, fn);
        insert.BindLong(2, rn);
        insert.BindText(3, row[0]);
        BindCodes(insert, 4, row);
        insert.Execute();
        // The count includes the row just inserted: 1 means it is alone, 2 that the codes were
        // there before.
        if (CountSameCodes(db, fn, rn, row) != 1)
            return Refuse(QStringLiteral("对应关联项重复！"));  // rolled back
        transaction.Commit();
    } catch (const platform::db::DbException& error) {
        return Refuse(platform::db::EngineErrorText(error));
    }
    // Done after the commit, as the mark is worked out from the stored rows.
    RefreshAccountMark(row[0]);
    return 1;
}

// Changes the row found by its old account and codes, with the same check for duplicates as an
// insertion. Keeping the codes and changing only the account passes, since the row is then counted
// once.
int CVoucherGenerator::UpdateRelation(int fn, int rn, const CRelationRow& oldGiven,
                                      const CRelationRow& newGiven) {
    const CRelationRow oldRow = Normalized(oldGiven);
    const CRelationRow newRow = Normalized(newGiven);
    Database& db = *m_yearDatabase;
    m_refusals.clear();
    try {
        platform::db::Transaction transaction(db);
        platform::db::PreparedStatement update(
            db,
            "Update PzMakerKno Set ZWNO=?,FNO1=?,FNO2=?,FNO3=?,FNO4=?,FNO5=? Where Fn=? And "
            "Rn=? And ZWNO=? And " +
                kCodesCondition);
        // The parameters run in the order of the text: the new account at 1, its codes at 2 to 6,
        // the category at 7 and 8, the old account at 9 and the old codes at 10 to 14.
        update.BindText(1, newRow[0]);
        BindCodes(update, 2, newRow);
        update.BindLong(7, fn);
        update.BindLong(8, rn);
        update.BindText(9, oldRow[0]);
        BindCodes(update, 10, oldRow);
        update.Execute();
        if (CountSameCodes(db, fn, rn, newRow) != 1)
            return Refuse(QStringLiteral("对应关联项重复！"));
        transaction.Commit();
    } catch (const platform::db::DbException& error) {
        return Refuse(platform::db::EngineErrorText(error));
    }
    RefreshAccountMark(newRow[0]);
    // The old account may have lost its last marking row and must then lose the mark too.
    if (oldRow[0] != newRow[0]) RefreshAccountMark(oldRow[0]);
    return 1;
}

// The codes alone pick the row, as they are unique in a category; the given account serves only to
// refresh its mark. Engine errors are not turned into a refusal here but reach the caller.
void CVoucherGenerator::DeleteRelation(int fn, int rn, const CRelationRow& given) {
    const CRelationRow row = Normalized(given);
    platform::db::PreparedStatement remove(
        *m_yearDatabase, "Delete From PzMakerKno Where Fn=? And Rn=? And " + kCodesCondition);
    remove.BindLong(1, fn);
    remove.BindLong(2, rn);
    BindCodes(remove, 3, row);
    remove.Execute();
    RefreshAccountMark(row[0]);
}

// Works the account's mark out afresh from all stored relations, so it must run after the rows
// have been written. If several marking categories name the account, the first in data set and
// category order decides.
void CVoucherGenerator::RefreshAccountMark(const QString& account) {
    if (account.isEmpty()) return;
    // An account keeps the mark of a marking category while any row of it names the account,
    // whichever row of whichever category was just written.
    QChar mark = QLatin1Char('0');
    // The break below leaves only the inner loop; the test for '0' in this condition ends the
    // outer one.
    for (int fn = 0; fn < m_dataSets.size() && mark == QLatin1Char('0'); ++fn) {
        const QList<RelationCategoryInfo>& categories = m_dataSets[fn].categories;
        for (int rn = 0; rn < categories.size(); ++rn) {
            // A category with the mark '0' marks nothing, so it needs no query.
            if (categories[rn].accountMark == '0') continue;
            platform::db::PreparedStatement count(
                *m_yearDatabase, QStringLiteral("Select Count(*) From PzMakerKno Where Fn=? And "
                                                "Rn=? And Trim(ZWNO)=?"));
            count.BindLong(1, fn);
            count.BindLong(2, rn);
            count.BindText(3, account);
            if (count.Step() && count.GetLong(0) > 0) {
                mark = QChar(categories[rn].accountMark);
                break;
            }
        }
    }
    platform::db::PreparedStatement update(*m_yearDatabase,
                                           QStringLiteral("Update Subt Set OP=? Where KNO=?"));
    // The mark is written even when it is '0', which is how an account that no marking category
    // names any more is reset.
    update.BindText(1, QString(mark));
    update.BindText(2, account);
    update.Execute();
}

// The list of codes that a category's relations should cover, one column for each code. The tables
// agree with those CodeExists asks for data set 0 and must be changed together with them; an
// unknown category gives an empty text.
QString CVoucherGenerator::GetCodeListQuery(int rn) const {
    switch (rn) {
        case 0:
            // Without a join condition this gives every pair: 3 rows in GdLib and 200 in CH make
            // 600 items.
            return QStringLiteral("Select Trim(a.KNO),Trim(b.KNO) From GdLib a,CH b");
        case 1:
        case 2:
        case 4:
        case 5:
            return QStringLiteral("Select Trim(KNO) From CH");
        case 3:
            return QStringLiteral("Select Trim(KNO) From Frd Where Yw='3'");
        case 6:
            return QStringLiteral("Select Trim(KNO) From Frd Where Yw='0'");
        case 7:
            return QStringLiteral("Select Trim(KNO) From Frd Where Yw='1'");
        case 8:
            return QStringLiteral("Select Trim(KNO) From MONEYDIR");
        case 9:
        case 10:
            return QStringLiteral("Select Trim(KNO) From Frd Where Yw='2'");
        default:
            return {};
    }
}

// Chooses the table that holds the codes of this category and column, then counts the code in it.
// The code is compared as given, without trimming.
bool CVoucherGenerator::CodeExists(int fn, int rn, int column, const QString& code,
                                   Database& dataSet) const {
    QString sql;
    if (fn == 0) {
        switch (rn) {
            case 0:
                // Only this category mixes two tables: the first column is looked up in GdLib,
                // later ones in Ch.
                sql = column == 0 ? QStringLiteral("Select Count(*) From GdLib Where KNO=?")
                                  : QStringLiteral("Select Count(*) From Ch Where KNO=?");
                break;
            case 1:
            case 2:
            case 4:
            case 5:
                // These categories have a single code column; for any other column the text stays
                // empty and the answer is false.
                if (column == 0) sql = QStringLiteral("Select Count(*) From Ch Where KNO=?");
                break;
            case 3:
                sql = QStringLiteral("Select Count(*) From Frd Where Yw='3' And KNO=?");
                break;
            case 6:
            case 7:
                // Category 6 asks for type '0' and category 7 for type '1'.
                sql =
                    QStringLiteral("Select Count(*) From Frd Where Yw='%1' And KNO=?").arg(rn - 6);
                break;
            case 8:
                sql = QStringLiteral("Select Count(*) From MONEYDIR Where KNO=?");
                break;
            case 9:
            case 10:
                sql = QStringLiteral("Select Count(*) From Frd Where Yw='2' And KNO=?");
                break;
            default:
                break;
        }
    } else if (fn == 1) {
        if (rn == 0 || rn == 1) sql = QStringLiteral("Select Count(*) From YsXm Where KNO=?");
        if (rn == 2) sql = QStringLiteral("Select Count(*) From YsBank Where KNO=?");
    }
    // No table stands behind other combinations: no code exists there.
    if (sql.isEmpty()) return false;
    platform::db::PreparedStatement count(dataSet, sql);
    count.BindText(1, code);
    return count.Step() && count.GetLong(0) > 0;
}
