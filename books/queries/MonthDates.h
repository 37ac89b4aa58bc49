#pragma once
// The first and last days of the business months a book query needs, each read from the
// calendar once per query (a book closes up to twelve months, and each close needs its date).

#include <QString>
#include <array>

namespace platform::db {
class Database;
}

class BusinessMonthDates {
public:
    explicit BusinessMonthDates(platform::db::Database& database) : m_database(database) {}
    // "yyyymmdd" of the month given as "01".."12" (a text that is not a month counts as the
    // nearest one, as the calendar does).
    QString First(const QString& month);
    QString Last(const QString& month);

private:
    platform::db::Database& m_database;
    std::array<QString, 12> m_first;
    std::array<QString, 12> m_last;
};
