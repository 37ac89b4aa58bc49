// Queries written into formulas read the file and never change it.
#include <gtest/gtest.h>

#include "platform/db/Database.h"
#include "platform/db/ReadOnlyQuery.h"
#include "platform/db/Recordset.h"
#include "tests/platform/db/TempDatabase.h"

namespace {

using namespace platform::db;

// Checks that a guard on a connection turns writing statements away while queries pass. The guard
// works for as long as it lives: inside the inner block each statement of the list must throw from
// its Recordset, and queries the dialect rewrites still return rows. Once the block ends, the same
// connection must be able to write.
TEST(ReadOnlyQueryTest, OnlyReadsPass) {
    test::TempDatabase t;
    t.Run({"CREATE TABLE T(N LONG,S CHAR(10))", "Insert Into T Values(1,'a')"});
    const char* const writes[] = {
        "Insert Into T Values(2,'b')",
        "Update T Set S='x'",
        "Delete From T",
        "Drop Table T",
        "Create Table U(N LONG)",
        "Create Index T On T(N)",
        "PRAGMA user_version=5",
        "PRAGMA schema_version=9",
        "PRAGMA journal_mode=OFF",
        "ATTACH 'x.kvd' AS x",
        "Select load_extension('x')",
    };
    {
        ReadOnlyQuery guard(t.db());
        for (const char* sql : writes) {
            SCOPED_TRACE(sql);
            EXPECT_THROW(Recordset(t.db(), QString::fromUtf8(sql)), DbException);
        }
        // Read after the whole list, so a refusal must stay recorded once its exception has been
        // caught.
        EXPECT_TRUE(guard.Refused());
        Recordset read(t.db(), QStringLiteral("Select Count(*) From T Where S Like 'a*'"));
        EXPECT_EQ(read.GetLong(0), 1);
        // The dialect reads the schema (PRAGMA schema_version, table_info) to rewrite a query.
        Recordset text(t.db(), QStringLiteral("Select Trim(S)+'b' From T Where Left(S,1)='a'"));
        EXPECT_EQ(text.GetText(0), QStringLiteral("ab"));
        Recordset inspect(t.db(), QStringLiteral("PRAGMA table_info(T)"));
        EXPECT_FALSE(inspect.IsEOF());
    }
    // Without the guard the connection writes again.
    t.Run({"Insert Into T Values(2,'b')"});
    // Row 1 still has its 'a', so neither the Update nor the Delete of the list got through.
    EXPECT_EQ(t.Rows("Select N,S From T"), QStringLiteral("1|a;2|b"));
}

}  // namespace
