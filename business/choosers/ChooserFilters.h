#pragma once
// The month and operator filters the document choosers share.

#include <QString>

namespace platform::db {
class Database;
}

namespace ui {
class DropDownList;
}

namespace choosers {

// Fills the month list: an empty entry for all months, then the twelve months.
void FillMonths(ui::DropDownList* box);

// The month (1 to 12) a filter text names; 0, for all months, when it names none.
int MonthOfFilter(const QString& text);

// The filter text of a month: "01" to "12", empty for 0 (all months).
QString MonthFilterText(int month);

// Fills the operator list: an empty entry, then "number_name" of each operator; selects the
// first operator whose number starts with `current`, else the empty entry.
void FillOperatorCombo(ui::DropDownList* box, const QString& current,
                       platform::db::Database& database);

}  // namespace choosers
