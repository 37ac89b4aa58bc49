#include "ledger/fetch/LedgerRunSums.h"

#include <algorithm>

#include "core/data/LineStatus.h"
#include "ledger/fetch/PostedLineParts.h"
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
                      "Where %5%4 Group By %1TT,CER='',F%2")
                      .arg(key, flag, table, AndKeys(keys), PostedSql());
    if (!keyColumns.isEmpty()) sql += QStringLiteral(" Order By ") + keyColumns;
    return sql;
}

// The accounts' codes the database deems equal (case, trailing blanks) are one: the accounts in
// the order of their codes, each one's groups after the other's.
std::vector<LedgerRunSums::Account> MergeEqualCodes(std::vector<LedgerRunSums::Account> accounts) {
    std::sort(accounts.begin(), accounts.end(), [](const auto& a, const auto& b) {
        if (a.codeNull != b.codeNull) return a.codeNull;
        return platform::db::CompareText(
                   reinterpret_cast<const platform::db::utf8::Byte*>(a.code.data()),
                   int(a.code.size()),
                   reinterpret_cast<const platform::db::utf8::Byte*>(b.code.data()),
                   int(b.code.size())) < 0;
    });
    std::vector<LedgerRunSums::Account> merged;
    for (LedgerRunSums::Account& account : accounts) {
        if (!merged.empty() && merged.back().codeNull == account.codeNull &&
            (account.codeNull || SameText(merged.back().code, account.code))) {
            merged.back().groups.insert(merged.back().groups.end(), account.groups.begin(),
                                        account.groups.end());
            continue;
        }
        merged.push_back(std::move(account));
    }
    return merged;
}

}  // namespace

void LedgerRunSums::ReadPosted(Database& db, FileSums& file) {
    if (file.accounts && file.vouchers) return;
    // Every posted line of P0 in one reading of the table, summed per account, month, row kind,
    // side and fetch flag, and the voucher rows gathered into vouchers: the rows come in the
    // table's order and are summed as they come, which costs far less than having the engine
    // sort a million rows into groups (PostedLineParts.h tells how a large table is read).
    PostedLineSums sums = ReadPostedLines(db);
    file.accounts = MergeEqualCodes(sums.Accounts(arena_));
    file.kinds = sums.Kinds();
    file.plainKinds = sums.PlainKinds();
    file.vouchers = sums.TakeVouchers();
}

LedgerRunSums::FileSums& LedgerRunSums::File(Database& db) {
    // Nested calculators open the same file through connections of their own: what one read
    // serves them all.
    FileSums& file = files_[db.Name()];
    if (file.watch && !file.watch->Changed()) return file;
    file = FileSums();
    file.watch = std::make_unique<platform::db::ChangeWatch>(db);
    file.connection = &db;
    return file;
}

void LedgerRunSums::Forget(const Database* database) {
    // The watch of what was read through the connection goes with it.
    for (auto file = files_.begin(); file != files_.end();) {
        if (file->second.connection == database)
            file = files_.erase(file);
        else
            ++file;
    }
}

const LedgerRunSums::Groups& LedgerRunSums::Lines(Database& db, const QString& table,
                                                  const QString& keys, bool byFlag) {
    FileSums& file = File(db);
    const QString key = table + (byFlag ? u'+' : u'-') + keys;
    if (auto found = file.lines.constFind(key); found != file.lines.cend()) return *found;
    Groups groups;
    PreparedStatement rows(db, GroupedSql(QString(), table, keys, byFlag));
    while (rows.Step()) groups.push_back(ReadGroup(rows, 0, byFlag));
    return *file.lines.emplace(key, std::move(groups));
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
    return *file.keyedLines.emplace(key, std::move(keyed));
}

