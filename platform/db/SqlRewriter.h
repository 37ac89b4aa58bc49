#pragma once
// Translation of the system's SQL dialect into SQLite's, on tokens rather than patterns, so that
// quoted texts and names are never touched:
// - a text in double quotes is a text, as in the system's dialect ("ab" becomes 'ab'), except
//   in table definitions;
// - Left( and Right( calls become text_left( and text_right( (SQLite reads LEFT and RIGHT as
//   join keywords);
// - the results of Trim, RTrim, LTrim, Left, Right, Mid, UCase and LCase get the text collation,
//   so that they compare, sort, group and find their Max and Min as text columns do;
// - "+" with a quoted text or a text function on either side becomes "||";
// - "= NULL" and "<> NULL" become "IS NULL" and "IS NOT NULL" (not in the Set list of an
//   Update, where "= NULL" assigns);
// - column types of CREATE TABLE and ALTER TABLE ... ADD become SQLite's, text columns with the
//   text collation and a width check in GBK bytes;
// - an index named like a table gets a name of its own, and DROP INDEX ... ON follows it;
// - "col Like 'prefix*'" on a text column also gets the equivalent range on the column, so that
//   an index on it serves the query;
// - when rows may be refused silently, Insert and Update skip refused rows.

#include <QString>
#include <optional>
#include <vector>

#include "platform/db/ColumnDef.h"

namespace platform::db {

// What the rewriter needs to know about the database's tables.
class SchemaLookup {
public:
    virtual ~SchemaLookup() = default;
    virtual bool HasTable(const QString& name) = 0;
    virtual bool HasIndex(const QString& name) = 0;
    // The kind of a column, or nothing when the table or column does not exist.
    virtual std::optional<ColumnKind> KindOf(const QString& table, const QString& column) = 0;
};

// One item of a select list, for naming the columns of the result.
struct SelectItem {
    enum class Kind { Plain, Alias, Expression, Star };
    Kind kind;
    QString name;  // the alias of an Alias
};

struct RewriteResult {
    QString sql;
    bool isSelect = false;
    std::vector<SelectItem> selectItems;  // of the first select list
};

// The name an index gets when its own name is that of a table.
QString SeparateIndexName(const QString& name);

RewriteResult RewriteSql(const QString& sql, SchemaLookup& schema, bool skipRefusedRows);

}  // namespace platform::db
