#pragma once
// The fixture that puts the business data file of the tests (BusinessScript.h) as "2007.CHD"
// beside the ledger fixture's year data file 2007.kvd, where the voucher generator looks for it.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "business/generator/VoucherGenerator.h"
#include "core/data/SingleQueries.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "shell/app/CurrentSession.h"
#include "tests/business/support/BusinessScript.h"
#include "tests/ledger/support/LedgerFixture.h"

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
        generator->Load(SessionOf(Db()));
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