const LedgerRunSums::Chosen& LedgerRunSums::Choose(Database& db, const CCodeSelection& accounts,
                                                   bool byFlag) {
    FileSums& file = File(db);
    const QString key = (byFlag ? u'+' : u'-') + accounts.Key();
    if (auto found = file.chosen.constFind(key); found != file.chosen.cend()) return *found;
    ReadPosted(db, file);
    Chosen chosen{Groups(&arena_), {}};
    // Groups of the same month, row kind, side and flag are added up, so that a fetch over a
    // parent of many accounts visits each of them once.
    std::vector<int> merged(size_t(byFlag ? file.kinds : file.plainKinds), -1);
    // The accounts come in the order of their codes, those without one first: no selection
    // takes those.
    const std::vector<Account>& all = *file.accounts;
    const auto coded = std::find_if(all.begin(), all.end(),
                                    [](const Account& account) { return !account.codeNull; }) -
                       all.begin();
    std::vector<const Account*> picked;
    for (const qsizetype at : accounts.Pick(
             qsizetype(all.size()) - coded,
             [&](qsizetype i) -> const QByteArray& { return all[size_t(coded + i)].code; }))
        picked.push_back(&all[size_t(coded + at)]);
    // First the sums' places, in the order their groups first come, then the sums.
    const auto kindOf = [byFlag](const Group& group) {
        return size_t(byFlag ? group.kind : group.plainKind);
    };
    int sums = 0;
    for (const Account* account : picked)
        for (const Group& group : account->groups)
            if (int& at = merged[kindOf(group)]; at < 0) at = sums++;
    chosen.lines.resize(size_t(sums));
    std::vector<char> begun(static_cast<size_t>(sums));
    for (const Account* account : picked) {
        chosen.keyed.push_back(&account->groups);
        for (const Group& group : account->groups) {
            const size_t at = size_t(merged[kindOf(group)]);
            Group& sum = chosen.lines[at];
            if (!begun[at]) {
                begun[at] = 1;
                sum = group;
                if (!byFlag) {
                    sum.flag.clear();
                    sum.flagNull = false;
                }
                continue;
            }
            sum.amount += group.amount;
            sum.quantity += group.quantity;
            sum.signedAmount += group.signedAmount;
            sum.signedQuantity += group.signedQuantity;
        }
    }
    return *file.chosen.emplace(key, std::move(chosen));
}

const LedgerRunSums::Groups& LedgerRunSums::Lines(Database& db, const CCodeSelection& accounts,
                                                  bool byFlag) {
    return Choose(db, accounts, byFlag).lines;
}

const std::vector<const LedgerRunSums::Groups*>& LedgerRunSums::KeyedLines(
    Database& db, const CCodeSelection& accounts, bool byFlag) {
    return Choose(db, accounts, byFlag).keyed;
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
    const QString vouchersOf = "SELECT TT AS vt,T AS vd,CER AS vn FROM P0 WHERE " + PostedSql() +
                               " AND " + VoucherLineSql() + " AND %1 AND F=%2%3";
    PreparedStatement lines(
        db, QStringLiteral("SELECT l.TT,l.T,l.CER,iif((%1 And l.F=1) Or (%2 And l.F=-1),1,0),"
                           "l.F,l.MY FROM (%3 UNION %4) v CROSS JOIN P0 l WHERE l.TT=v.vt AND "
                           "l.T=v.vd AND l.CER=v.vn AND %5 ORDER BY l.TT,l.T,l.CER,l.RN")
                .arg(a, b, vouchersOf.arg(a, QStringLiteral("1"), alternative),
                     vouchersOf.arg(b, QStringLiteral("-1"), alternative),
                     PostedSql(QStringLiteral("l"))));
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
    return *file.transfers.emplace(key, std::move(vouchers));
}

const LedgerRunSums::Vouchers& LedgerRunSums::Transfers(Database& db, const CCodeSelection& a,
                                                        const CCodeSelection& b,
                                                        const QString& digits) {
    FileSums& file = File(db);
    const QString key = a.Key() + u'\n' + b.Key() + u'\n' + digits;
    if (auto found = file.transfers.constFind(key); found != file.transfers.cend()) return *found;
    ReadPosted(db, file);
    return *file.transfers.emplace(key, file.vouchers->Between(a, b, digits, arena_));
}

const std::optional<EntryTypeRecord>& LedgerRunSums::EntryType(Database& db, const QString& code) {
    FileSums& file = File(db);
    if (auto found = file.entryTypes.constFind(code); found != file.entryTypes.cend())
        return *found;
    std::optional<EntryTypeRecord> type;
    EntryTypeRecord record;
    if (ReadEntryType(record, code, db)) type = record;
    return *file.entryTypes.emplace(code, std::move(type));
}

bool FlagIsOneOf(const LedgerRunSums::Group& group, const QString& digits) {
    if (digits.isEmpty()) return true;
    if (group.flagNull) return false;
    for (QChar digit : digits)
        if (SameText(group.flag, QByteArray(1, char(digit.unicode())))) return true;
    return false;
}
