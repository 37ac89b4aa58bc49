// Report groups: paths expanded from a group entry, the changes with their renumbering in one
// transaction, and dialogs 841 to 845 driven by control id.

#include <sqlite3.h>

#include <QComboBox>
#include <QLineEdit>

#include "platform/db/Recordset.h"
#include "report/groups/ReportGroupDialogs.h"
#include "report/groups/ReportGroups.h"
#include "tests/report/support/CalculatorFixture.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"

namespace {

using platform::app::IDCANCEL;
using platform::app::IDOK;

// The tests rely on what the fixture's database holds from the start: format 1 with one year key
// and one value, and format 2 with a year key of one value and a month key of twelve. The counts
// expected below follow from these.
class ReportGroupsTest : public CalculatorFixture {
protected:
    platform::db::Database& Db() { return *app.GetDataFileDatabase(); }
    // Gives a query result as one text, with commas between columns and semicolons between rows.
    // Queries that can return several rows need an Order By, or the comparison would depend on the
    // order in which the engine finds them.
    QString Rows(const QString& sql) {
        QStringList rows;
        platform::db::Recordset set(Db(), sql);
        for (; !set.IsEOF(); set.MoveNext()) {
            QStringList row;
            for (int i = 0; i < set.ColumnCount(); ++i) row << set.GetText(i);
            rows << row.join(u',');
        }
        return rows.join(u';');
    }
    // A snapshot of the three format tables and the entry table. Tests take it before a refused or
    // failed change and compare it afterwards, which catches a change that was carried out
    // halfway. FMT3 is compared by its numbers alone.
    QString Groups() {
        return Rows(QStringLiteral("Select N1,Na From FMT1 Order By N1")) + u'|' +
               Rows(QStringLiteral("Select N1,N2,Na From FMT2 Order By N1,N2")) + u'|' +
               Rows(QStringLiteral("Select N1,N2,N3 From FMT3 Order By N1,N2,N3")) + u'|' +
               Rows(QStringLiteral("Select N1,N2,Na,Pth From SheetTab Order By N1"));
    }
    void AddEntry(int number, int format, const QString& name, const QString& path) {
        // True adds an entry, and the 0 is the place for the old number when an entry is modified.
        // A failing ASSERT_EQ leaves this helper but not the test that called it.
        ASSERT_EQ(SaveGroupEntry(Db(), true, 0, {number, format, name, path, {}}), 1);
    }
};

}  // namespace

TEST_F(ReportGroupsTest, PathsCombineTheChosenValuesYearFirst) {
    const QList<std::pair<int, QStringList>> chosen = {{1, {"2006", "2007"}},
                                                       {2, {"01", "02", "03"}}};
    // The first key varies slowest, so 2 years and 3 months give six paths with the months running
    // inside each year. Both places of <2> in one path get the same value.
    EXPECT_EQ(ExpandGroupPaths(QStringLiteral("/r/<1>/<2>月<2>.QXR"), chosen),
              (QStringList{"/r/2006/01月01.QXR", "/r/2006/02月02.QXR", "/r/2006/03月03.QXR",
                           "/r/2007/01月01.QXR", "/r/2007/02月02.QXR", "/r/2007/03月03.QXR"}));
    // A path without placeholders gives one path, not six equal ones, whatever values are chosen.
    EXPECT_EQ(ExpandGroupPaths(QStringLiteral("/r/a.QXR"), chosen), QStringList{"/r/a.QXR"});
    // Key 3 has no chosen value, so no combination is complete and the list is empty. The
    // placeholder is not left standing in a path.
    EXPECT_EQ(ExpandGroupPaths(QStringLiteral("/r/<1>/<3>.QXR"), {{1, {"2006"}}, {3, {}}}),
              QStringList());
}

