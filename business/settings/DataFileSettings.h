#pragma once
// DataFileSettingsInfo: the accounting options of a business data file (its SysCsTab group 1,
// written by the program that keeps the file) and the ledger year file it names (0, 0). Missing
// options take their defaults; the voucher builders read options 2, 3, 6 and 7 to decide which
// tax lines a voucher gets.
//
//   DataFileSettingsInfo settings;
//   settings.Load(dataSet, session.year);
//   if (settings.m_options[2] == 0) ... purchase vouchers get input-tax lines
//
// Whether the ledger file found opens as a year data file (its name, header and operators) is the
// login's knowledge: a caller with a session passes that check; without one the file need only
// open and hold the tables.

#include <QString>
#include <array>
#include <functional>

namespace platform::db {
class Database;
}

class DataFileSettingsInfo {
public:
    static constexpr int kOptionCount = 11;

    // True when the file at the path opens as a year data file for operator "101".
    using YearFileCheck = std::function<bool(const QString& path)>;

    DataFileSettingsInfo();

    // Reads the options and the ledger file mask, then Merge.
    void Load(platform::db::Database& dataSet, int year, const YearFileCheck& opensAsYearFile = {});
    // Defaults for missing options, an option 10 past its list dropped, then FindLedgerFile.
    void Merge(platform::db::Database& dataSet, int year,
               const YearFileCheck& opensAsYearFile = {});
    // Looks for the ledger year file of the year by the mask, beside the business data file for a
    // relative one, and checks that it opens as a year data file holding Subt and CerDir. TRUE
    // with its full path in m_sLedgerFile; otherwise the text is emptied.
    bool FindLedgerFile(platform::db::Database& dataSet, int year,
                        const YearFileCheck& opensAsYearFile = {});

    QString m_sLedgerFile;
    std::array<int, kOptionCount> m_options;
};
