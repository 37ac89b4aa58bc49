// Editing several catalogue records at once: reloading them with the columns on which they all
// agree, and giving each the chosen new values.

#include <cmath>

#include "core/catalog/QvData.h"
#include "core/catalog/QvDataArray.h"

// Works in two passes: each record is read again by its key, then every column is compared with
// the first record that remains.
void CQvData::ReloadRecords(platform::db::Database& database, CQvData& sameFlags, CQvData& common,
                            CQvDataArray& records) {
    DescribeTable();
    for (int i = 0; i < records.GetSize();) {
        std::unique_ptr<CQvData> record = CreateSameKind();
        record->Copy(records[i]);
        if (record->LoadFirst(database, kWhereKey, false) == 0) {
            // The index stays where it is after a removal, since the next record has moved into
            // this place.
            records.RemoveAt(i);
        } else {
            records[i].Copy(*record);
            ++i;
        }
    }
    // Cleared before the exit for an empty array, so the caller does not go on with values of an
    // earlier selection.
    sameFlags.ClearValues();
    common.ClearValues();
    if (records.IsEmpty()) return;

    const CQvData& first = records[0];
    // Takes all values of the first record, also those on which the others differ; a value holds
    // for all records only where its flag is set. The flags start as a copy merely to get arrays
    // of the same size. A single record gets every flag set.
    common.Copy(first);
    sameFlags.Copy(first);
    for (int c = 0; c < first.m_longValues.GetSize(); ++c) {
        bool same = true;
        for (int r = 1; same && r < records.GetSize(); ++r) {
            same = records[r].m_longValues[c] == first.m_longValues[c];
        }
        sameFlags.m_longValues[c] = same ? 1 : 0;
    }
    for (int c = 0; c < first.m_doubleValues.GetSize(); ++c) {
        bool same = true;
        for (int r = 1; same && r < records.GetSize(); ++r) {
            // Doubles agree within an absolute 1e-6 of the first record: 2.0000005 matches 2,
            // 2.00001 does not.
            same = std::fabs(records[r].m_doubleValues[c] - first.m_doubleValues[c]) <= 1e-6;
        }
        sameFlags.m_doubleValues[c] = same ? 1.0 : 0.0;
    }
    for (int c = 0; c < first.m_textValues.GetSize(); ++c) {
        bool same = true;
        for (int r = 1; same && r < records.GetSize(); ++r) {
            same = records[r].m_textValues[c] == first.m_textValues[c];
        }
        sameFlags.m_textValues[c] = same ? "1" : "0";
    }
}

// Reloading first makes each change start from the row as now stored, and records no longer found
// drop out of the caller's array.
void CQvData::ModifyRecords(platform::db::Database& database, const CQvData& flags,
                            const CQvData& newValues, CQvDataArray& records) {
    CQvData unusedFlags;
    CQvData unusedCommon;
    ReloadRecords(database, unusedFlags, unusedCommon, records);
    for (int i = 0; i < records.GetSize(); ++i) {
        // The hook may narrow the flags or adjust the values for this record only.
        CQvData recordFlags(flags);
        CQvData recordValues(newValues);
        std::unique_ptr<CQvData> scratch = CreateSameKind();
        scratch->Copy(records[i]);
        // The hook runs on a scratch copy, so changes it makes to its own values are not written;
        // only the flags and values passed to it carry over.
        scratch->PrepareModify(database, recordFlags, recordValues);

        std::unique_ptr<CQvData> changed = CreateSameKind();
        changed->Copy(records[i]);
        changed->TakeFlaggedValues(recordFlags, recordValues);
        // The array element still holds the reloaded values here, so Modify gets the old state
        // beside the new one.
        changed->Modify(database, records[i], true);
    }
}

// Overwrites only flagged columns. A column beyond the end of either array keeps its value, so
// records with shorter arrays can be passed.
void CQvData::TakeFlaggedValues(const CQvData& flags, const CQvData& values) {
    const auto inRange = [](const auto& flagArray, const auto& valueArray, int c) {
        return c < flagArray.GetSize() && c < valueArray.GetSize();
    };
    for (int c = 0; c < m_longValues.GetSize(); ++c) {
        if (inRange(flags.m_longValues, values.m_longValues, c) && flags.m_longValues[c] == 1) {
            m_longValues[c] = values.m_longValues[c];
        }
    }
    // A double flag counts as set within 0.0001 of 1: 0.99995 is taken, 0.999 is not.
    for (int c = 0; c < m_doubleValues.GetSize(); ++c) {
        if (inRange(flags.m_doubleValues, values.m_doubleValues, c) &&
            std::fabs(flags.m_doubleValues[c] - 1.0) < 0.0001) {
            m_doubleValues[c] = values.m_doubleValues[c];
        }
    }
    for (int c = 0; c < m_textValues.GetSize(); ++c) {
        if (inRange(flags.m_textValues, values.m_textValues, c) && flags.m_textValues[c] == "1") {
            m_textValues[c] = values.m_textValues[c];
        }
    }
}
