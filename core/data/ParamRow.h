#pragma once
// The parameter store: small settings kept as rows (Cs group, CsN number, CsNa name, CsVal
// value) of the table SysCsTab, in the parameter database or in a year data file. A CParamRow is
// at once one row and the object through which the accessors run; it may carry a default
// database that an accessor uses when the call names none. Missing rows are no error (empty text,
// -1, 0); engine errors reach the caller as platform::db::DbException.
//
// Names and values go into the SQL texts with their quotes doubled, so any text comes back as it
// was stored. Group 5 holds the lengths of the code lists (row (5, Cs) for the list of group Cs).

#include <QList>
#include <QString>

#include "core/text/TextArray.h"

namespace platform::db {
class Database;
}

class CParamRowArray;

class CParamRow {
public:
    CParamRow() = default;
    explicit CParamRow(platform::db::Database* database) : m_database(database) {}
    // A copy carries the four values only: it has no database.
    CParamRow(const CParamRow& other) { CopyFrom(other); }
    // Assignment copies the four values and keeps this row's own database.
    CParamRow& operator=(const CParamRow& other) {
        CopyFrom(other);
        return *this;
    }
    virtual ~CParamRow() = default;

    void Set(int cs, int csN, const QString& csNa, const QString& csVal);
    // Cs and CsN 0, both texts empty; the database stays.
    void Clear();
    void CopyFrom(const CParamRow& other);

    platform::db::Database* GetDatabase() const { return m_database; }
    void SetDatabase(platform::db::Database* database) { m_database = database; }

    // These three use the row's default database only; without one they give "", -1 and 0.
    QString GetValueText(int cs, int csN) const;
    // -1 for a missing row or a blank value; otherwise the number at the start of the value
    // ("12.5" gives 12.5, "abc" gives 0).
    double GetValueNumber(int cs, int csN) const;
    // The code list of group cs: exactly as many entries as row (5, cs) says, the values of group
    // cs in CsN order, "未定义" for each entry without a row. 0 and an empty array when the
    // length is 0 or missing.
    int GetValueList(int cs, CTextArray& values) const;

    // Below, the database argument overrides the row's default database.

    // Clears the out row (its database stays); 1 with the first matching row, 0 when there is
    // none, -1 without a database.
    int ReadParam(int cs, int csN, CParamRow& row,
                  platform::db::Database* database = nullptr) const;
    // The value of the row (cs, csN, csNa); empty when there is none; without a database the
    // one-character text NoDatabaseText().
    QString GetValueByName(int cs, int csN, const QString& csNa,
                           platform::db::Database* database = nullptr) const;
    // Appends every row of group cs in CsN order (rows without database); the number appended,
    // -1 without a database.
    int ReadParams(int cs, CParamRowArray& rows, platform::db::Database* database = nullptr) const;
    // Sets the value of every row (cs, csN); adds no row.
    void UpdateParamValue(int cs, int csN, const QString& value,
                          platform::db::Database* database = nullptr) const;
    void DeleteParam(int cs, int csN, platform::db::Database* database = nullptr) const;
    // Inserts one row; the execute options go to the engine unchanged (0 lets a row the engine
    // refuses pass silently, Database::FailOnError throws).
    void InsertParam(CParamRow row, platform::db::Database* database = nullptr,
                     int options = 0) const;
    // Inserts every row in array order, all or none.
    void InsertParams(const CParamRowArray& rows, platform::db::Database* database = nullptr,
                      int options = 0) const;

    // Ordered lists: the entries of list `listNo` share (cs, csN) and CsNa = the list number; each
    // value is the entry's index right-aligned in three characters followed by the text, so that
    // ordering by value gives the index order for up to 1000 entries.
    // Empties the texts and reads the list in order; the count, -1 without a database (the texts
    // then untouched).
    int ReadOrderedList(int cs, int csN, int listNo, CTextArray& texts,
                        platform::db::Database* database = nullptr) const;
    // Adds the texts as list `listNo`, all or none; existing entries stay (DeleteOrderedList
    // first). Needs the database argument: without it nothing is written.
    void WriteOrderedList(int cs, int csN, int listNo, const CTextArray& texts,
                          platform::db::Database* database) const;
    void DeleteOrderedList(int cs, int csN, int listNo,
                           platform::db::Database* database = nullptr) const;

    // The answer of GetValueByName without a database: the character 0xFF, which no stored value
    // holds.
    static QString NoDatabaseText() { return QString(QChar(0xFF)); }

    int Cs = 0;
    int CsN = 0;
    QString CsNa;
    QString CsVal;

private:
    platform::db::Database* Target(platform::db::Database* database) const {
        return database ? database : m_database;
    }

    platform::db::Database* m_database = nullptr;
};

// A list of parameter rows.
class CParamRowArray {
public:
    int GetSize() const { return int(m_rows.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    int Add(const CParamRow& row);
    // Sets the element, growing the array with empty rows when the index lies past the end.
    void SetAtGrow(int index, const CParamRow& row);
    CParamRow& ElementAt(int index) { return m_rows[index]; }
    const CParamRow& ElementAt(int index) const { return m_rows[index]; }
    CParamRow& operator[](int index) { return m_rows[index]; }
    const CParamRow& operator[](int index) const { return m_rows[index]; }
    void RemoveAll() { m_rows.clear(); }

private:
    QList<CParamRow> m_rows;
};
