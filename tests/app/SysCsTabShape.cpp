/*
 * Compares a database's single table with a fixed column list through the database layer, then
 * reads its index with raw SQLite on the same handle.
 */
#include "tests/app/SysCsTabShape.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::db::ColumnKind;

// A failed ASSERT returns from here only; the caller runs on unless it checks for failure itself.
void ExpectSysCsTabShape(platform::db::Database& db) {
    ASSERT_EQ(db.TableNames().size(), 1);
    EXPECT_EQ(db.TableNames().front().toUpper(), QStringLiteral("SYSCSTAB"));

    struct Expected {
        const char* name;
        ColumnKind kind;
        int width;
    };
    const Expected expected[] = {{"CS", ColumnKind::Long, 4},
                                 {"CSN", ColumnKind::Long, 4},
                                 {"CSNA", ColumnKind::Text, 200},
                                 {"CSVAL", ColumnKind::Text, 200}};
    const auto columns = db.Columns(QStringLiteral("SysCsTab"));
    // Equal sizes keep expected[i] in range; columns must also come in this order.
    ASSERT_EQ(columns.size(), std::size(expected));
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].name.toUpper(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(columns[i].kind, expected[i].kind) << expected[i].name;
        EXPECT_EQ(columns[i].width, expected[i].width) << expected[i].name;
    }

    // The index is read from the engine itself: the layer may name it differently from its table.
    sqlite3_stmt* stmt = nullptr;
    // The join gives one row per indexed column, so a second index or a two-column index adds an
    // entry to the list compared below.
    ASSERT_EQ(
        sqlite3_prepare_v2(db.Handle(),
                           "SELECT il.\"unique\", ii.name FROM pragma_index_list('SYSCSTAB') il, "
                           "pragma_index_info(il.name) ii",
                           -1, &stmt, nullptr),
        SQLITE_OK);
    QStringList indexed;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        EXPECT_EQ(sqlite3_column_int(stmt, 0), 0) << "the index must not be unique";
        // Copied at once, since the next step invalidates SQLite's text pointer.
        indexed << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    }
    sqlite3_finalize(stmt);
    EXPECT_EQ(indexed, QStringList{QStringLiteral("CS")});
}
