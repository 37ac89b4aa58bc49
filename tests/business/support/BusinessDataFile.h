#pragma once
// The business data file of the tests: tests/fixtures/business-2007.sql loaded into a new SQLite
// file through the database layer (so its text columns compare and are refused as the program's
// own files), and the fixture that puts it as "2007.CHD" beside the ledger fixture's year data
// file 2007.kvd, where the voucher generator looks for it.

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <memory>

#include "business/generator/VoucherGenerator.h"
#include "core/data/SingleQueries.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "tests/ledger/support/LedgerFixture.h"

// Creates the file at `path` from the script; false when the script cannot be read.
inline bool MakeBusinessDataFile(const QString& path) {
    QFile script(QStringLiteral(KAVO_SOURCE_DIR "/tests/fixtures/business-2007.sql"));
    if (!script.open(QIODevice::ReadOnly)) return false;
    QString statement;
    auto database = platform::db::Database::Create(path);
    for (const QString& line : QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("--")) || line.trimmed().isEmpty()) continue;
        statement += line;
        if (!statement.endsWith(QLatin1Char(';'))) continue;
        statement.chop(1);
        database->Execute(statement);
        statement.clear();
    }
    return true;
}

class BusinessFixture : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        ASSERT_TRUE(MakeBusinessDataFile(DataFilePath()));
        data = platform::db::Database::Open(DataFilePath());
    }
    void TearDown() override {
        data.reset();
        LedgerFixture::TearDown();
    }

    QString DataFilePath() const { return app.Folder() + QStringLiteral("/2007.CHD"); }
    platform::db::Database& Data() { return *data; }
    qint32 DataCount(const QString& sql) { return QuerySingleLong(Data(), sql); }
    QString DataText(const QString& sql) { return QuerySingleText(Data(), sql); }
    // "TT/CER" of each row the condition selects in the table, in row order.
    QStringList Links(const QString& table, const QString& where,
                      const QString& columns = QStringLiteral("TT+'/'+CER")) {
        QStringList links;
        platform::db::Recordset rows(
            Data(), "Select " + columns + " From " + table + " Where " + where + " Order By rowid");
        for (; !rows.IsEOF(); rows.MoveNext()) links << rows.GetText(0);
        return links;
    }
    // A descriptor loaded on the year data file.
    std::unique_ptr<CVoucherGenerator> Generator() {
        auto generator = std::make_unique<CVoucherGenerator>();
        generator->Load(Db());
        return generator;
    }
    void ChooseKind(int kind) {
        Db().Execute(QStringLiteral("Delete From SysCsTab Where Cs=9131"));
        Db().Execute(QStringLiteral("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) "
                                    "Values(9131,1,'在使用凭证生成器索引','%1')")
                         .arg(kind));
    }

    std::unique_ptr<platform::db::Database> data;
};
