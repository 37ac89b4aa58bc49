#pragma once
// The year data file of 2007 made without an application (LedgerYearFile) with the business data
// file of the tests (BusinessScript.h) beside it as "2007.CHD", where the voucher generator looks
// for the data file of the session's year.

#include <gtest/gtest.h>

#include <memory>

#include "business/generator/VoucherGenerator.h"
#include "core/data/SingleQueries.h"
#include "core/session/Session.h"
#include "platform/db/Database.h"
#include "tests/business/support/BusinessScript.h"
#include "tests/ledger/model/support/LedgerYearFile.h"

class BusinessYearFile : public LedgerYearFile {
protected:
    void SetUp() override {
        LedgerYearFile::SetUp();
        ASSERT_TRUE(MakeBusinessDataFile(DataFilePath()));
        data = platform::db::Database::Open(DataFilePath());
    }

    QString DataFilePath() const { return dir.path() + QStringLiteral("/2007.CHD"); }
    platform::db::Database& Data() { return *data; }
    qint32 DataCount(const QString& sql) { return QuerySingleLong(Data(), sql); }
    // A descriptor loaded for the year data file and the year.
    std::unique_ptr<CVoucherGenerator> Generator(int year = 2007) {
        auto generator = std::make_unique<CVoucherGenerator>();
        generator->Load(Session{Db(), year, QStringLiteral("101")});
        return generator;
    }
    void ChooseKind(int kind) {
        Db().Execute(QStringLiteral("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) "
                                    "Values(9131,1,'在使用凭证生成器索引','%1')")
                         .arg(kind));
    }
    void Relation(int rn, const QString& account, const QString& fno1 = {},
                  const QString& fno2 = {}) {
        AddRelation(Db(), rn, account, fno1, fno2);
    }

    std::unique_ptr<platform::db::Database> data;
};
