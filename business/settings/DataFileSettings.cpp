/*
 * Reads a business data file's options and resolves the ledger year file it names. Load takes the
 * raw parameters, and Merge then repairs them and ends in FindLedgerFile. m_sLedgerFile changes
 * its meaning on the way: it holds a search mask before the search and a full path, or nothing,
 * after it.
 */
#include "business/settings/DataFileSettings.h"

#include <QFileInfo>
#include <cmath>

#include "business/generator/DataFileSearch.h"
#include "core/data/ParamRow.h"
#include "core/data/TableCopy.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"

namespace {

constexpr std::array<int, DataFileSettingsInfo::kOptionCount> kDefaults = {0, 1, 1, 1, 1, 1,
                                                                           1, 1, 0, 0, -1};
const QString kDefaultLedgerMask = QStringLiteral(".\\*.CWD");

// The number of a parameter truncated toward zero; -1 when missing or blank.
int WholeNumber(const CParamRow& params, int cs, int csN) {
    // The fraction is dropped: 2.9 gives 2 and -0.5 gives 0.
    const double value = params.GetValueNumber(cs, csN);
    return value == -1 ? -1 : int(std::trunc(value));
}

}  // namespace

DataFileSettingsInfo::DataFileSettingsInfo()
    : m_sLedgerFile(kDefaultLedgerMask), m_options(kDefaults) {}

void DataFileSettingsInfo::Load(platform::db::Database& dataSet, int year,
                                const YearFileCheck& opensAsYearFile) {
    const CParamRow params(&dataSet);
    m_sLedgerFile = params.GetValueText(0, 0);
    for (int k = 0; k < kOptionCount; ++k) m_options[k] = WholeNumber(params, 1, k);
    Merge(dataSet, year, opensAsYearFile);
}

void DataFileSettingsInfo::Merge(platform::db::Database& dataSet, int year,
                                 const YearFileCheck& opensAsYearFile) {
    // Stops before option 10, for which -1 is a regular value and the default.
    for (int k = 0; k < kOptionCount - 1; ++k)
        if (m_options[k] < 0) m_options[k] = kDefaults[k];
    const int listSize = WholeNumber(CParamRow(&dataSet), 5, 12);
    // Option 10 is a zero-based position: with a list size of 4, 3 stays and 4 becomes -1. A
    // missing size reads as -1, so any position is then dropped.
    if (m_options[10] >= 0 && m_options[10] >= listSize) m_options[10] = -1;
    if (m_sLedgerFile.isEmpty()) m_sLedgerFile = kDefaultLedgerMask;
    FindLedgerFile(dataSet, year, opensAsYearFile);
}

bool DataFileSettingsInfo::FindLedgerFile(platform::db::Database& dataSet, int year,
                                          const YearFileCheck& opensAsYearFile) {
    const QString folder = QFileInfo(dataSet.Name()).absolutePath();
    const QString path = FindFileWithTitle(m_sLedgerFile, folder, QString::number(year));
    // Cleared once the mask has been used, so that each failing return below leaves the text
    // empty.
    m_sLedgerFile.clear();
    if (path.isEmpty()) return false;
    // The check is optional: an empty function is skipped, and the table test below decides alone.
    if (opensAsYearFile && !opensAsYearFile(path)) return false;
    bool complete = false;
    try {
        const auto ledger = platform::db::Database::Open(path);
        complete = FindTableDef(*ledger, QStringLiteral("Subt")) &&
                   FindTableDef(*ledger, QStringLiteral("CerDir"));
    } catch (const platform::db::DbException&) {
        // A file that cannot be opened or read counts as not found; the error does not reach the
        // caller.
        complete = false;
    }
    if (complete) m_sLedgerFile = path;
    return complete;
}
