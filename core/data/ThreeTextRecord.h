#pragma once
// ThreeTextRecord: a code, a name and a linked text, the row of the small code lists of the
// books: the ledger's currencies (code, name, exchange gain/loss account), the business data's
// cash accounts and other lists of a code, a name and an account. Records are equal when all
// three texts are equal exactly.

#include <QString>

struct ThreeTextRecord {
    ThreeTextRecord() = default;
    ThreeTextRecord(const QString& code, const QString& name, const QString& third)
        : m_code(code), m_name(name), m_third(third) {}

    void Clear() {
        m_code.clear();
        m_name.clear();
        m_third.clear();
    }
    void Assign(const ThreeTextRecord& other) { *this = other; }
    bool operator==(const ThreeTextRecord& other) const = default;

    QString m_code;
    QString m_name;
    QString m_third;  // for a currency: its exchange gain/loss account
};
