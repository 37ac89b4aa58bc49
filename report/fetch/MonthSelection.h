#pragma once
// CMonthSelection: the months a fetch function's month argument chose ("1:3;5" within, or one
// month before or up to which). The calculator writes the SQL condition on the month column from
// it, and a calculation run answering fetches from sums it read per month tests those sums'
// months against the same selection, so both ways count exactly the same rows.
//
//   CMonthSelection months;                      // filled by CCaculateChild::BuildMonthSelection
//   months.Condition("TT", "CER")                // ((TT='03') AND CER<>'') for month 3, mode 0
//                                                // (TT<'03' OR (TT='03' AND (CER='' Or CER Is
//                                                // Null))) for month 3, mode 1
//   months.Contains(groupMonth, false, blank)    // what that condition says of a row

#include <QByteArray>
#include <QList>
#include <QString>

struct CMonthSelection {
    // 0: rows within the months whose blank-test column is filled (the voucher lines); 1: rows
    // before the month and the month's rows whose blank-test column is empty or NULL (the
    // opening rows, core/data/LineStatus.h); 2: rows up to and including the month. Modes 1 and
    // 2 hold one single month.
    int mode = 0;
    struct Piece {
        // Month numbers as the condition writes them: at least two digits ("03", "123").
        QByteArray first;
        QByteArray last;
    };
    QList<Piece> pieces;

    // "(...)" on the month column, and on the blank-test column unless that is empty.
    QString Condition(const QString& monthColumn, const QString& blankColumn) const;
    // Whether a row meets Condition(month, blank) with a blank-test column: its month text (UTF-8,
    // or null), its blank-test column empty (1), filled (0) or null (-1). Texts compare as the
    // database compares them (case and trailing blanks ignored), NULL as SQL has it.
    bool Contains(const QByteArray& month, bool monthNull, int blank) const;
};
