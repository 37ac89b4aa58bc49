// The ledger year file a business data file names, found for the year the caller gives and
// checked by the caller's check of year files when one is given.

#include <gtest/gtest.h>

#include "business/settings/DataFileSettings.h"
#include "tests/business/model/support/BusinessYearFile.h"

namespace {

using LedgerFile = BusinessYearFile;

TEST_F(LedgerFile, FoundForTheGivenYearAndCheckedByTheCallersCheck) {
    DataFileSettingsInfo settings;
    // The fixture names ".\*.kvd": the year file 2007.kvd beside the data file.
    settings.Load(Data(), 2007);
    EXPECT_EQ(settings.m_sLedgerFile, Db().Name());
    settings.Load(Data(), 2006);
    EXPECT_TRUE(settings.m_sLedgerFile.isEmpty());

    QStringList asked;
    settings.Load(Data(), 2007, [&](const QString& path) {
        asked << path;
        return false;
    });
    EXPECT_EQ(asked, QStringList{Db().Name()});
    EXPECT_TRUE(settings.m_sLedgerFile.isEmpty());

    // A year file without CerDir is no ledger file, whatever the check says.
    Db().Execute(QStringLiteral("DROP TABLE CerDir"));
    settings.Load(Data(), 2007, [](const QString&) { return true; });
    EXPECT_TRUE(settings.m_sLedgerFile.isEmpty());
}

}  // namespace
