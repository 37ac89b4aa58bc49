#pragma once
// The elements of a form layout: one column (FormColumnRecord) with its six-part definition text,
// one block of the column head (FormHeadCellRecord) and one note above or below the table
// (FormHeadNoteRecord), with the arrays the layout keeps them in.
//
// A column definition reads "title/type/alignment/tk/scale/formula": t the total kind (0 none,
// 1 vertical sum, 2 the formula over the other totals), k the column kind (0 fixed, 1 formula,
// 2 computed); the formula is all that remains, "/" included:
//
//   FormColumnRecord column;
//   column.Set(103, 1414, 2, 2, QStringLiteral("借方金额/NUMBER/RIGHT"));
//   column.ParseDefinition(title, type, align, kind, formula, scale, total);   // total 1

#include <QList>
#include <QRect>
#include <QString>
#include <algorithm>

class FormColumnRecord {
public:
    FormColumnRecord() = default;
    FormColumnRecord(const FormColumnRecord&) = default;
    FormColumnRecord& operator=(const FormColumnRecord&) = default;
    virtual ~FormColumnRecord() = default;

    void Set(int type, int fact, int less, int more, const QString& formula);
    // Splits sFormula; defaults: empty title, "MDBSTRING", "LEFT", kind 0, no formula, scale 0,
    // total 1 (0 unless the type begins with "NUMBER").
    void ParseDefinition(QString& title, QString& valueType, QString& align, int& columnKind,
                         QString& formula, int& scale, int& totalKind) const;
    // Writes sFormula from the parts; a column kind other than 0 removes the field id from nType.
    void BuildDefinition(const QString& title, const QString& valueType, const QString& align,
                         int columnKind, const QString& formula, int scale, int totalKind);
    // The column's title: the definition up to the first "/".
    QString GetTitle() const { return sFormula.section(u'/', 0, 0); }

    // nType holds the field the column shows in its last two digits (0 for a column of the
    // layout's own) and kShown when the column is shown.
    static constexpr qint32 kShown = 100;
    int FieldId() const { return nType % kShown; }
    bool IsShown() const { return nType >= kShown; }
    void SetShown(bool shown) { nType = FieldId() + (shown ? kShown : 0); }

    friend bool operator==(const FormColumnRecord& a, const FormColumnRecord& b) {
        return a.nType == b.nType && a.nFact == b.nFact && a.nLess == b.nLess &&
               a.nMore == b.nMore && a.sFormula == b.sFormula;
    }

    qint32 nType = 0;  // field id (last two digits), + kShown when shown
    qint32 nFact = 0;  // display width × 100 + edit width, in characters
    qint32 nLess = 0;  // minimum decimals
    qint32 nMore = 0;  // maximum decimals
    QString sFormula;  // the definition text
};

class FormHeadCellRecord {
public:
    FormHeadCellRecord() = default;
    FormHeadCellRecord(const FormHeadCellRecord&) = default;
    FormHeadCellRecord& operator=(const FormHeadCellRecord&) = default;
    virtual ~FormHeadCellRecord() = default;

    void Set(int left, int top, int right, int bottom, const QString& words);

    friend bool operator==(const FormHeadCellRecord& a, const FormHeadCellRecord& b) {
        return a.nCol1 == b.nCol1 && a.nRow1 == b.nRow1 && a.nCol2 == b.nCol2 &&
               a.nRow2 == b.nRow2 && a.sWords == b.sWords;
    }

    // Columns and rows count from 1.
    qint32 nCol1 = 0;
    qint32 nRow1 = 0;
    qint32 nCol2 = 0;
    qint32 nRow2 = 0;
    QString sWords;
};

class FormHeadNoteRecord {
public:
    FormHeadNoteRecord() = default;
    FormHeadNoteRecord(const FormHeadNoteRecord&) = default;
    FormHeadNoteRecord& operator=(const FormHeadNoteRecord&) = default;
    virtual ~FormHeadNoteRecord() = default;

    void Set(int isTail, int row, int colPercent, int isUse, int isSystem, const QString& note,
             const QString& words);

    friend bool operator==(const FormHeadNoteRecord& a, const FormHeadNoteRecord& b) {
        return a.bIsTail == b.bIsTail && a.nRow == b.nRow && a.nColPecent == b.nColPecent &&
               a.bIsUse == b.bIsUse && a.bIsSystem == b.bIsSystem && a.sNote == b.sNote &&
               a.sWords == b.sWords;
    }

    qint32 bIsTail = 0;     // 0 head, 1 foot
    qint32 nRow = 0;        // row within its side, from 0
    qint32 nColPecent = 0;  // edit length × 100 + position in percent of the table width
    qint32 bIsUse = 0;      // printed on pre-printed forms
    qint32 bIsSystem = 0;   // the document supplies the text
    QString sNote;          // name
    QString sWords;         // text shown
};

// The arrays of a layout, held by value.
template <typename T>
class CRecordArray {
public:
    int GetSize() const { return int(m_items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    int Add(const T& item) {
        m_items.append(item);
        return GetSize() - 1;
    }
    // Inserts count copies at the index (clamped to the end); later elements move back.
    void InsertAt(int index, const T& item, int count = 1) {
        index = std::clamp(index, 0, GetSize());
        for (int i = 0; i < count; ++i) m_items.insert(index, item);
    }
    void RemoveAt(int index, int count = 1) {
        if (index < 0 || index >= GetSize()) return;
        m_items.remove(index, std::min(count, GetSize() - index));
    }
    void RemoveAll() { m_items.clear(); }
    T& ElementAt(int index) { return m_items[index]; }
    const T& GetAt(int index) const { return m_items[index]; }
    T& operator[](int index) { return m_items[index]; }
    const T& operator[](int index) const { return m_items[index]; }

    friend bool operator==(const CRecordArray& a, const CRecordArray& b) {
        return a.m_items == b.m_items;
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    QList<T> m_items;
};

class CFormColumnArray : public CRecordArray<FormColumnRecord> {};
class CFormHeadCellArray : public CRecordArray<FormHeadCellRecord> {};
class CFormHeadNoteArray : public CRecordArray<FormHeadNoteRecord> {};