TEST_F(ReportGroupsTest, RenumberingAFormatCarriesItsKeysValuesAndEntries) {
    // The apostrophe in the name would end the SQL text early if it were put into a statement
    // unescaped.
    AddEntry(1, 1, QStringLiteral("资产'表"), QStringLiteral("/r/<1>.QXR"));
    AddEntry(2, 2, QStringLiteral("月表"), QStringLiteral("/r/<1>/<2>.QXR"));
    // The first number is the level: 0 a format, 1 a key, 2 a value. After the flag for a new item
    // come the format, key and value numbers, with -1 where one does not apply, and then the new
    // number and name. Here format 1 becomes 5.
    ASSERT_EQ(SaveGroupFormatItem(Db(), 0, false, 1, -1, -1, 5, QStringLiteral("年表")), 1);
    EXPECT_EQ(Rows(QStringLiteral("Select N1,Na From FMT1 Order By N1")), "2,月报表;5,年表");
    // Format 1 is now 5 in the key and value tables too, and the entry that used it points to 5.
    // The entry keeps its own number and name.
    EXPECT_EQ(Rows(QStringLiteral("Select N1,N2 From FMT2 Where N1=5")), "5,1");
    EXPECT_EQ(Rows(QStringLiteral("Select N1,N2,N3 From FMT3 Where N1=5")), "5,1,1");
    EXPECT_EQ(Rows(QStringLiteral("Select N1,N2,Na From SheetTab Order By N1")),
              "1,5,资产'表;2,2,月表");
    // A key renumbered takes its values along.
    ASSERT_EQ(SaveGroupFormatItem(Db(), 1, false, 2, 2, -1, 7, QStringLiteral("月")), 1);
    EXPECT_EQ(Rows(QStringLiteral("Select Count(*) From FMT3 Where N1=2 And N2=7")), "12");
    // Taken numbers are refused with nothing changed.
    const QString before = Groups();
    // Three collisions, one per kind: format 5 to the existing 2, a new value 3 under key 7 that
    // already has 1 to 12, and entry 1 to the existing 2. A taken number is reported by the return
    // value 0, not by an exception.
    EXPECT_EQ(SaveGroupFormatItem(Db(), 0, false, 5, -1, -1, 2, QStringLiteral("x")), 0);
    EXPECT_EQ(SaveGroupFormatItem(Db(), 2, true, 2, 7, -1, 3, QStringLiteral("x")), 0);
    EXPECT_EQ(SaveGroupEntry(Db(), false, 1, {2, 5, QStringLiteral("y"), QStringLiteral("p"), {}}),
              0);
    EXPECT_EQ(Groups(), before);
    // A used format stays; a key goes with its values.
    EXPECT_EQ(DeleteGroupFormatItem(Db(), 0, 5, -1, -1), 0);
    EXPECT_EQ(DeleteGroupFormatItem(Db(), 1, 2, 7, -1), 1);
    // The twelve month values went with their key. The one left belongs to the year key.
    EXPECT_EQ(Rows(QStringLiteral("Select Count(*) From FMT3 Where N1=2")), "1");
}

