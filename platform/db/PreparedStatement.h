#pragma once
// One SQL text of the system's dialect with "?" in place of its values, prepared once and run
// as often as needed with values bound to it: the way to run a statement many times (a bulk
// insert, a lookup for every line of a book), and the way to put a value that comes from a user,
// a file or the clipboard into a statement. Bound values arrive exactly: doubles without a trip
// through a text, texts with their quotes.
//
//     PreparedStatement insert(db, "Insert Into P0(KNO,F,MY) Values(?,?,?)");
//     for (const Line& line : lines) {
//         insert.BindText(1, line.code);
//         insert.BindLong(2, line.side);
//         insert.BindDouble(3, line.amount);
//         insert.Execute();  // and ready for the next row
//     }
//
// The text is rewritten like any other (Like, Left(, text "+"), and its statement comes from
// the connection's cache of prepared statements and goes back to it. Parameters are numbered
// from 1 in the order of the "?" in the text. Every refusal throws DbException.

#include <QByteArrayView>
#include <QString>
#include <memory>

#include "platform/db/Database.h"
#include "platform/db/StatementCache.h"

namespace platform::db {

class PreparedStatement {
public:
    // Prepares the text. Options as Database::Execute's: without FailOnError, Insert and Update
    // skip the rows the engine refuses instead of failing.
    PreparedStatement(Database& db, const QString& sql, int options = Database::FailOnError);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    int ParameterCount() const;
    void BindText(int index, const QString& value);
    void BindLong(int index, qint32 value);
    void BindDouble(int index, double value);
    void BindNull(int index);

    // Runs the statement to its next row: true on a row, false at its end.
    bool Step();
    // Runs a statement that changes data to its end, gives the number of rows it changed and
    // resets it for the next run.
    int Execute();
    // Makes the statement ready to run again from the start; the bound values are cleared.
    void Reset();

    // Values of the current row; a NULL reads as 0, 0.0 or the empty text, a text without its
    // trailing blanks. Throws without a current row or for a column the statement lacks.
    int ColumnCount() const;
    bool IsNull(int column) const;
    qint32 GetLong(int column) const;
    double GetDouble(int column) const;
    QString GetText(int column) const;
    // The text of a column as UTF-8 without its trailing blanks, a number as the engine writes
    // it, valid until the next Step or Reset: for reading many rows without a QString each.
    QByteArrayView GetUtf8(int column) const;

private:
    void Bound(int index, int rc);
    void CheckRow(int column) const;
    [[noreturn]] void ThrowNoValue() const;

    Database& db_;
    QString sql_;
    std::shared_ptr<const RewriteResult> query_;
    CachedStatement stmt_;
    bool onRow_ = false;
    // The current row's column count, taken at each Step: a statement the engine prepared again
    // after a change of the schema may have other columns.
    int columns_ = 0;
};

}  // namespace platform::db
