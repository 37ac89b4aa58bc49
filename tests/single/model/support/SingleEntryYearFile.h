#pragma once
// A year data file of 2007 with the single-entry ledger's tables and nothing in them, made without
// an application.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "platform/db/Database.h"
#include "single/schema/XmSchema.h"

class SingleEntryYearFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = platform::db::Database::Create(dir.path() + QStringLiteral("/2007.kvd"));
        CreateSingleEntryTables(*db);
    }

    platform::db::Database& Db() { return *db; }

    QTemporaryDir dir;
    std::unique_ptr<platform::db::Database> db;
};
