#pragma once
// What the voucher store and review ask of the application: the logged-in operator and the tables
// of other modules that point to vouchers by month and number (announced through their data
// types' key references), so that a deleted, reviewed or cancelled voucher carries them along.

#include <QString>
#include <vector>

// The logged-in operator's number; empty without an application.
QString LoggedInOperator();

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
