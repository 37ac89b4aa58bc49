#include "ledger/fetch/LedgerRunSums.h"

#include "ledger/fetch/TransferLines.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

bool SameText(const QByteArray& a, const QByteArray& b) {
    using platform::db::utf8::Byte;
    return platform::db::CompareText(reinterpret_cast<const Byte*>(a.data()), int(a.size()),
                                     reinterpret_cast<const Byte*>(b.data()), int(b.size())) == 0;
}

// " And " and the conditions without their last " And ", or nothing for no condition.
QString AndKeys(const QString& keys) {
    QString condition = keys;
    if (condition.endsWith(QStringLiteral(" And "))) condition.chop(5);
    return condition.trimmed().isEmpty() ? QString() : QStringLiteral(" And ") + condition;
}

// The grouped sums from the column on: TT, CER='', F, the four sums and, when grouped by it, bz.
LedgerRunSums::Group ReadGroup(const PreparedStatement& row, int column, bool byFlag) {
    LedgerRunSums::Group group;
    group.monthNull = row.IsNull(column);
    group.month = row.GetText(column).toUtf8();
    group.blank = row.IsNull(column + 1) ? -1 : row.GetLong(column + 1) != 0 ? 1 : 0;
    group.sideNull = row.IsNull(column + 2);
    group.side = row.GetDouble(column + 2);
    group.amount = row.GetDouble(column + 3);
    group.quantity = row.GetDouble(column + 4);
    group.signedAmount = row.GetDouble(column + 5);
    group.signedQuantity = row.GetDouble(column + 6);
    if (byFlag) {
        group.flagNull = row.IsNull(column + 7);
        group.flag = row.GetText(column + 7).toUtf8();
    }
    return group;
}

QString GroupedSql(const QString& keyColumns, const QString& table, const QString& keys,
                   bool byFlag) {
    const QString flag = byFlag ? QStringLiteral(",bz") : QString();
    const QString key = keyColumns.isEmpty() ? QString() : keyColumns + u',';
    QString sql = QStringLiteral(
                      "Select %1TT,CER='',F,Sum(My),Sum(Nu),Sum(F*My),Sum(F*Nu)%2 From %3 "
                      "Where Mk = '4'%4 Group By %1TT,CER='',F%2")
                      .arg(key, flag, table, AndKeys(keys));
    if (!keyColumns.isEmpty()) sql += QStringLiteral(" Order By ") + keyColumns;
    return sql;
}

}  // namespace

LedgerRunSums::FileSums& LedgerRunSums::File(Database& db) {
    FileSums& file = files_[&db];
    if (file.watch && !file.watch->Changed()) return file;
    file = FileSums();
    file.watch = std::make_unique<platform::db::ChangeWatch>(db);
    return file;
}

void LedgerRunSums::Forget(const Database* database) {
    files_.erase(database);
}

const LedgerRunSums::Groups& LedgerRunSums::Lines(Database& db, const QString& table,
                                                  const QString& keys, bool byFlag) {
    FileSums& file = File(db);
    const QString key = table + (byFlag ? u'+' : u'-') + keys;
    if (auto found = file.lines.constFind(key); found != file.lines.cend()) return *found;
    Groups groups;
    PreparedStatement rows(db, GroupedSql(QString(), table, keys, byFlag));
    while (rows.Step()) groups.push_back(ReadGroup(rows, 0, byFlag));
    return *file.lines.insert(key, std::move(groups));
}

const std::vector<LedgerRunSums::Groups>& LedgerRunSums::KeyedLines(Database& db,
                                                                    const QString& table,
                                                                    const QString& keys,
                                                                    bool byFlag) {
    FileSums& file = File(db);
    const QString key = table + (byFlag ? u'+' : u'-') + keys;
    if (auto found = file.keyedLines.constFind(key); found != file.keyedLines.cend()) return *found;
    // One balance per account (or account, project and unit), keyed by exactly that: a key
    // compared by prefix would also take in longer codes beginning with it.
    const bool projects = table.compare(QStringLiteral("PM"), Qt::CaseInsensitive) == 0;
    const int keyCount = projects ? 4 : 1;
    std::vector<Groups> keyed;
    PreparedStatement rows(
        db, GroupedSql(projects ? QStringLiteral("KNO,KNO0,KNO1,DW") : QStringLiteral("KNO"), table,
                       keys, byFlag));
    std::vector<std::pair<bool, QByteArray>> last;
    while (rows.Step()) {
        std::vector<std::pair<bool, QByteArray>> current;
        for (int i = 0; i < keyCount; ++i)
            current.emplace_back(rows.IsNull(i), rows.GetText(i).toUtf8());
        bool same = !keyed.empty();
        for (int i = 0; same && i < keyCount; ++i)
            same = current[i].first == last[i].first &&
                   (current[i].first || SameText(current[i].second, last[i].second));
        if (!same) keyed.emplace_back();
        keyed.back().push_back(ReadGroup(rows, keyCount, byFlag));
        last = std::move(current);
    }
    return *file.keyedLines.insert(key, std::move(keyed));
}

