// The business data file's accounting options with their defaults, and the ledger year file it
// names.

#include <gtest/gtest.h>

#include <array>

#include "business/settings/DataFileSettings.h"
#include "shell/app/CurrentSession.h"
#include "shell/app/DataFileSession.h"
#include "tests/business/support/BusinessDataFile.h"

namespace {

class DataFileSettings : public BusinessFixture {
protected:
    // Loaded for the login's year, its ledger file checked as the login checks a year file.
    void Load(DataFileSettingsInfo& settings) {
        settings.Load(Data(), SessionOf(Db()).year, [](const QString& path) {
            return CDataFileSession::OpensAsYearFile(path, QStringLiteral("101"));
        });
    }
    void SetOption(int cs, int csN, const QString& value) {
        Data().Execute(
            QStringLiteral("Delete From SysCsTab Where Cs=%1 And CsN=%2").arg(cs).arg(csN));
        Data().Execute(
            QStringLiteral("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(%1,%2,'','%3')")
                .arg(cs)
                .arg(csN)
                .arg(value));
    }
};

TEST_F(DataFileSettings, MissingOptionsTakeTheirDefaults) {
    DataFileSettingsInfo settings;
    Load(settings);
    EXPECT_EQ(settings.m_options, (std::array<int, 11>{0, 1, 1, 1, 1, 1, 1, 1, 0, 0, -1}));

    SetOption(1, 2, QStringLiteral("0.5"));  // truncated: input tax lines
    SetOption(1, 3, QStringLiteral("-4"));   // negative: the default
    SetOption(1, 8, QStringLiteral("3"));
    SetOption(1, 10, QStringLiteral("3"));
    SetOption(5, 12, QStringLiteral("3"));  // a list of 3 has no index 3
    Load(settings);
    EXPECT_EQ(settings.m_options[2], 0);
    EXPECT_EQ(settings.m_options[3], 1);
    EXPECT_EQ(settings.m_options[8], 3);
    EXPECT_EQ(settings.m_options[10], -1);
    SetOption(5, 12, QStringLiteral("4"));
    Load(settings);
    EXPECT_EQ(settings.m_options[10], 3);
}

TEST_F(DataFileSettings, TheLedgerFileIsFoundAndChecked) {
    // The fixture names ".\*.kvd": the ledger fixture's 2007.kvd beside it.
    DataFileSettingsInfo settings;
    Load(settings);
    EXPECT_EQ(settings.m_sLedgerFile, YearPath());

    // A year file of that title without CerDir is no ledger file.
    const QString other = app.Folder() + QStringLiteral("/账簿");
    ASSERT_TRUE(QDir().mkpath(other));
    platform::db::Database::Create(other + QStringLiteral("/2007.kvd"))
        ->Execute(QStringLiteral("CREATE TABLE Subt(KNO CHAR(25))"));
    SetOption(0, 0, QStringLiteral("账簿\\*.KVD"));
    Load(settings);
    EXPECT_TRUE(settings.m_sLedgerFile.isEmpty());

    SetOption(0, 0, QString());  // the default mask ".\*.CWD" finds nothing here
    Load(settings);
    EXPECT_TRUE(settings.m_sLedgerFile.isEmpty());
}

}  // namespace
