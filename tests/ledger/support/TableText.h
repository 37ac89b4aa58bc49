#pragma once
// The rows of a query as one text: columns joined by "|", rows by ";", a number with decimals
// in its shortest form (150.0 reads "150", 12.35 stays "12.35"), other texts as stored.

#include <QString>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

inline QString TableText(platform::db::Database& database, const QString& sql) {
    QString rows;
    for (platform::db::Recordset query(database, sql); !query.IsEOF(); query.MoveNext()) {
        if (!rows.isEmpty()) rows += u';';
        for (int column = 0; column < query.ColumnCount(); ++column) {
            if (column > 0) rows += u'|';
            QString text = query.GetText(column);
            bool number = false;
            const double value = text.toDouble(&number);
            if (number && text.contains(u'.')) text = QString::number(value, 'g', 15);
            rows += text;
        }
    }
    return rows;
}
