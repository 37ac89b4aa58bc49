// The business-month calendar: the lookups every module uses, and dialog 814 moving its dates.

#include <QLabel>
#include <QLineEdit>

#include "core/months/BusinessMonths.h"
#include "shell/months/BusinessMonthDlg.h"
#include "shell/months/BusinessMonthListCtrl.h"
#include "tests/shell/support/AdminFixture.h"
#include "tests/support/DialogDriving.h"
#include "ui/frames/CommandIds.h"

namespace {

using platform::app::IDNO;
using platform::app::IDYES;
using LogList = std::vector<std::pair<int, QString>>;

// The calendar lives in table SysCsTab under CS=4: rows 1 to 12 hold the first day of each
// business month and row 13 the last day of the year. Tests either change these rows directly and
// ask the lookups, or work through the dialog and then read the rows, the messages and the log.
// List rows count from 0, so list row 4 is table row 5, the start of May.
class BusinessMonthsTest : public AdminFixture {
protected:
    // Writes past the dialog, so none of its date checks apply and no log row arises.
    void SetDate(int row, const QString& date) {
        Db().Execute(QStringLiteral("Update SysCsTab Set CsVal='%1' Where CS=4 And CsN=%2")
                         .arg(date)
                         .arg(row));
    }
    QString Date(int row) {
        // The column has a fixed width, so the padding is cut off before comparing.
        return Text(
            QStringLiteral("Select RTrim(CsVal) From SysCsTab Where CS=4 And CsN=%1").arg(row));
    }
    void OpenDialog() {
        dialog = std::make_unique<CBusinessMonthDlg>(Db(), 2007);
        ShowActive(dialog.get());
    }
    // Selects the list row, starts editing it, types the date and applies it.
    void Apply(int row, const QString& date) {
        CBusinessMonthListCtrl& list = *dialog->GetList();
        // Selects exactly one row and clears any selection left by an earlier call.
        for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemSelected(i, i == row);
        // The date field is disabled until this command starts editing, so typing has to come
        // after it.
        list.SendCommand(ui::ID_LIST_MODIFY);
        auto* edit = qobject_cast<QLineEdit*>(Control(dialog.get(), 1012));
        // Editing starts with just the two day digits selected. Without selecting everything, the
        // typed date would replace the day and leave year and month in front.
        edit->selectAll();
        TypeInto(dialog.get(), 1012, date);
        ClickButton(dialog.get(), 1015);
    }

