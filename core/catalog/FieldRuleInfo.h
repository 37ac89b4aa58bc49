#pragma once
// The edit rule of one catalogue column, tested when a record is written: the caption shown in
// messages, the type filter and two limits handed to ValidateTypedInput, and whether a
// text column may stay empty. On the code column the second limit is also the maximum code
// length, which bounds the renaming of a subtree.

#include <QString>
#include <vector>

struct FieldRuleInfo {
    QString m_columnName;  // the plain column name
    QString m_caption;     // the column's title in messages
    QString m_valueText;   // the record's value written as text while checking
    QString m_typeSpec;    // "NUMBER 1 13", "CLASSNOSTRING", "MDBSTRING" ...; empty: no check
    int m_emptyAllowed = 1;
    // Limits handed to the input check; for a double column also the minimum and maximum
    // number of decimals written into the value text.
    int m_firstLimit = 0;
    int m_secondLimit = 0;

    // Sets everything but the column name and the value text.
    void Set(const QString& caption, const QString& typeSpec, int firstLimit, int secondLimit,
             int emptyAllowed = 1);
};

// One rule per column, in column order.
using CFieldRuleArray = std::vector<FieldRuleInfo>;