const LedgerRunSums::Vouchers& LedgerRunSums::Transfers(Database& db, const QString& a,
                                                        const QString& b,
                                                        const QString& alternative) {
    FileSums& file = File(db);
    const QString key = a + u'\n' + b + u'\n' + alternative;
    if (auto found = file.transfers.constFind(key); found != file.transfers.cend()) return *found;
    // Every line of the vouchers of the year that debit A or credit B, voucher after voucher in
    // the order of month, date and number, each voucher's lines by line number.
    // The vouchers come from two parts, each of which can seek its accounts in the index on KNO
    // (one condition joining both by "OR" would read the whole table). The second part's own
    // lines are then found through the index on month and number.
    const QString vouchersOf = QStringLiteral(
        "SELECT TT AS vt,T AS vd,CER AS vn FROM P0 WHERE MK = '4' AND CER<>'' AND "
        "%1 AND F=%2%3");
    PreparedStatement lines(
        db, QStringLiteral("SELECT l.TT,l.T,l.CER,iif((%1 And l.F=1) Or (%2 And l.F=-1),1,0),"
                           "l.F,l.MY FROM (%3 UNION %4) v CROSS JOIN P0 l WHERE l.TT=v.vt AND "
                           "l.T=v.vd AND l.CER=v.vn AND l.MK = '4' ORDER BY l.TT,l.T,l.CER,l.RN")
                .arg(a, b, vouchersOf.arg(a, QStringLiteral("1"), alternative),
                     vouchersOf.arg(b, QStringLiteral("-1"), alternative)));
    Vouchers vouchers;
    TransferLines voucher;
    QByteArray lastKey[3];
    bool lastNull[3] = {};
    const auto finish = [&] {
        if (vouchers.empty()) return;
        vouchers.back().splits = voucher.Amount(vouchers.back().amount);
        voucher = TransferLines();
    };
    while (lines.Step()) {
        QByteArray lineKey[3];
        bool null[3];
        for (int i = 0; i < 3; ++i) {
            null[i] = lines.IsNull(i);
            lineKey[i] = lines.GetText(i).toUtf8();
        }
        bool same = !vouchers.empty();
        for (int i = 0; same && i < 3; ++i)
            same = null[i] == lastNull[i] && (null[i] || SameText(lineKey[i], lastKey[i]));
        if (!same) {
            finish();
            vouchers.push_back({lineKey[0], null[0], true, 0});
            for (int i = 0; i < 3; ++i) {
                lastKey[i] = lineKey[i];
                lastNull[i] = null[i];
            }
        }
        voucher.Add(lines.GetLong(3) != 0, lines.GetLong(4), lines.GetDouble(5));
    }
    finish();
    return *file.transfers.insert(key, std::move(vouchers));
}

const std::optional<EntryTypeRecord>& LedgerRunSums::EntryType(Database& db, const QString& code) {
    FileSums& file = File(db);
    if (auto found = file.entryTypes.constFind(code); found != file.entryTypes.cend())
        return *found;
    std::optional<EntryTypeRecord> type;
    EntryTypeRecord record;
    if (ReadEntryType(record, code, db)) type = record;
    return *file.entryTypes.insert(code, type);
}

bool FlagIsOneOf(const LedgerRunSums::Group& group, const QString& digits) {
    if (digits.isEmpty()) return true;
    if (group.flagNull) return false;
    for (QChar digit : digits)
        if (SameText(group.flag, QByteArray(1, char(digit.unicode())))) return true;
    return false;
}