TEST_F(ReportGroupsTest, AFailedRenumberingLeavesEveryTableAsItWas) {
    // The entry is needed for the failure: the trigger below fires for an updated row, and without
    // an entry of format 1 there would be none.
    AddEntry(1, 1, QStringLiteral("年表"), QStringLiteral("/r/<1>.QXR"));
    const QString before = Groups();
    // The trigger makes the entry table refuse updates. Renumbering a format has to write there as
    // well as in the format tables, so it fails partway.
    ASSERT_EQ(sqlite3_exec(Db().Handle(),
                           "CREATE TRIGGER refuse BEFORE UPDATE ON SheetTab "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_THROW(SaveGroupFormatItem(Db(), 0, false, 1, -1, -1, 5, QStringLiteral("年表")),
                 platform::db::DbException);
    // The format tables must be rolled back too. Otherwise format 5 would exist while the entry
    // still pointed to 1.
    EXPECT_EQ(Groups(), before);
}

TEST_F(ReportGroupsTest, OpenDialogGivesAPathPerChosenCombination) {
    {
        CReportGroupOpenDlg dialog(Db());
        dialog.show();
        // With no entries defined the dialog closes by itself with IDCANCEL. The wait allows for
        // the closing to happen in the event loop after show().
        QTRY_VERIFY(!dialog.isVisible());
        EXPECT_EQ(dialog.result(), IDCANCEL);
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("未定义格式化报表组！")});
    }
    // Adds a second value to the year key of format 2, so that two years can be chosen below.
    ASSERT_EQ(SaveGroupFormatItem(Db(), 2, true, 2, 1, -1, 2, QStringLiteral("2008")), 1);
    AddEntry(1, 1, QStringLiteral("年表"), QStringLiteral("/r/年.QXR"));
    AddEntry(2, 2, QStringLiteral("月表"), QStringLiteral("/r/<1>/<2>.QXR"));
    // Drops the message of the first dialog, since the next check expects exactly one text.
    messages.Clear();
    CReportGroupOpenDlg dialog(Db());
    ShowActive(&dialog);
    auto* combo = qobject_cast<QComboBox*>(Control(&dialog, CReportGroupOpenDlg::kEntries));
    ASSERT_EQ(combo->count(), 2);
    ASSERT_TRUE(ChooseInDropDown(combo, combo->itemText(1)));
    // The key lists follow the chosen entry, and format 2 has a year and a month key. The lists
    // must be there before rows are clicked.
    QTRY_COMPARE(dialog.m_keys.size(), 2);
    ASSERT_EQ(dialog.m_keys.size(), 2);
    // OK without any chosen value gives a message and leaves the dialog open, so the same dialog
    // is used on.
    ClickButton(&dialog, IDOK);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("没有选择报表！")});
    auto* years =
        qobject_cast<ui::ListControl*>(Control(&dialog, CReportGroupOpenDlg::kFirstKeyList));
    auto* months =
        qobject_cast<ui::ListControl*>(Control(&dialog, CReportGroupOpenDlg::kFirstKeyList + 1));
    EXPECT_TRUE(years->isVisible());
    EXPECT_TRUE(months->isVisible());
    ClickRow(*years, 0);
    // A plain click would replace the selection. With Ctrl the row is added to it.
    ClickRow(*years, 1, Qt::ControlModifier);
    ClickRow(*months, 0);
    ClickRow(*months, 1, Qt::ControlModifier);
    ClickRow(*months, 2, Qt::ControlModifier);
    ExpectScreenshot(&dialog, QStringLiteral("report_group_open_841"));
    ClickButton(&dialog, IDOK);
    EXPECT_EQ(dialog.result(), IDOK);
    // The name of the first year is read from the list because the test does not set it; 2008 is
    // the value added above.
    const QString year = years->GetItemText(0, 0);
    // 2 years times 3 months, the years varying slowest as in ExpandGroupPaths.
    EXPECT_EQ(dialog.m_paths, (QStringList{"/r/" + year + "/1.QXR", "/r/" + year + "/2.QXR",
                                           "/r/" + year + "/3.QXR", "/r/2008/1.QXR",
                                           "/r/2008/2.QXR", "/r/2008/3.QXR"}));
}

TEST_F(ReportGroupsTest, EntryDialogRefusesATakenNumberAndLogsAModification) {
    // The log must be open before the dialog saves, since the test reads the note about the change
    // from it.
    ASSERT_TRUE(app.OpenLogDatabase());
    app.LogStartOfWork(QStringLiteral("()"));
    AddEntry(1, 1, QStringLiteral("年表"), QStringLiteral("/r/a.QXR"));
    AddEntry(2, 2, QStringLiteral("月表"), QStringLiteral("/r/b.QXR"));
    const QString before = Groups();
    const ReportGroupEntry row{2, 2, QStringLiteral("月表"), QStringLiteral("/r/b.QXR"), {}};
    {
        CReportGroupEntryDlg dialog(Db(), false, &row);
        ShowActive(&dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("修改格式组报表"));
        ExpectScreenshot(&dialog, QStringLiteral("report_group_entry_843"));
        // Number 1 belongs to the other entry. The refusal keeps the dialog open and the tables as
        // they were, so a free number can be typed into the same dialog.
        Retype(&dialog, CReportGroupEntryDlg::kNumber, QStringLiteral("1"));
        ClickButton(&dialog, IDOK);
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("报表序号重复！")});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Groups(), before);
        Retype(&dialog, CReportGroupEntryDlg::kNumber, QStringLiteral("9"));
        ClickButton(&dialog, IDOK);
        EXPECT_EQ(dialog.result(), IDOK);
    }
    // Entry 2 was moved to 9, not copied: no row 2 is left.
    EXPECT_EQ(Rows(QStringLiteral("Select N1,Na From SheetTab Order By N1")), "1,年表;9,月表");
    platform::db::Database* log = app.GetLogDatabase();
    ASSERT_NE(log, nullptr);
    QStringList notes;
    for (platform::db::Recordset set(*log, QStringLiteral("Select RTrim(sNote) From QvLog"));
         !set.IsEOF(); set.MoveNext())
        notes << set.GetText(0);
    // The note names the old number first and then the new one with the name. Other notes may
    // stand in the log, so the text is searched for among them.
    EXPECT_TRUE(notes.contains(QStringLiteral("修改报表组定义(2)为：(9)月表")))
        << notes.join(u'|').toStdString();
}

