#include "platform/db/Recordset.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/db/Database.h"
#include "platform/db/SqlRewriter.h"
#include "platform/db/Statement.h"

namespace platform::db {
namespace {

QString ExpressionName(int position) {
    return QStringLiteral("Expr1%1").arg(position, 3, 10, QLatin1Char('0'));
}

QString EngineName(sqlite3_stmt* stmt, int i) {
    return QString::fromUtf8(sqlite3_column_name(stmt, i));
}

QString ItemName(sqlite3_stmt* stmt, int i, const SelectItem& item) {
    switch (item.kind) {
        case SelectItem::Kind::Expression:
            return ExpressionName(i);
        case SelectItem::Kind::Star:
            return EngineName(stmt, i);
        default:
            return item.name;
    }
}

// Names the result columns from the select list. A "*" stands for as many columns as the
// result has beyond the other items; when there are several, the columns between the first and
// the last are named by the engine (a column of a table by its name, anything else as an
// expression).
QStringList ColumnNames(sqlite3_stmt* stmt, const RewriteResult& query) {
    const int count = sqlite3_column_count(stmt);
    const auto& items = query.selectItems;
    const int itemCount = int(items.size());
    int firstStar = itemCount, lastStar = -1;
    for (int k = 0; k < itemCount; ++k)
        if (items[size_t(k)].kind == SelectItem::Kind::Star) {
            firstStar = std::min(firstStar, k);
            lastStar = k;
        }
    const int tail = lastStar < 0 ? 0 : itemCount - 1 - lastStar;
    const bool lineUp = lastStar < 0 ? itemCount == count : firstStar + tail <= count;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        if (lineUp && i < std::min(firstStar, itemCount))
            names << ItemName(stmt, i, items[size_t(i)]);
        else if (lineUp && lastStar >= 0 && i >= count - tail)
            names << ItemName(stmt, i, items[size_t(itemCount - (count - i))]);
        else if (lineUp && firstStar == lastStar)
            names << EngineName(stmt, i);
        else
            names << (sqlite3_column_table_name(stmt, i) ? EngineName(stmt, i) : ExpressionName(i));
    }
    return names;
}

}  // namespace

Recordset::Recordset(Database& db, const QString& sql) : db_(db), sql_(sql) {
    const auto query = db_.Rewrite(sql, false);
    stmt_ = db_.Prepare(*query, sql);
    Step();
    // Named after the first step: a statement kept from before another connection changed the
    // table is prepared again by that step, and may have more columns now.
    names_ = ColumnNames(stmt_.get(), *query);
}

Recordset::~Recordset() = default;

void Recordset::Step() {
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) {
        eof_ = false;
    } else if (rc == SQLITE_DONE) {
        eof_ = true;
    } else {
        eof_ = true;
        ThrowEngineError(sqlite3_db_handle(stmt_.get()), sql_);
    }
}

void Recordset::MoveNext() {
    if (eof_) throw DbException(QStringLiteral("No current record."), sql_);
    Step();
}

QString Recordset::ColumnName(int column) const {
    if (column < 0 || column >= names_.size())
        throw DbException(QStringLiteral("Item not found in this collection."), sql_);
    return names_[column];
}

int Recordset::ColumnIndex(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    throw DbException(QStringLiteral("Item not found in this collection: ") + name, sql_);
}

void Recordset::CheckRow(int column) const {
    if (eof_) throw DbException(QStringLiteral("No current record."), sql_);
    if (column < 0 || column >= names_.size())
        throw DbException(QStringLiteral("Item not found in this collection."), sql_);
}

bool Recordset::IsNull(int column) const {
    CheckRow(column);
    return sqlite3_column_type(stmt_.get(), column) == SQLITE_NULL;
}

qint32 Recordset::GetLong(int column) const {
    CheckRow(column);
    return ReadLong(stmt_.get(), column);
}

double Recordset::GetDouble(int column) const {
    CheckRow(column);
    return sqlite3_column_double(stmt_.get(), column);
}

QString Recordset::GetText(int column) const {
    CheckRow(column);
    return ReadTrimmedText(stmt_.get(), column);
}

void Recordset::ReadText(int column, QString& value) const {
    CheckRow(column);
    ReadTrimmedText(stmt_.get(), column, value);
}

}  // namespace platform::db