    std::unique_ptr<CBusinessMonthDlg> dialog;
};

TEST_F(BusinessMonthsTest, DatesFallIntoTheirBusinessMonths) {
    // A date before the first start belongs to month 0 and one after the end of the year to month
    // 13. Text that is no date, even with a quote in it, gives 0 and no database error.
    const struct {
        const char* date;
        int month;
    } cases[] = {{"20070315", 3},  {"20061231", 0}, {"20070101", 1}, {"20071231", 12},
                 {"20080101", 13}, {"20070131", 1}, {"20070201", 2}, {"2007'01", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetBusinessMonthOfDate(QString::fromLatin1(c.date), Db()), c.month) << c.date;
}

TEST_F(BusinessMonthsTest, MonthsEndTheDayBeforeTheNextOneStarts) {
    // Months outside 1 to 12 are drawn to the nearest one: 0 answers with the start of January, 13
    // with the start or end of December.
    const struct {
        int month;
        bool end;
        const char* date;
    } defaults[] = {{1, false, "20070101"}, {1, true, "20070131"},  {2, true, "20070228"},
                    {12, true, "20071231"}, {0, false, "20070101"}, {13, false, "20071201"},
                    {13, true, "20071231"}};
    for (const auto& c : defaults)
        EXPECT_EQ(GetBusinessMonthDateText(Db(), c.month, c.end), QString::fromLatin1(c.date))
            << c.month << c.end;

    MakeYearFile(app, YearPath(2008), 2008);
    {
        // The inner block closes the leap-year file before the test goes on with the 2007 one.
        const std::unique_ptr<platform::db::Database> leap =
            platform::db::Database::Open(YearPath(2008));
        EXPECT_EQ(GetBusinessMonthDateText(*leap, 2, true), QStringLiteral("20080229"));
    }

    SetDate(3, QStringLiteral("20070226"));
    // No end is stored for a month: it is the day before the next start, so moving March to 26
    // February ends February on the 25th.
    EXPECT_EQ(GetBusinessMonthDateText(Db(), 2, true), QStringLiteral("20070225"));
    EXPECT_EQ(GetBusinessMonthOfDate(QStringLiteral("20070226"), Db()), 3);
    SetDate(1, QStringLiteral("20061226"));
    SetDate(2, QStringLiteral("20070101"));
    // The day before 1 January lies in the old year, so the step back has to cross both month and
    // year.
    EXPECT_EQ(GetBusinessMonthDateText(Db(), 1, true), QStringLiteral("20061231"));
    int year = 0, month = 0, day = 0;
    GetBusinessMonthDate(year, month, day, Db(), 1, false);
    // Joins the three parts into one number: 2006 * 10000 + 12 * 100 + 26 = 20061226.
    EXPECT_EQ(year * 10000 + month * 100 + day, 20061226);
}

TEST_F(BusinessMonthsTest, DialogListsTheCalendarAndAppliesAChange) {
    OpenDialog();
    CBusinessMonthListCtrl& list = *dialog->GetList();
    // Twelve starts and the end of the year.
    ASSERT_EQ(list.GetItemCount(), 13);
    EXPECT_EQ(list.GetItemText(0, 0), QStringLiteral("一月起始日"));
    EXPECT_EQ(list.GetItemText(12, 0), QStringLiteral("十二月结束日"));
    EXPECT_EQ(list.GetItemText(12, 1), QStringLiteral("20071231"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("设置业务月"));
    EXPECT_EQ(qobject_cast<QLabel*>(Control(dialog.get(), 1013))->text(),
              QStringLiteral("一月起始日"));
    EXPECT_FALSE(Control(dialog.get(), 1012)->isEnabled());

    list.SendCommand(ui::ID_LIST_MODIFY);
    auto* edit = qobject_cast<QLineEdit*>(Control(dialog.get(), 1012));
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("01"));
    // The date is still the stored one, so there is nothing to apply yet.
    EXPECT_FALSE(Control(dialog.get(), 1015)->isEnabled());

    // The first start may lie in the year before, just as the year end below may lie in the year
    // after.
    Apply(0, QStringLiteral("20061226"));
    EXPECT_EQ(Date(1), QStringLiteral("20061226"));
    EXPECT_EQ(list.GetItemText(0, 1), QStringLiteral("20061226"));
    // Applying ends the editing, and the next change needs the modify command again.
    EXPECT_FALSE(edit->isEnabled());
    Apply(12, QStringLiteral("20080105"));
    EXPECT_EQ(Date(13), QStringLiteral("20080105"));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(LogRows(), (LogList{{7, "修改业务月20070101为：20061226"},
                                  {7, "修改业务月20071231为：20080105"}}));

    // Enter changes nothing and the dialog stays.
    PressEnter(dialog.get());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(BusinessMonthsTest, RefusedDatesChangeNothing) {
    OpenDialog();
    // The dates are tried against the default calendar. For May, list row 4, the neighbours are
    // 20070401 and 20070601, and a date equal to either is refused like one beyond it. The
    // calendar day is checked too: February 2007 takes 1 to 28, so both 31 and 00 fail.
    const struct {
        int row;
        const char* date;
        const char* refusal;
    } cases[] = {
        {0, "20051226", "所设置的年份无效!"},
        {1, "20080201", "所设置的年份无效!"},
        {12, "20091231", "所设置的年份无效!"},
        {1, "2007021", "设置无效,时期应为8位数字!"},
        {1, "20070231", "设置无效\n2007年2月份的有效时期范围是1日～28日"},
        {1, "20070200", "设置无效\n2007年2月份的有效时期范围是1日～28日"},
        {1, "20071301", "设置无效\n2007年13月份的有效时期范围是1日～31日"},
        {4, "20070601", "设置无效\n本月份起始日已大于或等于所设置的下月起始!"},
        {4, "20070701", "设置无效\n本月份起始日已大于或等于所设置的下月起始!"},
        // A start on or before the previous month's would put later dates into wrong months.
        {4, "20070401", "设置无效\n本月份起始日已小于或等于上月起始日!"},
        {4, "20070315", "设置无效\n本月份起始日已小于或等于上月起始日!"},
        {11, "20071231", "设置无效\n12月份起始日已大于或等于所设置的年终日!"},
        {12, "20071201", "设置无效\n12月结束日已小于或等于12月份起始日!"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that exactly one refusal is expected each time.
        messages.Clear();
        Apply(c.row, QString::fromLatin1(c.date));
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.refusal)}) << c.date;
    }
    // The month and day come from row * 100 + 1, padded to four digits: row 3 gives 301, then
    // 0301, so 20070301.
    for (int row = 1; row <= 12; ++row)
        EXPECT_EQ(Date(row), QStringLiteral("2007%1").arg(row * 100 + 1, 4, 10, QChar(u'0')));
    EXPECT_EQ(Date(13), QStringLiteral("20071231"));
    EXPECT_TRUE(LogRows().empty());

    // The same date again is no change at all; a date inside the neighbours is taken.
    messages.Clear();
    Apply(4, QStringLiteral("20070501"));
    // 15 April lies between the starts of April and June, so May may begin there.
    Apply(4, QStringLiteral("20070415"));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(Date(5), QStringLiteral("20070415"));
}

TEST_F(BusinessMonthsTest, AModuleMayRefuseTheMove) {
    app.Module(2)->allowPeriodChange = false;
    OpenDialog();
    Apply(2, QStringLiteral("20070315"));
    EXPECT_EQ(app.Module(1)->periodChecks, 1);
    EXPECT_EQ(app.Module(2)->periodChecks, 1);
    // The modules are asked in turn and the first refusal ends it, so module 3 is not asked any
    // more.
    EXPECT_EQ(app.Module(3)->periodChecks, 0);
    EXPECT_EQ(Date(3), QStringLiteral("20070301"));
    // The list has to keep the old date as well, not just the table.
    EXPECT_EQ(dialog->GetList()->GetItemText(2, 1), QStringLiteral("20070301"));
    EXPECT_TRUE(LogRows().empty());
}

TEST_F(BusinessMonthsTest, MissingCalendarIsRebuiltADamagedOneWhenTheUserAgrees) {
    // Five of thirteen rows remain, which makes the calendar damaged rather than missing.
    Db().Execute(QStringLiteral("Delete From SysCsTab Where CS=4 And CsN>5"));
    // The answer is set before the dialog is opened, because the question comes up while it opens.
    messages.Answer(IDNO);
    OpenDialog();
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("警告：\n\n\t月份参数已被破坏，是否恢复默认值?")});
    // After No the remaining rows are listed as they are and nothing is filled in.
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 5);
    dialog->close();

    // The refusal left the damage in place, so the next opening asks again.
    messages.Answer(IDYES);
    OpenDialog();
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 13);
    dialog->close();

    Db().Execute(QStringLiteral("Delete From SysCsTab Where CS=4"));
    // Removes the earlier questions, so that an empty list shows that a wholly missing calendar is
    // rebuilt without asking.
    messages.Clear();
    OpenDialog();
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 13);
    EXPECT_EQ(Date(13), QStringLiteral("20071231"));
    // Restoring default dates is not logged, unlike a change made by the user.
    EXPECT_TRUE(LogRows().empty());
}

}  // namespace