TEST_F(ReportGroupsTest, FormatDialogDeletesOnlyUnusedFormats) {
    AddEntry(1, 1, QStringLiteral("年表"), QStringLiteral("/r/a.QXR"));
    CGroupFormatDlg dialog(Db());
    ShowActive(&dialog);
    // The three lists hold formats, keys and values, and a selection in one fills the next. The
    // first format is selected on opening, as the one key checked next shows.
    ASSERT_EQ(dialog.m_lists[0]->GetItemCount(), 2);
    EXPECT_EQ(dialog.m_lists[1]->GetItemCount(), 1);  // format 1: its year key
    ClickRow(*dialog.m_lists[0], 1);
    // Waits, because the dependent list may be filled after the click has returned.
    QTRY_COMPARE(dialog.m_lists[1]->GetItemCount(), 2);  // format 2: year and month
    ClickRow(*dialog.m_lists[1], 1);
    QTRY_COMPARE(dialog.m_lists[2]->GetItemCount(), 12);
    ExpectScreenshot(&dialog, QStringLiteral("report_group_formats_844"));
    ClickRow(*dialog.m_lists[0], 0);
    // Format 1 is used by the entry added above, so it stays and a message says why.
    ASSERT_TRUE(ChooseListMenuCommand(*dialog.m_lists[0], 0, ui::ID_LIST_DELETE));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("该报表组格式已被引用！")});
    EXPECT_EQ(dialog.m_lists[0]->GetItemCount(), 2);
    ClickRow(*dialog.m_lists[0], 1);
    // No entry uses format 2, so it goes, and its values in FMT3 go with it.
    ASSERT_TRUE(ChooseListMenuCommand(*dialog.m_lists[0], 1, ui::ID_LIST_DELETE));
    EXPECT_EQ(dialog.m_lists[0]->GetItemCount(), 1);
    EXPECT_EQ(Rows(QStringLiteral("Select Count(*) From FMT3 Where N1=2")), "0");
    // Format 845 for a new key of the remaining format.
    CGroupFormatItemDlg item(Db(), true, 1, 1, -1, -1, nullptr);
    ShowActive(&item);
    ExpectScreenshot(&item, QStringLiteral("report_group_item_845"));
    // Number 1 is taken by the year key of format 1.
    TypeInto(&item, CGroupFormatItemDlg::kNumber, QStringLiteral("1"));
    TypeInto(&item, CGroupFormatItemDlg::kName, QStringLiteral("季度"));
    // The message about the used format is still recorded and would spoil the comparison below.
    messages.Clear();
    ClickButton(&item, IDOK);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("序号重复！")});
    item.reject();
}

TEST_F(ReportGroupsTest, ListDialogShowsEntriesWithTheirFormatAndDeletesInPlace) {
    AddEntry(1, 1, QStringLiteral("年表"), QStringLiteral("/r/a.QXR"));
    // Format 9 does not exist. This entry is saved all the same, and the list leaves it out.
    AddEntry(2, 9, QStringLiteral("无格式"), QStringLiteral("/r/b.QXR"));
    AddEntry(3, 2, QStringLiteral("月表"), QStringLiteral("/r/<1>/<2>.QXR"));
    AddEntry(4, 2, QStringLiteral("季表"), QStringLiteral("/r/<1>.QXR"));
    CReportGroupListDlg dialog(Db());
    ShowActive(&dialog);
    ASSERT_EQ(dialog.m_list->GetItemCount(), 3);  // the entry without format is left out
    EXPECT_EQ(dialog.m_list->GetItemText(1, 2), QStringLiteral("月报表"));
    ExpectScreenshot(&dialog, QStringLiteral("report_group_list_842"));
    ClickRow(*dialog.m_list, 1);
    ASSERT_TRUE(ChooseListMenuCommand(*dialog.m_list, 1, ui::ID_LIST_DELETE));
    ASSERT_EQ(dialog.m_list->GetItemCount(), 2);
    // The row below moves up into the deleted place and is selected there, so entry 4 now stands
    // in row 1.
    EXPECT_TRUE(dialog.m_list->IsItemSelected(1));
    EXPECT_EQ(dialog.m_list->GetItemText(1, 1), QStringLiteral("季表"));
    ASSERT_TRUE(ChooseListMenuCommand(*dialog.m_list, 1, ui::ID_LIST_DELETE));
    EXPECT_TRUE(dialog.m_list->IsItemSelected(0));  // the last one gone: the one before
    dialog.reject();
}
