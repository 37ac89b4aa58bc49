#pragma once
// CFormRowArray: the rows of a form document, one CTextArray of cell texts per row.

#include <QList>
#include <algorithm>

#include "core/text/Containers.h"
#include "core/text/TextArray.h"

class CFormRowArray {
public:
    int GetSize() const { return int(m_rows.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    int Add(const CTextArray& row) {
        m_rows.append(row);
        return GetSize() - 1;
    }
    // Inserts count copies at the index (clamped to the end).
    void InsertAt(int index, const CTextArray& row, int count = 1) {
        index = std::clamp(index, 0, GetSize());
        for (int i = 0; i < count; ++i) m_rows.insert(index, row);
    }
    void RemoveAt(int index, int count = 1) {
        if (index < 0 || index >= GetSize()) return;
        m_rows.remove(index, std::min(count, GetSize() - index));
    }
    // New rows are empty.
    void SetSize(int count) { m_rows.resize(std::max(count, 0)); }
    void RemoveAll() { m_rows.clear(); }
    CTextArray& ElementAt(int index) { return m_rows[index]; }
    CTextArray& operator[](int index) { return m_rows[index]; }
    const CTextArray& operator[](int index) const { return m_rows[index]; }

private:
    QList<CTextArray> m_rows;
};

// Per note row, the indexes of its system notes.
using CLongArrayArray = QList<CLongArray>;
