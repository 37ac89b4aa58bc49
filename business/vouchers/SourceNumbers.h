#pragma once
// The numbers of the source lines a voucher is built from, looked at before they are added up.
// A value that is no finite number (DataFileNumber.h: a text that is not wholly one, an infinity,
// a blob) would be added up as 0, and a voucher built from it would mark its documents booked
// without their amounts. So the builder refuses a document whose line holds such a value, naming
// the document, the line and the field. An empty value (NULL, or a text of blanks) is refused
// where the field holds the amount the line is booked with, and is 0 where it holds a tax or a
// quantity, which the other program leaves empty on lines without tax or quantity.
//
//   const QString why =
//       SourceNumbersRefusal(dataSet, GoodsLineNumbers(0), GoodsDocumentRows(0, "000001"));
//   if (!why.isEmpty()) refuse(why);

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {
class Database;
}

// One number column of the source lines.
struct SourceNumberColumn {
    QString column;
    // The field as a refusal names it.
    QString caption;
    // The line's amount: an empty value is refused too.
    bool required = false;
};

// The rows to look at: those of `table` that `where` selects (its "?" bound to `values` in
// order), with the document number in `documentColumn`. The rows are read in document number
// order and, within a document, in `lineOrder`; a line is counted from 1 within its document.
struct SourceRows {
    QString table;
    QString documentColumn;
    QString where;
    QStringList values;
    QString lineOrder;
};

// The lines of one goods document (P3 of the type and number, in line order), of one settlement
// (MoneySheet) and of the cost rows of a month ("01".."12") of the type (P3).
SourceRows GoodsDocumentRows(int type, const QString& number);
SourceRows SettlementRows(int type, const QString& number);
SourceRows CostMonthRows(int type, const QString& month);

// The number columns each kind's voucher lines read: of the goods documents (kinds 0, 5, 6), of
// the cost rows (kinds 1 to 4) and of the settlements (kinds 7, 8); empty for no such kind.
QList<SourceNumberColumn> GoodsLineNumbers(int kind);
QList<SourceNumberColumn> CostRowNumbers(int kind);
QList<SourceNumberColumn> SettlementLineNumbers();

// The refusal naming the first line, in document and line order, whose column holds no number
// (in the order of `columns`); empty when every line is fit to be added up.
QString SourceNumbersRefusal(platform::db::Database& dataSet,
                             const QList<SourceNumberColumn>& columns, const SourceRows& rows);
