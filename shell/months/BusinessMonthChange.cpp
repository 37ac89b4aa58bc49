#include "shell/months/BusinessMonthChange.h"

#include "core/text/DateHelpers.h"
#include "core/text/IntegerText.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/Messages.h"

using platform::db::Database;

namespace {

constexpr int kYearEndRow = 13;

// The refusal of the date for the calendar row (CsN), or the empty text.
QString CheckYear(int row, int dateYear, int fileYear) {
    const bool valid = row == 1             ? dateYear == fileYear - 1 || dateYear == fileYear
                       : row == kYearEndRow ? dateYear == fileYear || dateYear == fileYear + 1
                                            : dateYear == fileYear;
    return valid ? QString() : QStringLiteral("所设置的年份无效!");
}

QString CheckDay(int year, int month, int day) {
    const int lastDay = DaysInMonth(year, month);
    if (lastDay > 0 && day >= 1 && day <= lastDay) return QString();
    // A month outside 1 to 12 has no days at all; the message then names the longest month.
    return QStringLiteral("设置无效\n%1年%2月份的有效时期范围是1日～%3日")
        .arg(year)
        .arg(month)
        .arg(lastDay > 0 ? lastDay : 31);
}

// The calendar keeps its dates in ascending order: each start lies after the previous start and
// before the next one, and the year end after the start of month 12. A start on or before the
// previous one would put every later date into the wrong month.
QString CheckOrder(const CParamItemArray& items, int index, const QString& value) {
    const int row = items[index].CsN;
    if (row == kYearEndRow)
        return index > 0 && value <= items[index - 1].CsVal
                   ? QStringLiteral("设置无效\n12月结束日已小于或等于12月份起始日!")
                   : QString();
    if (index > 0 && value <= items[index - 1].CsVal)
        return QStringLiteral("设置无效\n本月份起始日已小于或等于上月起始日!");
    if (index + 1 < items.GetSize() && value >= items[index + 1].CsVal)
        return row == 12 ? QStringLiteral("设置无效\n12月份起始日已大于或等于所设置的年终日!")
                         : QStringLiteral("设置无效\n本月份起始日已大于或等于所设置的下月起始!");
    return QString();
}

// Every module may refuse the move (and says why itself) or adjust its data; the calendar row and
// the modules' adjustments are written together.
bool ApplyBusinessMonthChange(Database& database, int row, const QString& value,
                              const QString& oldValue) {
    CSystemApp* app = AfxGetApp();
    if (app && !app->CanChangePeriodDates(row, value, oldValue)) return false;
    platform::db::Transaction transaction(database);
    if (app) app->ChangePeriodDates(row, value, oldValue);
    database.Execute(QStringLiteral("Update SysCsTab Set CsVal='%1' Where CS=4 And Csn=%2")
                         .arg(platform::db::QuoteText(value))
                         .arg(row));
    transaction.Commit();
    return true;
}

}  // namespace

bool SetBusinessMonthValue(Database& database, int year, CParamItemArray& items, int index,
                           const QString& value) {
    if (index < 0 || index >= items.GetSize()) return false;
    if (value.size() != 8 || !IsAllDigits(value)) {
        ui::Tell(QStringLiteral("设置无效,时期应为8位数字!"));
        return false;
    }
    ParamItem& item = items[index];
    if (value == item.CsVal) return false;

    int dateYear = 0;
    int month = 0;
    int day = 0;
    ScanDateText(value, dateYear, month, day);
    for (const QString& refusal :
         {CheckYear(item.CsN, dateYear, year), CheckDay(dateYear, month, day),
          CheckOrder(items, index, value)}) {
        if (refusal.isEmpty()) continue;
        ui::Tell(refusal);
        return false;
    }

    const QString oldValue = item.CsVal;
    if (!ApplyBusinessMonthChange(database, item.CsN, value, oldValue)) return false;
    WriteLogRow(7, QStringLiteral("修改业务月") + oldValue + QStringLiteral("为：") + value);
    item.CsVal = value;
    return true;
}
