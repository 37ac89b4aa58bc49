// The goods catalogue of the business data file: tax rates checked and handed down, codes that
// follow into goods lines, prices and quantities, the name filter over the whole catalogue with
// Like's wildcards taken literally, and quantity, price and amount following each other.

#include <QLineEdit>

#include "business/BusinessCommands.h"
#include "business/goods/dialogs/GoodsDlgs.h"
#include "tests/business/support/CatalogDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CCatalogListCtrl.h"

using platform::app::IDOK;

namespace {

// Drives the goods list and its edit dialog through their widgets, then checks the outcome by SQL
// on the data file, in the list's rows and in the log notes. SetUp adds three items to the
// fixture's catalogue, which makes seven rows in CH: groups 1 and 2, items 1-1 to 1-4, and 2-1. An
// edit dialog is modal, so its steps are handed over as callbacks before the key or button that
// opens it. Each callback has to end by closing its dialog, or the opening call would not return.
class GoodsTest : public CatalogFixture {
protected:
    void SetUp() override {
        CatalogFixture::SetUp();
        // Rights are granted before a dialog is built. The last test grants 0705 in place of 0702
        // and then finds adding and deleting disabled.
        GrantRights({"0001", "0702"});
        // Each string holds the first four values and the insert adds the rate 17. The apostrophe
        // in 1-3 and the asterisk in 1-4 are there for the filter test, which must match both
        // literally.
        const char* rows[] = {"'1-3','O''Brien钢',2,'1'", "'1-4','50*钢丝',2,'1'",
                              "'2-1','钢化玻璃',2,'1'"};
        for (const char* row : rows)
            Data().Execute(
                QStringLiteral("Insert Into CH(KNO,NA,CLAS,ISGOODS,TAXRATE) Values(%1,17)")
                    .arg(QString::fromUtf8(row)));
    }
    QStringList Codes(const QString& table) {
        return Column(QStringLiteral("Select KNO From %1 Order By KNO").arg(table));
    }
    // Reads column 0, the code, of the rows now in the list, so the result follows the open group
    // or the filter.
    static QStringList Rows(const CGoodsListDlg& dialog) {
        QStringList rows;
        for (int i = 0; i < dialog.GetList().GetItemCount(); ++i)
            rows << dialog.GetList().GetItemText(i, 0);
        return rows;
    }
    // Goes through the Qt property, so it serves labels and line edits alike.
    static QString TextOf(QWidget* dialog, int id) {
        return Control(dialog, id)->property("text").toString();
    }
    // Clears the field first so that the new text replaces the old one. The id must belong to a
    // QLineEdit, because the result of the cast is used directly.
    static void Retype(QWidget* dialog, int id, const QString& text) {
        qobject_cast<QLineEdit*>(Control(dialog, id))->clear();
        TypeInto(dialog, id, text);
    }
    // The click makes the row current, and Ctrl+M then opens the edit dialog on it. The drive
    // callback runs while that key press is still being handled.
    void ModifyRow(CGoodsListDlg& dialog, int row, const std::function<void(QWidget*)>& drive) {
        ClickRow(dialog.GetList(), row);
        WithModalDialogs([&] { PressListKey(dialog.GetList(), Qt::Key_M, Qt::ControlModifier); },
                         {drive});
    }
};

TEST_F(GoodsTest, TaxRatesAreCheckedAndAGroupsChangedRateIsHandedDown) {
    // Both ends, 0 and 100, are valid, and a tiny negative such as -0.0000005 passes as rounding
    // noise, while -0.01 is already refused.
    for (double rate : {100.0, -0.0000005, 0.0}) EXPECT_TRUE(IsValidTaxRate(rate)) << rate;
    for (double rate : {100.01, -0.01}) EXPECT_FALSE(IsValidTaxRate(rate)) << rate;

    CGoodsListDlg dialog(&Data(), 0, {});
    ShowActive(&dialog);
    ExpectScreenshot(&dialog, QStringLiteral("business-goods-917"));
    // Row 0 is group 1. A group has no cost of its own, so that field is hidden.
    ModifyRow(dialog, 0, [&](QWidget* edit) {
        EXPECT_EQ(edit->windowTitle(), QStringLiteral("修改类组..."));
        EXPECT_EQ(TextOf(edit, CGoodsEditDlg::kTaxRateId), QStringLiteral("17.00"));
        EXPECT_FALSE(Control(edit, CGoodsEditDlg::kCostId)->isVisible());
        Retype(edit, CGoodsEditDlg::kTaxRateId, QStringLiteral("100.01"));
        // A refused rate leaves the dialog open, which is why the same callback can type 13 and
        // save again.
        ClickButton(edit, 1);
        EXPECT_EQ(messages.Texts().value(0), QStringLiteral("税率不合理！"));
        Retype(edit, CGoodsEditDlg::kTaxRateId, QStringLiteral("13"));
        ClickButton(edit, 1);
    });
    // The pattern takes in the group itself and its four items, hence five rates; 2-1 in the other
    // group keeps 17.
    EXPECT_EQ(Column(QStringLiteral("Select TAXRATE From CH Where KNO Like '1*' Order By KNO")),
              QStringList({"13", "13", "13", "13", "13"}));
    EXPECT_EQ(DataText(QStringLiteral("Select TAXRATE+0 From CH Where KNO='2-1'")),
              QStringLiteral("17"));
    // A member's own rate stays when its group is saved with the same rate.
    Data().Execute(QStringLiteral("Update CH Set TAXRATE=5 Where KNO='1-1'"));
    // Saves without a change. The group's rate stays 13, so nothing is handed down and the 5 set
    // on 1-1 survives.
    ModifyRow(dialog, 0, [&](QWidget* edit) { ClickButton(edit, 1); });
    EXPECT_EQ(DataText(QStringLiteral("Select TAXRATE+0 From CH Where KNO='1-1'")),
              QStringLiteral("5"));
}

TEST_F(GoodsTest, RenamingAGroupRewritesGoodsLinesPricesAndQuantities) {
    CGoodsListDlg dialog(&Data(), 0, {});
    ShowActive(&dialog);
    ModifyRow(dialog, 0, [&](QWidget* edit) {
        Retype(edit, CGoodsEditDlg::kCodeId, QStringLiteral("7"));
        ClickButton(edit, 1);
    });
    // Only the leading part of a code changes: 1-4 becomes 7-4, and group 2 is left alone.
    EXPECT_EQ(Codes(QStringLiteral("CH")),
              QStringList({"2", "2-1", "7", "7-1", "7-2", "7-3", "7-4"}));
    EXPECT_EQ(Codes(QStringLiteral("GdPrice")), QStringList{"7-1"});
    EXPECT_EQ(Codes(QStringLiteral("GdNum")), QStringList{"7-2"});
    // No line under the old code and seven under the new one show that the lines were rewritten,
    // not dropped.
    EXPECT_EQ(DataCount(QStringLiteral("Select Count(*) From P3 Where KNO Like '1-*'")), 0);
    EXPECT_EQ(DataCount(QStringLiteral("Select Count(*) From P3 Where KNO Like '7-*'")), 7);
    // One note covers the whole rename; the codes that follow are not logged one by one.
    EXPECT_EQ(LogNotes(), QStringList{QStringLiteral("修改：1->7")});
}

TEST_F(GoodsTest, TheNameFilterFindsGoodsItemsOfTheWholeCatalogueLiterally) {
    CGoodsListDlg dialog(&Data(), 0, {});
    ShowActive(&dialog);
    // Taken as a wildcard, the asterisk would list every item; only the name of 1-4 contains one.
    TypeInto(&dialog, CGoodsListDlg::kFilterId, QStringLiteral("*"));
    EXPECT_EQ(Rows(dialog), QStringList{"1-4"});
    Retype(&dialog, CGoodsListDlg::kFilterId, QStringLiteral("'"));
    EXPECT_EQ(Rows(dialog), QStringList{"1-3"});
    // The match in 2-1 shows that the filter reaches beyond the group that was open.
    Retype(&dialog, CGoodsListDlg::kFilterId, QStringLiteral("钢"));
    EXPECT_EQ(Rows(dialog), QStringList({"1-1", "1-3", "1-4", "2-1"}));
    // Filtered rows come from several groups, so there is no single parent to add under; the
    // button, the list command and the parent text all reflect that.
    EXPECT_FALSE(Control(&dialog, CGoodsListDlg::kAddGroupId)->isEnabled());
    EXPECT_FALSE(dialog.GetList().IsCommandEnabled(business::ID_ADD_GOODS_GROUP));
    dialog.GetList().SendCommand(business::ID_ADD_GOODS_GROUP);  // swallowed, no dialog
    EXPECT_EQ(DataCount(QStringLiteral("Select Count(*) From CH")), 7);
    EXPECT_EQ(Control(&dialog, CGoodsListDlg::kParentTextId)->property("text").toString(),
              QString());
}

TEST_F(GoodsTest, AddingAGoodsItemFollowsQuantityPriceAndAmount) {
    // Opening at item 1-1 shows its group, so the current code is 1 and a new item goes under it.
    CGoodsListDlg dialog(&Data(), 0, QStringLiteral("1-1"));
    ShowActive(&dialog);
    ASSERT_EQ(dialog.GetCurrentCode(), QStringLiteral("1"));
    // Two callbacks are given: the first saves the new item, and the second closes the dialog that
    // follows with button 2. The single log note confirms that only 1-5 was added.
    WithModalDialogs([&] { ClickButton(&dialog, CGoodsListDlg::kAddGoodsId); },
                     {[&](QWidget* edit) {
                          // Leaving a field computes the others: the dialog must be active.
                          ShowActive(edit);
                          ASSERT_TRUE(WaitUntilActive(edit));
                          EXPECT_EQ(edit->windowTitle(), QStringLiteral("新增存货..."));
                          // The field holds just the last part of the code: 1-4 is the highest in
                          // the group, so 5 is proposed.
                          EXPECT_EQ(TextOf(edit, CGoodsEditDlg::kCodeId), QStringLiteral("5"));
                          ExpectScreenshot(edit, QStringLiteral("business-goods-918"));
                          TypeInto(edit, CGoodsEditDlg::kQuantityId, QStringLiteral("4"));
                          TypeInto(edit, CGoodsEditDlg::kAmountId, QStringLiteral("10"));
                          // Typing nothing into the name field only moves the focus, and leaving
                          // the amount sets the price: 10 / 4 = 2.5000.
                          TypeInto(edit, CGoodsEditDlg::kNameId, QString());
                          QTRY_COMPARE(TextOf(edit, CGoodsEditDlg::kPriceId),
                                       QStringLiteral("2.5000"));
                          // With a quantity of 0 there is nothing to divide by, so the price is
                          // emptied.
                          Retype(edit, CGoodsEditDlg::kQuantityId, QStringLiteral("0"));
                          TypeInto(edit, CGoodsEditDlg::kNameId, QString());
                          QTRY_COMPARE(TextOf(edit, CGoodsEditDlg::kPriceId), QString());
                          Retype(edit, CGoodsEditDlg::kNameId, QStringLiteral("铜材"));
                          Retype(edit, CGoodsEditDlg::kCostId, QStringLiteral("12.5"));
                          ClickButton(edit, 1);
                      },
                      [&](QWidget* edit) { ClickButton(edit, 2); }});
    EXPECT_EQ(DataText(QStringLiteral("Select RTrim(NA)+'/'+ISGOODS From CH Where KNO='1-5'")),
              QStringLiteral("铜材/1"));
    EXPECT_EQ(DataText(QStringLiteral("Select BEN+0 From CH Where KNO='1-5'")),
              QStringLiteral("12.5"));
    EXPECT_EQ(LogNotes(), QStringList{QStringLiteral("增加：1-5")});
}

TEST_F(GoodsTest, WithoutTheCatalogueRightNothingIsEditedButChoosingWorks) {
    GrantRights({"0001", "0705"});
    CGoodsListDlg dialog(&Data(), 2, QStringLiteral("2-1"));
    ShowActive(&dialog);
    EXPECT_FALSE(Control(&dialog, CGoodsListDlg::kAddGoodsId)->isEnabled());
    EXPECT_FALSE(dialog.GetList().IsCommandEnabled(ui::ID_LIST_DELETE));
    // Choosing needs no right to edit: button 1 accepts the dialog, and the code it was opened
    // with is the one chosen.
    ClickButton(&dialog, 1);
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.GetCurrentCode(), QStringLiteral("2-1"));
}

}  // namespace
