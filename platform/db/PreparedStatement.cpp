/*
 * Runs one rewritten SQL text through SQLite's bind, step and column calls. The constructor
 * prepares it, and each Bind method hands SQLite's result code to Bound, which throws on a
 * refusal. Step records in onRow_ and columns_ what the getters check through CheckRow before they
 * read a value. Execute drives Step to the end and keeps the bound values, while Reset clears
 * them.
 */
#include "platform/db/PreparedStatement.h"

#include <QStringEncoder>

#include "platform/db/SqlRewriter.h"
#include "platform/db/Statement.h"

namespace platform::db {

PreparedStatement::PreparedStatement(Database& db, const QString& sql, int options)
    : db_(db), sql_(sql) {
    // The flag is true when FailOnError is absent from the options. The rewrite result is kept
    // because Execute passes it to AfterRun.
    query_ = db_.Rewrite(sql, (options & Database::FailOnError) == 0);
    stmt_ = db_.Prepare(*query_, sql);
}

PreparedStatement::~PreparedStatement() = default;

int PreparedStatement::ParameterCount() const {
    return sqlite3_bind_parameter_count(stmt_.get());
}

void PreparedStatement::Bound(int index, int rc) {
    if (rc == SQLITE_OK) return;
    // SQLite gives this code for an index below 1 or above the parameter count.
    if (rc == SQLITE_RANGE)
        throw DbException(QStringLiteral("No parameter %1 in the statement.").arg(index), sql_, rc);
    ThrowEngineError(sqlite3_db_handle(stmt_.get()), sql_);
}

void PreparedStatement::BindText(int index, const QString& value) {
    // Codes, dates and names are short: they are converted on the stack, without an allocation
    // per value (SQLite copies the bytes).
    char buffer[512];
    QStringEncoder encoder(QStringEncoder::Utf8);
    // requiredSpace is an upper bound, so a text that would just fit may still take the heap path.
    if (encoder.requiredSpace(value.size()) <= qsizetype(sizeof buffer)) {
        const char* end = encoder.appendToBuffer(buffer, value);
        Bound(index,
              sqlite3_bind_text(stmt_.get(), index, buffer, int(end - buffer), SQLITE_TRANSIENT));
        return;
    }
    const QByteArray utf8 = value.toUtf8();
    Bound(index, sqlite3_bind_text(stmt_.get(), index, utf8.constData(), int(utf8.size()),
                                   SQLITE_TRANSIENT));
}

void PreparedStatement::BindLong(int index, qint32 value) {
    Bound(index, sqlite3_bind_int(stmt_.get(), index, value));
}

void PreparedStatement::BindDouble(int index, double value) {
    Bound(index, sqlite3_bind_double(stmt_.get(), index, value));
}

void PreparedStatement::BindNull(int index) {
    Bound(index, sqlite3_bind_null(stmt_.get(), index));
}

bool PreparedStatement::Step() {
    const int rc = sqlite3_step(stmt_.get());
    // Set before the error check, so a failed step leaves no current row either.
    onRow_ = rc == SQLITE_ROW;
    if (onRow_) columns_ = sqlite3_column_count(stmt_.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // Reset so that the statement can run again after a refused row.
        sqlite3_reset(stmt_.get());
        db_.ThrowStepError(sql_);
    }
    return onRow_;
}

int PreparedStatement::Execute() {
    sqlite3* db = sqlite3_db_handle(stmt_.get());
    // Tells a run that changed rows from one that did not: for a Select run after an Update of 5
    // rows the total stays the same, and the result is 0 instead of the old 5.
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(db);
    while (Step()) {
    }
    // SQLite keeps the count of the last Insert, Update or Delete across other statements.
    const int changed = sqlite3_total_changes64(db) != changesBefore ? sqlite3_changes(db) : 0;
    db_.recordsAffected_ = changed;
    // Bindings survive this reset, so the next run needs to bind only the values that differ.
    sqlite3_reset(stmt_.get());
    db_.AfterRun(*query_);
    return changed;
}

void PreparedStatement::Reset() {
    sqlite3_reset(stmt_.get());
    sqlite3_clear_bindings(stmt_.get());
    // Otherwise CheckRow would let a getter read from a statement that has no row.
    onRow_ = false;
}

int PreparedStatement::ColumnCount() const {
    return sqlite3_column_count(stmt_.get());
}

// Every value read passes here: a million-row read makes it millions of times.
inline void PreparedStatement::CheckRow(int column) const {
    // One unsigned comparison covers both ends: column -1 becomes 4294967295, beyond any column
    // count.
    if (!onRow_ || static_cast<unsigned>(column) >= static_cast<unsigned>(columns_)) [[unlikely]]
        ThrowNoValue();
}

void PreparedStatement::ThrowNoValue() const {
    // The missing row is reported first, since columns_ may still hold the count of an earlier
    // row.
    if (!onRow_) throw DbException(QStringLiteral("No current record."), sql_);
    throw DbException(QStringLiteral("Item not found in this collection."), sql_);
}

bool PreparedStatement::IsNull(int column) const {
    CheckRow(column);
    return sqlite3_column_type(stmt_.get(), column) == SQLITE_NULL;
}

qint32 PreparedStatement::GetLong(int column) const {
    CheckRow(column);
    return ReadLong(stmt_.get(), column);
}

double PreparedStatement::GetDouble(int column) const {
    CheckRow(column);
    return sqlite3_column_double(stmt_.get(), column);
}

QString PreparedStatement::GetText(int column) const {
    CheckRow(column);
    return ReadTrimmedText(stmt_.get(), column);
}

QByteArrayView PreparedStatement::GetUtf8(int column) const {
    CheckRow(column);
    return ReadTrimmedUtf8(stmt_.get(), column);
}

}  // namespace platform::db
