// The year-end carry-forward: finding the previous year's file, the items the modules offer, and
// a run that hands the selected items to their modules.

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTreeView>
#include <cstring>
#include <limits>

#include "platform/db/SqlText.h"
#include "shell/yearfiles/CarryForwardDlg.h"
#include "shell/yearfiles/CarryForwardListCtrl.h"
#include "tests/shell/support/AdminFixture.h"
#include "tests/support/DialogDriving.h"
#include "ui/frames/CommandIds.h"

namespace {

using platform::app::IDCANCEL;
using platform::db::Database;
using LogList = std::vector<std::pair<int, QString>>;

class CarryForwardTest : public AdminFixture {
protected:
    // Modules 1 and 2 both offer codes 100 and 101 on the same tables, which gives the dialog
    // duplicates to merge; code 0 means a different table in each module.
    void ConfigureModules() override {
        TestDataType& ledger = *app.Module(1);
        ledger.createStatements = {
            QStringLiteral("CREATE TABLE Wbt(CODE CHAR(3),NA CHAR(20))"),
            QStringLiteral("CREATE TABLE Wbr(CODE CHAR(3),RATE DOUBLE)"),
            QStringLiteral("CREATE TABLE Subt(KNO CHAR(25),NA CHAR(30),AMOUNT DOUBLE)")};
        ledger.tableGroups = {{100, QStringLiteral("外币科目"), QStringLiteral("Wbt")},
                              {101, QStringLiteral("外币汇率"), QStringLiteral("Wbr")},
                              {0, QStringLiteral("会计科目"), QStringLiteral("Subt")}};
        TestDataType& single = *app.Module(2);
        // Wbt and Wbr are left out here: module 1 already creates them in the same file, and a
        // second CREATE TABLE of that name would fail.
        single.createStatements = {QStringLiteral("CREATE TABLE XM(KNO CHAR(25),NA CHAR(30))")};
        single.tableGroups = {{100, QStringLiteral("外币科目"), QStringLiteral("Wbt")},
                              {101, QStringLiteral("外币汇率"), QStringLiteral("Wbr")},
                              {0, QStringLiteral("单式账科目"), QStringLiteral("XM")}};
        TestDataType& reports = *app.Module(3);
        reports.createStatements = {QStringLiteral("CREATE TABLE bbInfo(N LONG)"),
                                    QStringLiteral("CREATE TABLE bbInfo1(N LONG)")};
        reports.tableGroups = {{0, QStringLiteral("报表表样"), QStringLiteral("bbInfo bbInfo1")}};
    }
    // The open file is the new year's.
    void OpenYear(int year) {
        // The fixture has already made 2007, and a test may return to a year, so an existing file
        // is kept with its rows.
        if (!QFile::exists(YearPath(year))) MakeYearFile(app, YearPath(year), year);
        Login(YearPath(year), QStringLiteral("101"));
    }
    void OpenDialog() {
        // The dialog takes its years from the session, so OpenYear has to come first.
        dialog = std::make_unique<CCarryForwardDlg>(app.GetSession());
        ShowActive(dialog.get());
    }
    QString Shown(int id) { return qobject_cast<QLabel*>(Control(dialog.get(), id))->text(); }
    QStringList Rows() {
        QStringList rows;
        for (int i = 0; i < dialog->GetList()->GetItemCount(); ++i)
            rows << dialog->GetList()->GetItemText(i, 0);
        return rows;
    }
    // The picture a row shows in front of its text.
    static QImage Picture(CCarryForwardListCtrl& list, int row) {
        // Reads the icon through the view's model, so it tests what is painted and not only the
        // image number the list stores.
        const QModelIndex cell = list.ReportView()->model()->index(row, 0);
        return cell.data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
    }
    void Select(std::initializer_list<int> rows) {
        CCarryForwardListCtrl& list = *dialog->GetList();
        // Clearing every row first makes the selection exactly the given rows, whatever an earlier
        // step left selected.
        for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemSelected(i, false);
        for (int row : rows) list.SetItemSelected(row, true);
    }

