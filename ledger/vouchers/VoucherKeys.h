#pragma once
// The tables of other modules that point to vouchers by month and number (announced at start-up in
// the registry of key references, core/session/KeyReferences.h), so that a deleted, reviewed or
// cancelled voucher carries them along.

#include <QString>
#include <vector>

// One table of another module that points to vouchers: its month and number columns and, for the
// update keys, the column to set.
struct KeyReference {
    QString table;
    QString monthColumn;
    QString numberColumn;
    QString rest;
};

// Every registered module's tables under the key, in registration order; entries whose column
// list lacks the month and number columns are left out.
std::vector<KeyReference> VoucherReferences(const QString& key);
