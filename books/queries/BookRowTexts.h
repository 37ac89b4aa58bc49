#pragma once
// BookRowTexts: the texts every row of an account book carries (date parts, voucher
// number, memo, operator), kept apart from the numbers, which differ from book to book. The
// multi-column book leaves the operator empty.

#include <QString>

class BookRowTexts {
public:
    // Empties every text.
    void ClearTexts();
    // Year, month and day from a "yyyymmdd" text.
    void SetDate(const QString& date);
    // Year, month and day of another row of the same date, sharing its texts.
    void ShareDate(const BookRowTexts& other);

    QString m_year;
    QString m_month;
    QString m_day;
    QString m_voucherNo;
    QString m_memo;
    QString m_operator;
};
