#pragma once
// The accounting options of the business data file that the voucher lines of a document read,
// and those lines as texts, for the tests of the voucher lines with and without the windows.

#include <QStringList>

#include "core/data/VoucherRecords.h"
#include "platform/db/Database.h"

// CsN 2, 3, 6 and 7 of the accounting options (SysCsTab, Cs 1): whether purchases and sales keep
// their tax apart, and whether receivables and payables include it.
inline void SetAccountingOptions(platform::db::Database& data, int csn2, int csn3, int csn6,
                                 int csn7) {
    data.Execute(QStringLiteral("Delete From SysCsTab Where Cs=1"));
    const int values[][2] = {{2, csn2}, {3, csn3}, {6, csn6}, {7, csn7}};
    for (const auto& value : values)
        data.Execute(QStringLiteral("Insert Into SysCsTab VALUES(1,%1,'','%2')")
                         .arg(value[0])
                         .arg(value[1]));
}

// "account side memo amount" per line.
inline QStringList VoucherLinesText(const CVoucherLineArray& lines) {
    QStringList texts;
    for (int i = 0; i < lines.GetSize(); ++i)
        texts << QStringLiteral("%1 %2 %3 %4")
                     .arg(lines.GetAt(i).KNO)
                     .arg(lines.GetAt(i).F)
                     .arg(lines.GetAt(i).MRY)
                     .arg(lines.GetAt(i).MY);
    return texts;
}