    std::unique_ptr<CCarryForwardDlg> dialog;
};

TEST_F(CarryForwardTest, ListsEveryModulesItemsWithSharedItemsOnce) {
    OpenYear(2008);
    OpenDialog();
    EXPECT_EQ(Shown(1090), QStringLiteral("2007"));
    EXPECT_EQ(Shown(1091), QStringLiteral("2008"));
    EXPECT_EQ(Shown(1089), QStringLiteral("××单位"));
    // Seven groups are offered but five rows appear: the two currency items of module 2 fall
    // together with those of module 1.
    EXPECT_EQ(Rows(), (QStringList{"外币科目", "外币汇率", "会计科目", "单式账科目", "报表表样"}));
    const CarryForwardItems& items = dialog->GetItems();
    EXPECT_EQ(items.codes.GetSize(), 5);
    const std::vector<qint32> codes(items.codes.GetData(), items.codes.GetData() + 5);
    // A code is the module number times 1000 plus the group code: module 1 with 100 gives 1100,
    // module 2 with 0 gives 2000. The shared items carry module 1's number, so that module will
    // copy them.
    EXPECT_EQ(codes, (std::vector<qint32>{1100, 1101, 1000, 2000, 3000}));
    EXPECT_EQ(items.tableLists.GetAt(4), QStringLiteral("bbInfo bbInfo1"));
    EXPECT_FALSE(Control(dialog.get(), 1101)->isVisible());
    EXPECT_TRUE(Control(dialog.get(), 1062)->isVisible());
}

TEST_F(CarryForwardTest, PreviousYearIsTheNearestWithinTenYears) {
    MakeYearFile(app, YearPath(2006), 2006);
    OpenYear(2008);
    // The session has moved to 2008 by now, so 2007 is no longer the open file when it goes; the
    // search must step over the gap to 2006.
    QFile::remove(YearPath(2007));
    OpenDialog();
    EXPECT_EQ(Shown(1090), QStringLiteral("2006"));
    dialog->close();

    // 2018 less 2008 is exactly ten, the farthest distance still accepted.
    OpenYear(2018);
    OpenDialog();
    EXPECT_EQ(Shown(1090), QStringLiteral("2008"));
    dialog->close();
    EXPECT_TRUE(messages.Texts().isEmpty());

    // Eleven years back is too far: the dialog refuses to open, also when run modally.
    OpenYear(2029);
    // The nearest earlier file is now 2018, and 2029 less 2018 is eleven. DoModal has to return by
    // itself here, as nothing in the test would close the dialog.
    CCarryForwardDlg modal(app.GetSession());
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    EXPECT_EQ(messages.Texts(), QStringList{"无最近十年内的年度数据文件，无法结转!"});
    EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
}

TEST_F(CarryForwardTest, NothingSelectedIsRefused) {
    OpenYear(2008);
    OpenDialog();
    // No row is selected after opening, so the button meets an empty selection; the refusal must
    // come before any module is called or any log row written.
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(messages.Texts(), QStringList{"未选择结转项目！"});
    EXPECT_TRUE(app.Module(1)->copiedGroups.empty());
    EXPECT_TRUE(LogRows().empty());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(CarryForwardTest, SelectedItemsGoToTheirModulesAndDoublesArriveExactly) {
    // Values that a short decimal form would change, down to the smallest denormal.
    const double amounts[] = {0.1 + 0.2,
                              1e-300,
                              -123456789.98765432,
                              1.0 / 3.0,
                              std::numeric_limits<double>::denorm_min(),
                              5e15 + 0.5};
    {
        // The block closes the 2007 file before the dialog reads from it.
        const std::unique_ptr<Database> previous = Database::Open(YearPath(2007));
        int n = 0;
        // The number fills both %1 places, so row 2 gets KNO 2 and, through the doubled quote, a
        // name with one apostrophe in it.
        for (double amount : amounts)
            previous->Execute(
                QStringLiteral("Insert Into Subt(KNO,NA,AMOUNT) Values('%1','科目''%1',%2)")
                    .arg(++n)
                    .arg(platform::db::FormatDouble(amount)));
        previous->Execute(QStringLiteral("Insert Into Wbt(CODE,NA) Values('USD','美元')"));
        previous->Execute(QStringLiteral("Insert Into XM(KNO,NA) Values('1','现金')"));
    }
    OpenYear(2008);
    OpenDialog();
    CCarryForwardListCtrl& list = *dialog->GetList();
    EXPECT_EQ(list.GetItemImage(2), CCarryForwardListCtrl::kEmptyImage);

    // Rows 0 and 2 are codes 1100 and 1000, both of module 1, which receives them as 100 and 0.
    // Module 2 offers 100 as well but must not be asked.
    Select({0, 2});
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(app.Module(1)->copiedGroups, (std::vector<int>{100, 0}));
    EXPECT_TRUE(app.Module(2)->copiedGroups.empty());
    int n = 0;
    for (double amount : amounts) {
        const double copied = QuerySingleDouble(
            Db(), QStringLiteral("Select AMOUNT+0 From Subt Where KNO='%1'").arg(++n));
        // Comparing the bytes allows no tolerance: a change in the last bit fails.
        EXPECT_EQ(std::memcmp(&copied, &amount, sizeof amount), 0) << n;
    }
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From Subt Where KNO='2'")),
              QStringLiteral("科目'2"));
    EXPECT_EQ(list.GetItemImage(0), CCarryForwardListCtrl::kFilledImage);
    EXPECT_EQ(list.GetItemImage(2), CCarryForwardListCtrl::kFilledImage);
    // XM has a row in 2007 but was not selected, so its picture must stay the empty one.
    EXPECT_EQ(list.GetItemImage(3), CCarryForwardListCtrl::kEmptyImage);
    // The rows show it: a picture for each, and a different one for an item that holds data.
    const QImage filled = Picture(list, 2);
    const QImage empty = Picture(list, 3);
    EXPECT_FALSE(filled.isNull());
    EXPECT_FALSE(empty.isNull());
    EXPECT_NE(filled, empty);
    EXPECT_EQ(messages.Texts(), QStringList{"结转完毕！"});
    // One row stands for the whole run, though two items were copied.
    EXPECT_EQ(LogRows(), (LogList{{6, "转账：2007到2008"}}));
    EXPECT_TRUE(dialog->isVisible());
    // The controls are back as they were on opening, ready for another run.
    EXPECT_TRUE(Control(dialog.get(), 1)->isEnabled());
    EXPECT_FALSE(Control(dialog.get(), 1101)->isVisible());
    EXPECT_TRUE(Control(dialog.get(), 1062)->isVisible());
    EXPECT_TRUE(Shown(1092).isEmpty());

    // Open on a row (its menu item reads "结转") runs the same, for the single-entry item.
    Select({3});
    // Row 3 is code 2000, so module 2 is asked for group 0 and the one XM row of 2007 arrives.
    list.SendCommand(ui::ID_LIST_OPEN);
    EXPECT_EQ(app.Module(2)->copiedGroups, (std::vector<int>{0}));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From XM")), 1);
    EXPECT_EQ(LogRows().size(), 2u);
}

TEST_F(CarryForwardTest, TableGroupIsEmptyOnlyWhenEveryTableIs) {
    // Extra blanks around and between the names must not count as tables.
    EXPECT_TRUE(IsTableGroupEmpty(Db(), QStringLiteral("  bbInfo  bbInfo1 ")));
    Db().Execute(QStringLiteral("Insert Into bbInfo1(N) Values(1)"));
    // bbInfo is still empty; the single row in bbInfo1 is enough to make the group count as
    // filled.
    EXPECT_FALSE(IsTableGroupEmpty(Db(), QStringLiteral("bbInfo bbInfo1")));
    EXPECT_TRUE(IsTableGroupEmpty(Db(), QStringLiteral("bbInfo")));
}

}  // namespace
