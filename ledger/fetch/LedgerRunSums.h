#pragma once
// LedgerRunSums: the general ledger's part of a calculation run (CFetchRun). The first fetch
// reads the posted lines of P0 once for the whole run, in one pass: summed by account, month,
// opening or voucher row, side (and fetch flag when the name asks for one), and gathered into
// the year's vouchers; an account argument then picks its accounts from those sums, and every
// balance or turnover of it, for any month, side, column or flag, adds up the picked sums
// instead of querying the file. Arguments with project or unit parts (PM) read the lines under
// them once each. The vouchers between two accounts ("tl") come from the vouchers read in that
// pass, and the entry types of "tp" are read once each.
//
//   LedgerRunSums& sums = run->PartOf<LedgerRunSums>(LedgerRunSums::kName);
//   for (const LedgerRunSums::Group& g : sums.Lines(db, accounts, false)) ...
//
// Everything read from a file is dropped as soon as the file has changed since (a write through
// any connection) and when the connection it was read through closes; the connections of nested
// calculators to the same file share it. The conditions are the SQL conditions the
// per-call queries use, so both ways select the same rows. Queries throw DbException.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/system/MappedArena.h"
#include "ledger/entrytypes/EntryTypes.h"
#include "ledger/fetch/PostedGroups.h"
#include "ledger/fetch/PostedVouchers.h"
#include "platform/db/ChangeWatch.h"
#include "report/fetch/CodeSelection.h"
#include "report/fetch/FetchRun.h"

namespace platform::db {
class Database;
}

class LedgerRunSums : public CFetchRun::Part {
public:
    static constexpr char kName[] = "ledger";

    // The sums of the posted lines by account and group (PostedGroups.h).
    using Group = PostedGroup;
    using Groups = PostedGroups;
    using Account = PostedAccount;
    // One voucher that debits A or credits B, in the order of month, date and number.
    using Voucher = VoucherTransfer;
    using Vouchers = std::pmr::vector<Voucher>;

    // The groups of the posted lines of the table under the condition (account, project and unit
    // conditions each followed by " And ", or empty for all).
    const Groups& Lines(platform::db::Database& db, const QString& table, const QString& keys,
                        bool byFlag);
    // The same for the accounts of P0 the selection picks (its patterns valid), from the sums of
    // the whole run.
    const Groups& Lines(platform::db::Database& db, const CCodeSelection& accounts, bool byFlag);
    // One list per account of P0 the selection picks, as KeyedLines gives them.
    const std::vector<const Groups*>& KeyedLines(platform::db::Database& db,
                                                 const CCodeSelection& accounts, bool byFlag);
    // The same, one list per key: KNO for P0, KNO, KNO0, KNO1 and DW for PM.
    const std::vector<Groups>& KeyedLines(platform::db::Database& db, const QString& table,
                                          const QString& keys, bool byFlag);
    // The posted vouchers of the year that debit A (condition a) or credit B (condition b) among
    // the lines the fetch-flag alternative lets through, with what each moved from B to A.
    const Vouchers& Transfers(platform::db::Database& db, const QString& a, const QString& b,
                              const QString& alternative);
    // The same for the accounts the selections pick (their patterns valid) and the fetch-flag
    // digits, from the vouchers of the whole year read once.
    const Vouchers& Transfers(platform::db::Database& db, const CCodeSelection& a,
                              const CCodeSelection& b, const QString& digits);
    // The entry type of the code, or nothing when the file has none.
    const std::optional<EntryTypeRecord>& EntryType(platform::db::Database& db,
                                                    const QString& code);

    void Forget(const platform::db::Database* database) override;

private:
    struct Chosen {
        Groups lines;
        std::vector<const Groups*> keyed;
    };
    struct FileSums {
        std::unique_ptr<platform::db::ChangeWatch> watch;
        const platform::db::Database* connection = nullptr;  // the watch's
        // Read at the first use, in the order of the codes, together with the vouchers.
        std::optional<std::vector<Account>> accounts;
        int kinds = 0;  // the kinds and plain kinds of the accounts' groups
        int plainKinds = 0;
        // The accounts' groups an argument picks, by argument and flag.
        QHash<QString, Chosen> chosen;
        QHash<QString, Groups> lines;
        QHash<QString, std::vector<Groups>> keyedLines;
        QHash<QString, Vouchers> transfers;
        std::unique_ptr<PostedVouchers> vouchers;  // read with the accounts
        QHash<QString, std::optional<EntryTypeRecord>> entryTypes;
    };
    // What was read through the connection, emptied when the file has changed since.
    FileSums& File(platform::db::Database& db);
    // Reads the accounts' sums and the vouchers of P0 unless they have been read.
    void ReadPosted(platform::db::Database& db, FileSums& file);
    // What the selection picks of the accounts' sums.
    const Chosen& Choose(platform::db::Database& db, const CCodeSelection& accounts, bool byFlag);

    // The sums of the whole table, the vouchers between accounts and the groups that
    // selections pick: tens of megabytes in hundreds of thousands of blocks, all of which go
    // when the run ends. Before what it holds.
    MappedArena arena_;
    // By the file's full name.
    std::unordered_map<QString, FileSums> files_;
};

// Whether a group's fetch flag is one of the digits; every group when there are none.
bool FlagIsOneOf(const LedgerRunSums::Group& group, const QString& digits);
