// The cost sheet chooser: months and voucher slots as the list shows them, OK refusing a month
// whose voucher of the kind is made and several months, and deleting the last month's free sheet
// after asking.

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include "business/choosers/CostSheetListDlg.h"
#include "tests/business/support/CatalogDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"

using platform::app::IDNO;
using platform::app::IDOK;
using platform::app::IDYES;

namespace {

class CostSheetListDlgTest : public CatalogFixture {
protected:
    void SetUp() override {
        CatalogFixture::SetUp();
        // Month 3: its only voucher was deleted again, which leaves blanks in the slots.
        Data().Execute(QStringLiteral("Insert Into SysCsTab VALUES(6,3,'       ','101')"));
    }
    QStringList Months() {
        return Column(QStringLiteral("Select CsN From SysCsTab Where Cs=6 Order By CsN"));
    }
};

TEST_F(CostSheetListDlgTest, RowsShowMonthsAndSlotsAndOkTakesAFreeMonth) {
    Data().Execute(QStringLiteral("Update SysCsTab Set CsNa='02_0003abc' Where Cs=6 And CsN=2"));
    CCostSheetListDlg dialog(3, QStringLiteral("出库成本计算表"), 659, &Data());
    dialog.SetKindToCheck(1);
    ShowActive(&dialog);
    ExpectScreenshot(&dialog, QStringLiteral("business-choosers-932"));
    ui::ListControl& list = dialog.GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(2, 0), QStringLiteral("3  月"));
    for (int column = 2; column < 6; ++column)
        EXPECT_EQ(list.GetItemText(1, column), QStringLiteral("02_0003abc"));
    EXPECT_EQ(dialog.GetList().GetFirstSelected(), 2);
    // Month 2 has its sales cost voucher: OK says so and stays.
    ClickRow(list, 1);
    ClickButton(&dialog, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("所选月份已作销售成本凭证！")});
    ClickRow(list, 2);
    ClickButton(&dialog, 1);
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.GetMonth(), 3);
}

// One month is taken: Enter with a second month chosen by Ctrl and a click says so and keeps the
// keyboard in the list, instead of taking the first of them; the month typed next is taken.
TEST_F(CostSheetListDlgTest, SeveralMonthsAreRefusedAndTheMonthTypedNextIsTaken) {
    CCostSheetListDlg dialog(3, QStringLiteral("出库成本计算表"), 659, &Data());
    dialog.SetKindToCheck(1);
    ShowActive(&dialog);
    ui::ListControl& list = dialog.GetList();
    ASSERT_EQ(list.GetSelectedRows(), QList<int>{2});
    ClickRow(list, 0, Qt::ControlModifier);
    ASSERT_EQ(list.GetSelectedCount(), 2);
    PressKeyAtFocus(Qt::Key_Return);
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("只能选择一个成本计算单！")});
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list.ActiveView()));
    PressKeysAtFocus(QStringLiteral("3"));
    PressKeyAtFocus(Qt::Key_Return);
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.GetMonth(), 3);
}

TEST_F(CostSheetListDlgTest, OnlyTheLastFreeSheetOfTheOperatorIsDeletedAfterAsking) {
    QString message;
    EXPECT_EQ(CanDeleteCostSheet(2, message, false, Data()), 0);
    EXPECT_EQ(message, QStringLiteral("本月成本单已作会计处理！"));
    EXPECT_EQ(CanDeleteCostSheet(1, message, true, Data()), 0);
    EXPECT_EQ(message, QStringLiteral("不能删除中间月份的成本单！"));
    EXPECT_EQ(CanDeleteCostSheet(3, message, true, Data()), 1);
    EXPECT_EQ(CanDeleteCostSheet(7, message, true, Data()), 1);

    CCostSheetListDlg dialog(3, QStringLiteral("出库成本计算表"), 659, &Data());
    ShowActive(&dialog);
    ui::ListControl& list = dialog.GetList();
    ClickRow(list, 0);
    EXPECT_FALSE(dialog.GetList().IsCommandEnabled(ui::ID_LIST_DELETE));
    ClickRow(list, 2);
    ASSERT_TRUE(dialog.GetList().IsCommandEnabled(ui::ID_LIST_DELETE));
    messages.Answer(IDNO);
    QTest::keyClick(list.ActiveView(), Qt::Key_Delete);
    EXPECT_EQ(Months(), QStringList({"1", "2", "3"}));
    EXPECT_TRUE(LogNotes().isEmpty());
    messages.Answer(IDYES);
    QTest::keyClick(list.ActiveView(), Qt::Key_Delete);
    EXPECT_EQ(Months(), QStringList({"1", "2"}));
    EXPECT_EQ(LogNotes(), QStringList{QStringLiteral("删除 3 月份成本计算单。")});
    EXPECT_EQ(list.GetItemCount(), 2);

    // Another operator's sheet stays.
    Data().Execute(QStringLiteral("Insert Into SysCsTab VALUES(6,3,'','102')"));
    EXPECT_EQ(CanDeleteCostSheet(3, message, true, Data()), 0);
    EXPECT_EQ(message, QStringLiteral("操作员不一致！"));
}

}  // namespace
