#pragma once
// CQvDataArray: the records of a catalogue as loaded. Its elements are base records (values and
// options only); to run a catalogue operation on one, copy it into a record of the catalogue's
// class (CQvData::CreateSameKind, CQvData::Copy).

#include <algorithm>
#include <utility>
#include <vector>

#include "core/catalog/QvData.h"

class CQvDataArray {
public:
    int GetSize() const { return int(m_records.size()); }
    bool IsEmpty() const { return m_records.empty(); }

    CQvData& ElementAt(int index) { return m_records.at(index); }
    const CQvData& ElementAt(int index) const { return m_records.at(index); }
    CQvData& operator[](int index) { return ElementAt(index); }
    const CQvData& operator[](int index) const { return ElementAt(index); }

    // Appends a base copy of the record and returns its index.
    int Add(const CQvData& record) {
        m_records.emplace_back(record);
        return GetSize() - 1;
    }
    // Appends the record's values, taken over from it.
    int Add(CQvData&& record) {
        m_records.emplace_back(std::move(record));
        return GetSize() - 1;
    }
    // Room for the count of records without moving the array again.
    void Reserve(int count) { m_records.reserve(size_t(std::max(count, 0))); }
    // New elements are empty base records.
    void SetSize(int count) { m_records.resize(count < 0 ? 0 : count); }
    void RemoveAt(int index) { m_records.erase(m_records.begin() + index); }
    void RemoveAll() { m_records.clear(); }

private:
    std::vector<CQvData> m_records;
};
