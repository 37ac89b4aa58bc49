// The parameter database at the first start and later ones: made, opened as it is, never deleted.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "shell/app/ParamDatabaseFile.h"
#include "tests/app/SysCsTabShape.h"

namespace {

// A file that cannot be opened reads as empty, so comparing the result with non-empty content
// fails.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

}  // namespace

TEST(ParameterDatabase, FirstStartMakesTheFolderAndAnEmptySysCsTab) {
    QTemporaryDir dir;
    // Neither 用户 nor 数据 exists in the fresh temporary folder, so the call has to make both levels.
    const QString path = dir.filePath(QStringLiteral("用户/数据/kavo.PST"));
    const auto db = OpenOrCreateParamDatabase(path);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->Name(), path);
    ExpectSysCsTabShape(*db);
    // Count(*) returns a row even for an empty table, so there is a 0 to read.
    platform::db::Recordset rows(*db, QStringLiteral("Select Count(*) From SysCsTab"));
    EXPECT_EQ(rows.GetLong(0), 0);
    // Nothing but the database itself is left beside it.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("用户/数据"))).entryList(QDir::Files),
              QStringList{QStringLiteral("kavo.PST")});
}

TEST(ParameterDatabase, AnExistingDatabaseIsOpenedAsItIs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kavo.PST"));
    {
        // The inner scope ends this handle before the path is opened again, so the second open
        // starts from what the file holds.
        const auto db = OpenOrCreateParamDatabase(path);
        ASSERT_TRUE(db);
        // This row is the marker: a database made anew would have an empty SysCsTab, as the first
        // start does.
        db->Execute(
            QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(0,0,'日志','0')"));
    }
    const auto db = OpenOrCreateParamDatabase(path);
    ASSERT_TRUE(db);
    platform::db::Recordset row(*db, QStringLiteral("Select CsNa, CsVal From SysCsTab"));
    ASSERT_FALSE(row.IsEOF());
    EXPECT_EQ(row.GetText(QStringLiteral("CsNa")), QStringLiteral("日志"));
    EXPECT_EQ(row.GetText(QStringLiteral("CsVal")), QStringLiteral("0"));
}

TEST(ParameterDatabase, WhatIsInTheWayIsSetAsideNeverDeleted) {
    QTemporaryDir dir;
    platform::app::ScriptedMessages messages;
    const QString notADatabase = dir.filePath(QStringLiteral("kavo.PST"));
    const QByteArray content("这不是数据库, just text that happens to sit there\n");
    {
        // Leaving the scope closes the file, which flushes the text to disk before the database is
        // opened over it.
        QFile file(notADatabase);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    EXPECT_TRUE(OpenOrCreateParamDatabase(notADatabase));
    // The part between the name and .bad is left open; the match must be single because aside[0]
    // is used below.
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("kavo.PST.*.bad")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadAll(dir.filePath(aside[0])), content);
    EXPECT_EQ(messages.Texts().size(), 1);

    // A folder that cannot be made: a file stands where it would go.
    messages.Clear();
    // By now kavo.PST is the new database that took the text's place, still a plain file, so no
    // folder sub can be made beneath it.
    EXPECT_FALSE(OpenOrCreateParamDatabase(notADatabase + QStringLiteral("/sub/kavo.PST")));
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("创建参数数据库“%1”失败！")
                              .arg(notADatabase + QStringLiteral("/sub/kavo.PST"))});
    // Besides them only the lock that a program making the database holds while it makes it.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList{QStringLiteral(".kavo.PST.lock"), QStringLiteral("kavo.PST"), aside[0]}));
}
