/*
 * Keeps the texts of a book row and cuts dates by position: "20070331" gives 2007, 03 and 31, and
 * a shorter text leaves later parts empty.
 */
#include "books/queries/BookRowTexts.h"

void BookRowTexts::ClearTexts() {
    m_year.clear();
    m_month.clear();
    m_day.clear();
    m_voucherNo.clear();
    m_memo.clear();
    m_operator.clear();
}

void BookRowTexts::SetDate(const QString& date) {
    m_year = date.left(4);
    m_month = date.mid(4, 2);
    m_day = date.mid(6, 2);
}

void BookRowTexts::ShareDate(const BookRowTexts& other) {
    m_year = other.m_year;
    m_month = other.m_month;
    m_day = other.m_day;
}
