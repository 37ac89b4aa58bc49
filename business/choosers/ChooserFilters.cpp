/*
 * Converts the choosers' month and operator filters between filter texts and list entries; an
 * entry's index in the month list equals the month number.
 */
#include "business/choosers/ChooserFilters.h"

#include "shell/operators/OperatorRecord.h"
#include "ui/dialogs/DropDownList.h"

namespace {

const char* const kMonthNames[] = {"",       "一  月", "二  月", "三  月", "四  月",
                                   "五  月", "六  月", "七  月", "八  月", "九  月",
                                   "十  月", "十一月", "十二月"};

}  // namespace

void choosers::FillMonths(ui::DropDownList* box) {
    for (const char* name : kMonthNames) box->addItem(QString::fromUtf8(name));
}

int choosers::MonthOfFilter(const QString& text) {
    bool number = false;
    // Empty or non-numeric text leaves number false, so " 03 " gives 3 while "13" and "abc" give
    // 0.
    const int month = text.trimmed().toInt(&number);
    return number && month >= 1 && month <= 12 ? month : 0;
}

QString choosers::MonthFilterText(int month) {
    return month == 0 ? QString() : QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

void choosers::FillOperatorCombo(ui::DropDownList* box, const QString& current,
                                 platform::db::Database& database) {
    box->clear();
    box->addItem(QString());
    COperatorArray operators;
    LoadOperators(operators, database, false);
    int selected = 0;
    for (int i = 0; i < operators.GetSize(); ++i) {
        box->addItem(OperatorEntryText(operators[i]));
        // Entry 0 is the blank one, so operator i sits at i + 1; selected stays 0 until the first
        // match, which later matches don't replace.
        if (selected == 0 && !current.isEmpty() && operators[i].number.startsWith(current))
            selected = i + 1;
    }
    box->setCurrentIndex(selected);
}
