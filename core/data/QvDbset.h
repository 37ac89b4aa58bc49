#pragma once
// QV_Dbset: the recordset through which every table is read. Its columns are fixed at run time:
// the caller gives the numbers of long, double and text columns, names each column by index in
// the three name lists, opens the recordset with an SQL text and reads the current row from the
// three value arrays by index. Columns are found by name, never by their place in the select
// list; a computed column without an alias is named "Expr1" followed by its zero-based position
// in three digits ("Expr1000", "Expr1002"). Texts carry no trailing blanks.
//
// Nothing is caught here: an SQL error, a missing table or column, or a name that is not in the
// result raises platform::db::DbException to the caller.

#include <QString>
#include <memory>
#include <vector>

#include "core/text/Containers.h"
#include "core/text/TextArray.h"

namespace platform::db {
class Database;
class Recordset;
}  // namespace platform::db

class QV_Dbset {
public:
    QV_Dbset(int longCount, int doubleCount, int textCount, platform::db::Database& database);
    virtual ~QV_Dbset();
    QV_Dbset(const QV_Dbset&) = delete;
    QV_Dbset& operator=(const QV_Dbset&) = delete;

    // Runs the query, binds the named columns and reads the first row (closing a recordset that
    // is still open first).
    void Open(const QString& sql);
    void Close();
    bool IsOpen() const { return m_recordset != nullptr; }
    // TRUE when there is no current row (also before Open).
    bool IsEOF() const;
    // Moves to the next row and reads it; the values stay valid until the next move.
    void MoveNext();

    // The SQL is always given to Open.
    virtual QString GetDefaultSQL() const { return {}; }
    int GetFieldCount() const { return m_nLongCount + m_nDoubleCount + m_nTextCount; }

    const int m_nLongCount;
    const int m_nDoubleCount;
    const int m_nTextCount;
    CLongArray m_longValues;
    CDoubleArray m_doubleValues;
    CTextArray m_textValues;
    CTextArray m_longNames;
    CTextArray m_doubleNames;
    CTextArray m_textNames;

protected:
    // Copies the current row into the value arrays, texts right-trimmed.
    virtual void DoFieldExchange();

private:
    platform::db::Database& m_database;
    std::unique_ptr<platform::db::Recordset> m_recordset;
    std::vector<int> m_longColumns;
    std::vector<int> m_doubleColumns;
    std::vector<int> m_textColumns;
};
